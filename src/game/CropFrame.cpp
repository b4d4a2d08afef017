/*
 * Turns pointer events on the frame into three callbacks: move, pinch and wheel zoom. A touch is
 * listed when its drag begins and dropped when it ends, and the length of that list decides
 * whether a step counts as a plain drag or as part of a pinch. Callbacks that are not set are
 * skipped.
 */
#include "game/CropFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerEvent.h"

namespace {

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void CropFrame::OnPointerBeginDrag(const PointerEvent& event) {
    // A mouse drag is never listed, so OnPointerDrag finds no finger for it and passes its whole
    // step on.
    if (!event.touch) {
        return;
    }
    // The drag's first step (the way to the threshold) comes next: it starts from the press.
    _fingers.push_back({event.pointerId, event.pressPosition});
}

void CropFrame::OnPointerDrag(const PointerEvent& event) {
    if (event.delta.x == 0 && event.delta.y == 0) {
        return;
    }
    auto finger = std::find_if(_fingers.begin(), _fingers.end(),
                               [&](const Finger& f) { return f.id == event.pointerId; });
    if (finger == _fingers.end() || _fingers.size() < 2) {
        if (finger != _fingers.end()) {
            finger->at = event.position;
        }
        if (onDrag) {
            onDrag(event.delta);
        }
        return;
    }
    const size_t index = static_cast<size_t>(finger - _fingers.begin());
    if (index >= 2) {
        // Its place is still kept: when one of the first two lifts, this finger moves up in the
        // list and the next pinch measures from here.
        finger->at = event.position;
        return;  // a third finger neither pinches nor moves
    }
    const Vec2 other = _fingers[1 - index].at;
    // Must be measured before the finger's place is overwritten. A span going from 100 to 110
    // pixels gives a factor of 1.1.
    const float before = Distance(finger->at, other);
    finger->at = event.position;
    const float after = Distance(finger->at, other);
    // The point between the fingers moves by half this finger's step.
    if (onDrag) {
        onDrag({event.delta.x * 0.5f, event.delta.y * 0.5f});
    }
    if (onPinch && before >= MIN_PINCH_SPAN && after >= MIN_PINCH_SPAN && after != before) {
        onPinch(static_cast<double>(after) / static_cast<double>(before));
    }
}

void CropFrame::OnPointerEndDrag(const PointerEvent& event) {
    std::erase_if(_fingers, [&](const Finger& f) { return f.id == event.pointerId; });
}

void CropFrame::OnPointerScroll(const PointerEvent& event) {
    if (onZoom && event.wheel != 0) {
        onZoom(event.wheel);
    }
}
