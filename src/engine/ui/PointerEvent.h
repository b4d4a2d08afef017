// What a UI element is told about a pointer when it receives a pointer call: which pointer (the
// mouse or one finger), where it is, where it went down, the element it is over now and the
// element that took its press. Built by the pointer dispatch for each call; valid during it.
#pragma once

#include <cstdint>

#include "engine/Vec.h"

class SceneObject;

struct PointerEvent {
    // The mouse is MOUSE_POINTER_ID; a finger is its finger id.
    static constexpr int64_t MOUSE_POINTER_ID = -1;

    int64_t pointerId = MOUSE_POINTER_ID;
    bool touch = false;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 delta;          // movement since the last frame
    Vec2 pressPosition;  // where the press began (the current position when not pressed)
    // The topmost element hit under the pointer now. A button checks it at its release to know
    // whether the release landed on itself. Null over nothing, for a cancelled touch, and in the
    // release an element gets when a drag takes its pointer.
    SceneObject* hitObject = nullptr;
    // The element that took the press, or null.
    SceneObject* pressObject = nullptr;
    bool dragging = false;  // a drag handler took this pointer
    float wheel = 0;        // wheel notches, for scroll calls (positive away from the user)

    bool IsOver(const SceneObject& object) const { return hitObject == &object; }
};
