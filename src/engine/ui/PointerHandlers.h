// The pointer calls a UI element can take. A component implements the ones it needs; the
// pointer dispatch calls them on active components only. Enter and exit go to every element
// under the pointer (the hit element and its parents); down goes to the nearest element, from the
// hit one upwards, that takes downs; up goes to the element that took the down; click to the
// nearest click taker when the release lands on the same one and no drag took the pointer; drags
// to the nearest drag taker once the pointer moved past the drag threshold; scroll (the wheel)
// to the nearest scroll taker under the mouse.
#pragma once

#include "engine/ui/PointerEvent.h"

class IPointerEnter {
public:
    virtual ~IPointerEnter() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class IPointerExit {
public:
    virtual ~IPointerExit() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class IPointerDown {
public:
    virtual ~IPointerDown() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUp {
public:
    virtual ~IPointerUp() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerClick {
public:
    virtual ~IPointerClick() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IPointerDrag {
public:
    virtual ~IPointerDrag() = default;
    // A press landed on or below this element; a drag may follow (a scroll view stops gliding).
    virtual void OnPointerDragArmed(const PointerEvent& event) { (void)event; }
    // The pointer moved past the drag threshold; the drag is this element's from now on.
    virtual void OnPointerBeginDrag(const PointerEvent& event) { (void)event; }
    // Each frame the dragging pointer moved.
    virtual void OnPointerDrag(const PointerEvent& event) = 0;
    // The dragging pointer went up or away.
    virtual void OnPointerEndDrag(const PointerEvent& event) { (void)event; }
};

class IPointerScroll {
public:
    virtual ~IPointerScroll() = default;
    virtual void OnPointerScroll(const PointerEvent& event) = 0;
};
