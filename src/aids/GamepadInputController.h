// Plays the board with a game controller: the left stick or the d-pad moves the cell cursor
// (held: it repeats as the arrow keys do), A stitches under it (held while moving: a line), B
// is the back key, X finds the next cell, Y switches between pen and hand, the shoulder buttons
// pick the previous and next colour, the triggers zoom (held: they repeat) and the right stick
// pans. It does so by playing the keys the keyboard would, before the board's components read
// them, so the controller and the keyboard behave alike; menus and dialogs get the d-pad and A
// from the UI's focus first. It also shows the small row of controller hints while a
// controller is in use (its last input came from one), for the board or for the menus. The
// scene creates it before every component that reads keys and owns it.
#pragma once

#include "engine/Component.h"
#include "engine/input/HoldRepeat.h"
#include "engine/input/InputState.h"

class BoardViewMover;
class ColorsPanel;
class InputController;
class PixelsController;
class RectTransform;

class GamepadInputController final : public Component {
public:
    struct Wiring {
        InputController* inputController = nullptr;  // enabled while the board takes input
        ColorsPanel* colorsPanel = nullptr;
        BoardViewMover* view = nullptr;  // the right stick pans it
        PixelsController* pixelsController = nullptr;
        RectTransform* boardHints = nullptr;
        RectTransform* menuHints = nullptr;
    };
    // The right stick pans this many view heights per second at full tilt.
    static constexpr float PAN_SPEED = 1.2f;
    // A stick or trigger this far from rest counts as a press.
    static constexpr float PRESS = 0.5f;

    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring) { _w = wiring; }
    // Whether the hint row shows (a controller is attached and was the last thing used).
    bool HintsShown() const { return _inUse; }

protected:
    void OnFrame() override;

private:
    void Board(InputState& input, float dt);
    void StepColour(int step);
    void ShowHints(bool board);

    Wiring _w;
    bool _inUse = false;
    HoldRepeat _up, _down, _left, _right, _zoomIn, _zoomOut;
};
