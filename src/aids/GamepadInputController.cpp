#include "aids/GamepadInputController.h"

#include <algorithm>

#include "aids/BoardViewMover.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "input/InputController.h"

namespace {

// A controller button standing in for a key: in the frame's key state and in its queue of key
// events, with the modifiers held now.
void Press(InputState& input, Key key, bool repeat = false) {
    (repeat ? input.keyRepeat : input.keyDown)[static_cast<size_t>(key)] = true;
    input.keyEvents.push_back({key, input.mods, repeat});
}

}  // namespace

void GamepadInputController::OnFrame() {
    InputState& input = GetScene().GetInput();
    GamepadState& pad = input.gamepad;
    const bool board = _w.inputController && _w.inputController->Enabled();
    // The hints show while the controller is what the player uses.
    // (The scene saw this frame's input before the UI's focus took its keys.)
    bool padEvent = pad.used;
    for (bool p : pad.pressed) {
        padEvent = padEvent || p;
    }
    if (padEvent) {
        _inUse = true;
    } else if (GetScene().InputEventThisFrame()) {
        _inUse = false;  // a key, the mouse or a finger took over
    }
    if (pad.connected == 0) {
        _inUse = false;
    }
    ShowHints(board);

    if (pad.connected == 0) {
        return;
    }
    // B is the back key everywhere, as the device's back button is.
    if (pad.IsPressed(GamepadButton::B)) {
        Press(input, Key::Escape);
    }
    if (board) {
        Board(input, Time().unscaledDeltaTime);
    }
}

void GamepadInputController::Board(InputState& input, float dt) {
    const GamepadState& pad = input.gamepad;
    // The d-pad or the left stick moves the cursor, repeating while held; the UI's focus took
    // them first when it shows.
    struct Way {
        HoldRepeat& repeat;
        bool held;
        Key key;
    };
    Way ways[] = {
        {_up, pad.IsHeld(GamepadButton::DpadUp) || pad.leftStick.y > PRESS, Key::Up},
        {_down, pad.IsHeld(GamepadButton::DpadDown) || pad.leftStick.y < -PRESS, Key::Down},
        {_left, pad.IsHeld(GamepadButton::DpadLeft) || pad.leftStick.x < -PRESS, Key::Left},
        {_right, pad.IsHeld(GamepadButton::DpadRight) || pad.leftStick.x > PRESS, Key::Right},
    };
    // A stitches; held while moving it stitches a line, as Shift with the arrows does (so the
    // arrows' events below carry it).
    if (pad.IsPressed(GamepadButton::A)) {
        Press(input, Key::Enter);
    } else if (pad.IsHeld(GamepadButton::A)) {
        input.mods.shift = true;
    }
    for (Way& way : ways) {
        // The first step is a press, the later ones are repeats, as a held key's.
        const bool first = !way.repeat.IsHeld();
        if (way.repeat.Update(way.held, dt)) {
            Press(input, way.key, !first);
        }
    }
    if (pad.IsPressed(GamepadButton::X)) {
        Press(input, Key::Tab);
    }
    // Y cycles the tools: pen, hand, then fill where it is offered, back to the pen.
    if (pad.IsPressed(GamepadButton::Y) && _w.inputController) {
        const Tool tool = _w.inputController->CurrentTool();
        const bool fill = _w.inputController->FillOffered();
        Press(input, tool == Tool::Pen            ? Key::Digit2
                     : tool == Tool::Hand && fill ? Key::Digit3
                                                  : Key::Digit1);
    }
    if (pad.IsPressed(GamepadButton::LeftShoulder)) {
        StepColour(-1);
    }
    if (pad.IsPressed(GamepadButton::RightShoulder)) {
        StepColour(1);
    }
    if (_zoomIn.Update(pad.rightTrigger > PRESS, dt)) {
        Press(input, Key::Equals);
    }
    if (_zoomOut.Update(pad.leftTrigger > PRESS, dt)) {
        Press(input, Key::Minus);
    }
    // The right stick pans the view, faster the further it is pushed.
    Vec2 stick = pad.rightStick;
    auto rest = [](float v) { return v < GamepadState::DEAD_ZONE && v > -GamepadState::DEAD_ZONE; };
    if ((!rest(stick.x) || !rest(stick.y)) && _w.view && _w.view->IsReady() &&
        _w.pixelsController) {
        const float zoom = _w.view->Zoom();
        const Vec3 at = _w.view->Position();
        const float step = 2 * zoom * PAN_SPEED * dt;
        const float halfW = static_cast<float>(_w.pixelsController->WidthImage()) * 0.5f;
        const float halfH = static_cast<float>(_w.pixelsController->HeightImage()) * 0.5f;
        // The view's middle stays over the picture.
        const Vec3 to{std::clamp(at.x + stick.x * step, -halfW, halfW),
                      std::clamp(at.y + stick.y * step, -halfH, halfH), at.z};
        _w.view->Place(to, zoom);
    }
}

void GamepadInputController::StepColour(int step) {
    ColorsPanel* panel = _w.colorsPanel;
    if (!panel || panel->EntryCount() == 0) {
        return;
    }
    const auto count = static_cast<int>(panel->EntryCount());
    int at = -1;
    const Color selected = panel->SelectedColor();
    for (int i = 0; i < count; ++i) {
        if (panel->Entry(static_cast<size_t>(i))->GetColor() == selected) {
            at = i;
        }
    }
    // Nothing chosen yet: the first step picks the first (or the last) colour.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(at + step, 0, count - 1);
    if (next != at) {
        panel->SetColorPalette(next);
    }
}

void GamepadInputController::ShowHints(bool board) {
    auto show = [](RectTransform* row, bool on) {
        if (row && row->Object().ActiveSelf() != on) {
            row->Object().SetActive(on);
        }
    };
    show(_w.boardHints, _inUse && board);
    show(_w.menuHints, _inUse && !board);
}
