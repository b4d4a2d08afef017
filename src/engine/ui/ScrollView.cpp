#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// The range of movement along one axis that keeps content [c0, c1] over view [v0, v1]; content
// smaller than the view is pinned to `pinHigh` (the top) or the low edge (the left).
void AxisRange(float v0, float v1, float c0, float c1, bool pinHigh, float& lo, float& hi) {
    if (c1 - c0 > v1 - v0) {
        lo = v1 - c1;
        hi = v0 - c0;
    } else {
        lo = hi = pinHigh ? v1 - c1 : v0 - c0;
    }
}
}  // namespace

void ScrollView::Range(Vec2& minDelta, Vec2& maxDelta) const {
    minDelta = maxDelta = {};
    RectTransform* view = RectTransform::Find(Object());
    if (!view || !_content) {
        return;
    }
    UiRect v = view->ScreenRect(), c = _content->ScreenRect();
    AxisRange(v.x, v.x + v.width, c.x, c.x + c.width, false, minDelta.x, maxDelta.x);
    AxisRange(v.y, v.y + v.height, c.y, c.y + c.height, true, minDelta.y, maxDelta.y);
}

void ScrollView::MoveContent(Vec2 deltaPx) {
    RectTransform* parent = _content ? _content->ParentRect() : nullptr;
    if (!parent || (deltaPx.x == 0 && deltaPx.y == 0)) {
        return;
    }
    // Screen pixels into the units of the content's parent, where its anchored position lives.
    Vec2 s = parent->ScreenTransform().scale;
    Vec2 p = _content->AnchoredPosition();
    if (s.x != 0) {
        p.x += deltaPx.x / s.x;
    }
    if (s.y != 0) {
        p.y += deltaPx.y / s.y;
    }
    _content->SetAnchoredPosition(p);
}

Vec2 ScrollView::ScrollBy(Vec2 deltaPx) {
    Vec2 lo, hi;
    Range(lo, hi);
    Vec2 d{_horizontal ? std::clamp(deltaPx.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)) : 0.0f,
           _vertical ? std::clamp(deltaPx.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y)) : 0.0f};
    MoveContent(d);
    return d;
}

float ScrollView::Normalized(bool vertical) const {
    RectTransform* view = RectTransform::Find(Object());
    if (!view || !_content) {
        return vertical ? 1.0f : 0.0f;
    }
    UiRect v = view->ScreenRect(), c = _content->ScreenRect();
    float range = vertical ? c.height - v.height : c.width - v.width;
    if (range <= 0) {
        return vertical ? 1.0f : 0.0f;
    }
    float t = vertical ? (v.y - c.y) / range : (v.x - c.x) / range;
    return std::clamp(t, 0.0f, 1.0f);
}

void ScrollView::SetNormalized(bool vertical, float position) {
    RectTransform* view = RectTransform::Find(Object());
    if (!view || !_content) {
        return;
    }
    UiRect v = view->ScreenRect(), c = _content->ScreenRect();
    float range = vertical ? c.height - v.height : c.width - v.width;
    if (range <= 0) {
        return;
    }
    float t = std::clamp(position, 0.0f, 1.0f);
    if (vertical) {
        MoveContent({0, (v.y - t * range) - c.y});
    } else {
        MoveContent({(v.x - t * range) - c.x, 0});
    }
}

float ScrollView::VerticalNormalizedPosition() const {
    return Normalized(true);
}
void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalized(true, position);
}
float ScrollView::HorizontalNormalizedPosition() const {
    return Normalized(false);
}
void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalized(false, position);
}

void ScrollView::OnPointerDragArmed(const PointerEvent& event) {
    (void)event;
    StopMovement();  // a finger on a gliding list stops it
}

void ScrollView::OnPointerBeginDrag(const PointerEvent& event) {
    (void)event;
    _dragging = true;
    _velocity = {};
    _wheelLeft = 0;
}

void ScrollView::OnPointerDrag(const PointerEvent& event) {
    Vec2 moved = ScrollBy(event.delta);
    float dt = Time().unscaledDeltaTime;
    if (dt > 0) {
        // Smoothed, so one uneven frame does not decide the glide.
        float k = std::min(1.0f, dt * 10);
        _velocity = _velocity + (moved * (1 / dt) - _velocity) * k;
    }
    _movedThisFrame = true;
}

void ScrollView::OnPointerEndDrag(const PointerEvent& event) {
    (void)event;
    _dragging = false;
    if (!_inertia) {
        _velocity = {};
    }
}

void ScrollView::OnPointerScroll(const PointerEvent& event) {
    Canvas* canvas = _content ? _content->RootCanvas() : nullptr;
    float step = _wheelStep * (canvas ? canvas->ScaleFactor() : 1.0f);
    // Turning the wheel away from the player shows what is above (or, sideways, to the left).
    const float move = _vertical ? -event.wheel * step : event.wheel * step;
    _velocity = {};
    if (_wheelGlide > 0) {
        // Every notch the same distance at the same even speed, like the board's zoom.
        if (_wheelLeft != 0 && (_wheelLeft > 0) != (move > 0)) {
            _wheelLeft = 0;  // turned back: the new direction starts afresh
        }
        _wheelLeft += move;
        _wheelSpeed = std::fabs(step) / _wheelGlide;
        return;
    }
    if (_vertical) {
        ScrollBy({0, move});
    } else if (_horizontal) {
        ScrollBy({move, 0});
    }
}

void ScrollView::StepWheel(float dt) {
    const float want = std::copysign(std::min(std::fabs(_wheelLeft), _wheelSpeed * dt), _wheelLeft);
    const Vec2 moved = _vertical ? ScrollBy({0, want}) : ScrollBy({want, 0});
    const float done = _vertical ? moved.y : moved.x;
    _wheelLeft = std::fabs(done - want) > 0.01f ? 0 : _wheelLeft - done;  // an edge ends it
    if (std::fabs(_wheelLeft) < 0.01f) {
        _wheelLeft = 0;
    }
}

void ScrollView::OnFrame() {
    float dt = Time().unscaledDeltaTime;
    if (_dragging) {
        if (!_movedThisFrame && dt > 0) {
            // Holding still before letting go means no glide.
            _velocity = _velocity * std::max(0.0f, 1 - dt * 10);
        }
        _movedThisFrame = false;
        return;
    }
    _movedThisFrame = false;
    if (_wheelLeft != 0 && dt > 0) {
        StepWheel(dt);
    }
    if (!_inertia || dt <= 0 || (std::abs(_velocity.x) < 1 && std::abs(_velocity.y) < 1)) {
        _velocity = {};
        return;
    }
    Vec2 want = _velocity * dt;
    Vec2 moved = ScrollBy(want);
    // An edge stops the glide on its axis.
    if (std::abs(moved.x - want.x) > 0.01f) {
        _velocity.x = 0;
    }
    if (std::abs(moved.y - want.y) > 0.01f) {
        _velocity.y = 0;
    }
    _velocity = _velocity * std::pow(_decelerationRate, dt);
}

void ScrollView::OnDeactivated() {
    _dragging = false;
    _velocity = {};
    _wheelLeft = 0;
}
