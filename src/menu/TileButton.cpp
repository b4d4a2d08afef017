/*
 * Moves a tile's scale with the pointer: to _maxScale on entry, _minScale on a press,
 * _defaultScale on exit or release. Each animation starts through AnimateTo, which stops the
 * previous one, because they share the scale and the timing fields. During a press, entry and exit
 * are ignored.
 */
#include "menu/TileButton.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/ui/RectTransform.h"

void TileButton::SetScaledRect(RectTransform* rect) {
    _tScaled = Ref<RectTransform>(rect);
}

void TileButton::SetCurves(const AnimationCurve& easeIn, const AnimationCurve& easeOut) {
    _easeIn = easeIn;
    _easeOut = easeOut;
}

void TileButton::ResetPointer(bool resetScale) {
    _isPressed = false;
    if (resetScale) {
        // Stopped first, or the animation's next step would overwrite the scale set below.
        StopSequence(_animScale);
        if (RectTransform* rect = _tScaled.Get()) {
            rect->SetLocalScale(_defaultScale);
        }
    }
}

void TileButton::OnPointerEnter(const PointerEvent& event) {
    (void)event;
    if (!_isPressed) {
        AnimateTo(_maxScale, _easeIn);
    }
}

void TileButton::OnPointerExit(const PointerEvent& event) {
    (void)event;
    if (!_isPressed) {
        AnimateTo(_defaultScale, _easeOut);
    }
}

void TileButton::OnPointerDown(const PointerEvent& event) {
    (void)event;
    if (_isPressed) {
        return;  // a second finger on a pressed tile changes nothing
    }
    _isPressed = true;
    AnimateTo(_minScale, _easeOut);
    EventManager::TriggerEvent(Events::BUTTON_PRESS);
}

void TileButton::OnPointerUp(const PointerEvent& event) {
    (void)event;
    _isPressed = false;
    AnimateTo(_defaultScale, _easeOut);
}

void TileButton::AnimateTo(Vec3 target, const AnimationCurve& curve) {
    StopSequence(_animScale);
    _animScale = StartSequence(AnimScale(target, curve));
}

// The curve is taken by value because the coroutine runs on after its caller has returned.
Sequence TileButton::AnimScale(Vec3 target, AnimationCurve curve) {
    RectTransform* rect = _tScaled.Get();
    if (rect == nullptr) {
        co_return;
    }
    // Starting from the current scale avoids a jump when another animation was cut short.
    _startScale = rect->LocalScale();
    _elapsedTimeScale = 0;
    while (_elapsedTimeScale < _durationScale) {
        _elapsedTimeScale += Time().unscaledDeltaTime;
        _timeScale = curve.Evaluate(_elapsedTimeScale / _durationScale);
        // A curve value of 1.1 is cut to 1, so the scale never passes the target.
        const float t = std::clamp(_timeScale, 0.0f, 1.0f);
        if (RectTransform* now = _tScaled.Get()) {
            now->SetLocalScale(_startScale + (target - _startScale) * t);
        } else {
            co_return;
        }
        co_await NextFrame{};
    }
    // Lands exactly on the target even if the curve does not end at 1.
    if (RectTransform* last = _tScaled.Get()) {
        last->SetLocalScale(target);
    }
}
