/*
 * Turns pointer positions into a value in 0..1 and shows that value through the anchors of the
 * fill and handle rectangles. A press or drag passes through Follow, which measures the pointer
 * along the slider's own width and hands the fraction to SetValue. The value is stored and the
 * visuals moved before listeners hear of it, so a callback sees the slider already up to date.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void UiSlider::SetValue(float value) {
    float clamped = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so a drag that runs on past an end notifies once, not on each move.
    if (clamped == _value) {
        return;
    }
    SetValueWithoutNotify(clamped);
    onValueChanged.Invoke(_value);
}

void UiSlider::SetValueWithoutNotify(float value) {
    _value = std::clamp(value, 0.0f, 1.0f);
    UpdateVisuals();
}

bool UiSlider::IsInteractable() const {
    return _interactable && IsActive() && CanvasGroup::AllowsInteraction(Object());
}

void UiSlider::SetReversed(bool reversed) {
    _reversed = reversed;
    UpdateVisuals();
}

void UiSlider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}

void UiSlider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void UiSlider::UpdateVisuals() {
    // With value 0.3 the edge is 0.3 and the fill spans 0..0.3; reversed, the edge is 0.7 and the
    // fill spans 0.7..1. The vertical anchors are passed back unchanged.
    float edge = _reversed ? 1 - _value : _value;
    if (_fill) {
        Vec2 min = _fill->AnchorMin(), max = _fill->AnchorMax();
        if (_reversed) {
            _fill->SetAnchors({edge, min.y}, {1, max.y});
        } else {
            _fill->SetAnchors({0, min.y}, {edge, max.y});
        }
    }
    if (_handle) {
        Vec2 min = _handle->AnchorMin(), max = _handle->AnchorMax();
        _handle->SetAnchors({edge, min.y}, {edge, max.y});
    }
}

void UiSlider::Follow(const PointerEvent& event) {
    RectTransform* rect = RectTransform::Find(Object());
    Vec2 local;
    if (!rect || !rect->ScreenPointToLocal(event.position, local)) {
        return;
    }
    UiRect r = rect->Rect();
    if (r.width <= 0) {
        return;
    }
    // For r.x -100 and width 200, a press at local x 50 gives 0.75, or 0.25 reversed. Points
    // outside give fractions beyond 0..1, which SetValue clamps.
    float t = (local.x - r.x) / r.width;
    SetValue(_reversed ? 1 - t : t);
}

void UiSlider::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) {
        Follow(event);
    }
}

void UiSlider::OnPointerDrag(const PointerEvent& event) {
    if (IsInteractable()) {
        Follow(event);
    }
}
