/*
 * Turns pointer events into a button's look, its click and the global press and release events.
 * The handlers keep two flags, pressed and highlighted, and pass the scale that fits them to
 * AnimateTo, which runs ScaleAnim as the only scale animation at a time. Pressed outranks
 * highlighted until the release.
 */
#include "uikit/MyButton.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "uikit/AnimationController.h"

void MyButton::Init(AnimationController* animationController) {
    _animationController = Ref<AnimationController>(animationController);
}

void MyButton::Wire(AnimationController* animationController, RectTransform* rectTransform) {
    _animationController = Ref<AnimationController>(animationController);
    _rectTransform = Ref<RectTransform>(rectTransform);
    _rectGiven = rectTransform != nullptr;
}

RectTransform* MyButton::AnimatedRect() const {
    // A wired rect is used whatever has become of it; the object's own is looked up only when none
    // was wired.
    if (_rectGiven) {
        return _rectTransform.Get();
    }
    return RectTransform::Find(Object());
}

bool MyButton::CanTakeFocus() const {
    return IsActive() && CanvasGroup::AllowsInteraction(Object());
}

void MyButton::OnActivated() {
    // A button shown again never keeps the look it had when it went away.
    _isHighlighted = false;
    _isPressed = false;
    if (RectTransform* rect = AnimatedRect()) {
        rect->SetLocalScale(_defaultScale);
    }
}

void MyButton::OnDeactivated() {
    _isHighlighted = false;
    _isPressed = false;
}

void MyButton::AnimateTo(Vec3 target) {
    // The old animation must stop first, since both would write the same scale and share
    // _elapsedTimeScale.
    StopSequence(_scaleAnim);
    _scaleAnim = StartSequence(ScaleAnim(target));
}

void MyButton::OnPointerDown(const PointerEvent& event) {
    (void)event;
    if (_isPressed) {
        return;  // a second finger on a pressed button changes nothing
    }
    _isPressed = true;
    AnimateTo(_pressedScale);
    EventManager::TriggerEvent(Events::BUTTON_PRESS);
}

void MyButton::OnPointerUp(const PointerEvent& event) {
    _isPressed = false;
    // An exit during the press has only cleared the highlight flag, so this is where the scale
    // catches up with it.
    AnimateTo(_isHighlighted ? _highlightScale : _defaultScale);
    // Only a release over the button's own element clicks: the pointer may have been dragged
    // off, or a child that takes hits may lie on top.
    if (event.IsOver(Object()) && !onClick.Empty()) {
        onClick.Invoke();
    }
    // Sent after the click handlers, and also when the release did not click.
    EventManager::TriggerEvent(Events::BUTTON_RELEASE);
}

void MyButton::OnPointerEnter(const PointerEvent& event) {
    (void)event;
    if (_isPressed) {
        return;  // the pressed look stays until the release
    }
    _isHighlighted = true;
    AnimateTo(_highlightScale);
}

void MyButton::OnPointerExit(const PointerEvent& event) {
    (void)event;
    _isHighlighted = false;
    if (_isPressed) {
        return;
    }
    AnimateTo(_defaultScale);
}

Sequence MyButton::ScaleAnim(Vec3 targetScale) {
    RectTransform* rect = AnimatedRect();
    if (!rect) {
        co_return;
    }
    // Starting from the current scale lets an interrupted animation turn round without a jump.
    const Vec3 start = rect->LocalScale();
    // A copy: the curve source may go while the animation runs.
    AnimationCurve curve;
    if (AnimationController* controller = _animationController.Get()) {
        curve = controller->EaseOut();
    } else {
        if (!_warnedNoCurves) {
            Log::Warning(
                FormatText("Button '{0}' has no AnimationController; it eases on the "
                           "built-in ease-out curve",
                           {Object().Name()}));
            _warnedNoCurves = true;
        }
        curve = AnimationCurve::EaseOut();
    }
    _elapsedTimeScale = 0;
    while (_elapsedTimeScale < _durationScale) {
        // Unscaled time keeps the button moving when game time is slowed or paused.
        _elapsedTimeScale += Time().unscaledDeltaTime;
        float t = std::clamp(curve.Evaluate(_elapsedTimeScale / _durationScale), 0.0f, 1.0f);
        // Looked up again after each wait, as the rect may have gone between frames.
        rect = AnimatedRect();
        if (!rect) {
            co_return;
        }
        rect->SetLocalScale(start + (targetScale - start) * t);
        co_await NextFrame{};
    }
    // Lands exactly on the target whatever the curve's last value was, and covers a duration of
    // zero, where the loop never runs.
    if (RectTransform* last = AnimatedRect()) {
        last->SetLocalScale(targetScale);
    }
}
