#include "input/ButtonLoupe.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "uikit/AnimationController.h"

bool ButtonLoupe::CanTakeFocus() const {
    return IsActive() && CanvasGroup::AllowsInteraction(Object());
}

void ButtonLoupe::Wire(const Wiring& wiring) {
    _rectTransform = wiring.rectTransform;
    _w = wiring;
}

void ButtonLoupe::OnCreated() {
    if (!_rectTransform) {
        _rectTransform = RectTransform::Find(Object());
    }
    if (_w.animationController) {
        _easeOut = _w.animationController->EaseOut();
    }
}

void ButtonLoupe::OnActivated() {
    _isPressed = false;
    SetScale(_defaultScale);
    EventManager::AddListener(Events::POINTER_UP, Callback::Of<&ButtonLoupe::OnPointerUp2>(this));
}

void ButtonLoupe::OnDeactivated() {
    _isPressed = false;
    EventManager::RemoveListener(Events::POINTER_UP,
                                 Callback::Of<&ButtonLoupe::OnPointerUp2>(this));
    // Disabling the component does not end its sequences: a hold cut off by the tutorial
    // would go on zooming, and the button would keep its pressed size.
    StopSequence(_pressHold);
    StopSequence(_scaleAnim);
    SetScale(_defaultScale);
}

void ButtonLoupe::OnPointerDown(const PointerEvent& event) {
    (void)event;
    if (_isPressed) {
        return;  // another finger on a held button
    }
    EventManager::TriggerEvent(Events::CLICK_LOUPE);
    _isPressed = true;
    StopSequence(_pressHold);
    _pressHold = StartSequence(PressHold());
    RestartScale(_pressedScale);
    EventManager::TriggerEvent(Events::BUTTON_PRESS);
}

void ButtonLoupe::OnPointerUp(const PointerEvent& event) {
    (void)event;
    Release();
}

void ButtonLoupe::OnPointerUp2() {
    if (_isPressed) {
        Release();
    }
}

void ButtonLoupe::Release() {
    _isPressed = false;
    StopSequence(_pressHold);
    RestartScale(_defaultScale);
    EventManager::TriggerEvent(Events::BUTTON_RELEASE);
}

void ButtonLoupe::OnPointerEnter(const PointerEvent& event) {
    (void)event;
    if (!_isPressed) {
        RestartScale(_highlightScale);
    }
}

void ButtonLoupe::OnPointerExit(const PointerEvent& event) {
    (void)event;
    if (!_isPressed) {
        RestartScale(_defaultScale);
    }
}

void ButtonLoupe::RestartScale(Vec3 target) {
    StopSequence(_scaleAnim);
    _scaleAnim = StartSequence(ScaleAnim(target));
}

void ButtonLoupe::SetScale(Vec3 scale) {
    if (_rectTransform) {
        _rectTransform->SetLocalScale(scale);
    }
}

Vec3 ButtonLoupe::GetScale() const {
    return _rectTransform ? _rectTransform->LocalScale() : _defaultScale;
}

Sequence ButtonLoupe::PressHold() {
    // One step now; once the hold has lasted _holdDelay, one in each frame by which another
    // _loopDelay of real time has been added up, for as long as the hold lasts (a loop rather
    // than a nested restart, so a long hold does not pile up frames). A click is one step.
    for (bool first = true;; first = false) {
        OnClick();
        _elapsedTimePress = 0;
        while (_elapsedTimePress < (first ? _holdDelay : _loopDelay)) {
            _elapsedTimePress += Time().unscaledDeltaTime;
            co_await NextFrame{};
        }
    }
}

Sequence ButtonLoupe::ScaleAnim(Vec3 target) {
    const Vec3 start = GetScale();
    _elapsedTimeScale = 0;
    while (_elapsedTimeScale < _durationScale) {
        _elapsedTimeScale += Time().unscaledDeltaTime;
        const float e =
            std::clamp(_easeOut.Evaluate(_elapsedTimeScale / _durationScale), 0.0f, 1.0f);
        SetScale(start + (target - start) * e);
        co_await NextFrame{};
    }
    SetScale(target);
}
