// What a UI element that the keyboard and the game controller can reach tells the focus
// navigator: whether it takes the focus now. The navigator finds such elements itself among
// what is shown, checks that nothing covers them, moves the focus between them and presses
// them through the same pointer calls a tap makes (a pointer of its own, FOCUS_POINTER_ID), so
// a focused element grows as under a hovering pointer and a press looks and sounds like a tap.
// Buttons implement it; a screen adds nothing.
#pragma once

class IFocusable {
public:
    virtual ~IFocusable() = default;
    // Whether the element takes the focus now (enabled and interactable).
    virtual bool CanTakeFocus() const = 0;
};
