/*
 * Each Escape press found by the frame poll leads to at most one back action. OnBack first checks
 * whether the key must wait, then offers it to the game screen's own dialog, and finally acts on
 * the current panel by an event, a button's click list or a direct call.
 */
#include "input/KeyboardInputController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "screens/CanvasController.h"
#include "screens/HelpPanel.h"

void KeyboardInputController::Wire(const Wiring& wiring) {
    _w = wiring;
}

void KeyboardInputController::OnFrame() {
    if (GetScene().GetInput().IsKeyDown(Key::Escape)) {
        OnBack();
    }
}

void KeyboardInputController::OnBack() {
    // These checks stay ahead of dialogBack, which closes an open dialog as it answers: asked
    // first, it would do so even mid-transition. Unset callbacks are skipped.
    if (!_w.canvasController || _w.canvasController->IsPanelAnimating() ||
        (_w.holdBack && _w.holdBack())) {
        return;
    }
    // Returning here keeps one press from closing the dialog and also triggering CLICK_MENU on the
    // Game panel beneath.
    if (_w.dialogBack && _w.dialogBack()) {
        return;
    }
    // The dialogs' no buttons are clicked directly, without the press sound.
    switch (_w.canvasController->CurrentPanel()) {
        case PanelStates::Menu:
            EventManager::TriggerEvent(Events::CLICK_EXIT);
            break;
        case PanelStates::Settings:
            EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
            break;
        case PanelStates::Exit:
            // An unset button makes this a no-op.
            _w.noButtonExit.Click();
            break;
        case PanelStates::More:
            EventManager::TriggerEvent(Events::CLICK_BACK_MORE);
            break;
        case PanelStates::Options:
            EventManager::TriggerEvent(Events::HIDE_OPTIONS);
            _w.canvasController->SetPanelState(PanelStates::Menu);
            break;
        case PanelStates::Game:
            EventManager::TriggerEvent(Events::CLICK_MENU);
            break;
        case PanelStates::Clear:
            _w.buttonClearNo.Click();
            break;
        case PanelStates::Help:
            // The back key is the tutorial's skip, the first time and replayed from help alike.
            if (HelpPanel* help = _w.canvasController->CurrentHelpPanel()) {
                help->OnClickSkipButton();
            }
            break;
    }
}
