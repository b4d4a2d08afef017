// Turns this frame's input into pointer calls on UI elements, one pointer at a time (each finger
// and the mouse separately; touches never become mouse input). Enter and exit follow the elements
// under a pointer as it moves; a touch enters before its press and leaves after its release. A
// press goes to the nearest down taker from the topmost hit upwards; the release goes to that
// element wherever the pointer is then; a click follows when the release lands on the same click
// taker and no drag took the pointer. Past the drag threshold the nearest drag taker takes the
// pointer, releasing the pressed element first when it is another one. Only active components on
// objects active in the hierarchy are called; a pressed element that went inactive meanwhile is
// forgotten. Only the left mouse button presses. Owned by the UiSystem, which runs it before the
// per-frame calls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/input/InputState.h"
#include "engine/ui/PointerEvent.h"

class CanvasSnapshot;
class RectTransform;
class SceneObject;

class PointerDispatcher {
public:
    // Runs this frame's pointer calls for `input` against the UI in `snapshot`; a pointer must
    // move `dragThresholdPx` screen pixels from its press before it drags.
    void Process(const InputState& input, const CanvasSnapshot& snapshot, float dragThresholdPx);
    // Forgets every pointer without calls (the UI went away).
    void Reset() { _pointers.clear(); }

    // Whether `pointerId` has a press in progress on some element.
    bool IsPressed(int64_t pointerId) const;
    // The element the pointer's press went to, or null.
    SceneObject* PressedObject(int64_t pointerId) const;
    // Pointers the dispatcher follows now.
    size_t PointerCount() const { return _pointers.size(); }
    // Whether some pointer is over an element or pressing one (and so may owe it a call).
    bool HoldsAnything() const;

private:
    // An element remembered across frames, checked against destruction and deactivation.
    struct Target {
        Ref<RectTransform> rect;
        uint64_t epoch = 0;
        static Target Of(SceneObject* object);
        SceneObject* Get() const;
        bool operator==(const Target& other) const;
    };

    struct Pointer {
        int64_t id = 0;
        bool touch = false;
        bool seen = false;  // present in this frame's input
        Vec2 position;
        Vec2 delta;
        Vec2 pressPosition;
        SceneObject* hit = nullptr;   // topmost hit this frame
        std::vector<Target> hovered;  // hit element and its parents, innermost first
        bool pressed = false;
        bool dragging = false;
        bool clickable = false;
        Target press, click, drag;
    };

    Pointer& Find(int64_t id, bool touch);
    PointerEvent MakeEvent(const Pointer& p) const;
    void Move(Pointer& p, Vec2 position, const CanvasSnapshot& snapshot);
    void UpdateHover(Pointer& p);
    void ExitAll(Pointer& p);
    void Press(Pointer& p);
    void Drag(Pointer& p, float thresholdPx);
    void Release(Pointer& p, bool allowClick);
    void Scroll(Pointer& p, float wheel);

    std::vector<Pointer> _pointers;
};
