// The palette and tool keys of InputController: each key press of the frame picks a palette
// entry or a tool, or steps the zoom, by the keyboard layout of the game's language.
#include "board/ColorsPanel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "input/InputController.h"
#include "localization/LocalizationController.h"

void InputController::KeyboardControl() {
    const InputState& input = GetScene().GetInput();
    // Every press of the frame in the order it came, each with its own modifiers.
    for (const KeyEvent& e : input.keyEvents) {
        if (!e.repeat) {
            KeyboardKey(e);
        }
    }
}

void InputController::KeyboardKey(const KeyEvent& e) {
    // With Control held the keys are shortcuts of their own (undo, redo), not palette keys.
    if (e.mods.ctrl) {
        return;
    }
    // The view keys, beside the tables: + (= on the main row, as on most desktop viewers) and -
    // on either row zoom in and out by one step, like the zoom buttons.
    if (e.key == Key::Equals || e.key == Key::KeypadPlus) {
        _labelTyping.Reset();
        OnClickPlus();
        return;
    }
    if (e.key == Key::Minus || e.key == Key::KeypadMinus) {
        _labelTyping.Reset();
        OnClickMinus();
        return;
    }
    const bool russian =
        _w.localizationController && _w.localizationController->Lang() == Langugaes::ru;
    const Key* keys = russian ? _myKeyCodes.KeyCodesRU().data() : _myKeyCodes.KeyCodesEN().data();
    const int* index = russian ? _myKeyCodes.IndexRU().data() : _myKeyCodes.IndexEN().data();
    const size_t count = russian ? MyKeyCodes::RU_COUNT : MyKeyCodes::EN_COUNT;
    for (_tempI = 0; _tempI < count; ++_tempI) {
        if (keys[_tempI] == e.key) {
            KeyboardSelect(index[_tempI]);
            return;
        }
    }
}

void InputController::KeyboardSelect(int index) {
    if (index == MyKeyCodes::PEN_INDEX || index == MyKeyCodes::HAND_INDEX ||
        index == MyKeyCodes::FILL_INDEX) {
        const KeyButton& button = index == MyKeyCodes::PEN_INDEX    ? _w.buttonPen
                                  : index == MyKeyCodes::HAND_INDEX ? _w.buttonHand
                                                                    : _w.buttonFill;
        // A tool the tutorial has not offered yet has its button disabled: its key does nothing.
        if (button.IsEnabled()) {
            button.Click();
            EventManager::TriggerEvent(Events::BUTTON_PRESS);
        }
        _labelTyping.Reset();
        return;
    }
    // A letter may be the second of a two-letter label.
    if (_w.colorsPanel) {
        index = _labelTyping.Letter(index, Time().realtimeSinceStartup,
                                    _w.colorsPanel->NumbersChar().size(), _w.colorsPanel->EntryCount());
    }
    SetColorPalette(index);
}
