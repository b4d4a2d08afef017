// A horizontal slider with a value in 0..1: a press on it jumps the value to the pointer and a
// drag follows the pointer; every change calls the changed list. It shows the value by stretching
// a fill rectangle (its right anchor) and moving a handle rectangle (both anchors), when given.
// Reversed, the value grows from the right, for right-to-left layouts. Lives on a UI object with a
// hit-target graphic; the scene owns it.
#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

class RectTransform;

class UiSlider final : public Component, public IPointerDown, public IPointerDrag {
public:
    // Called with the new value after every change.
    UiValueEvent onValueChanged;

    float Value() const { return _value; }
    // Clamps to 0..1, updates the visuals and calls onValueChanged when the value changed.
    void SetValue(float value);
    // The same without calling onValueChanged.
    void SetValueWithoutNotify(float value);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const;
    bool Reversed() const { return _reversed; }
    void SetReversed(bool reversed);

    // Stretched from the left (right when reversed) to the value; may be null.
    void SetFillRect(RectTransform* fill);
    // Moved to the value; may be null.
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

private:
    void Follow(const PointerEvent& event);
    void UpdateVisuals();

    float _value = 0;
    bool _interactable = true;
    bool _reversed = false;
    RectTransform* _fill = nullptr;
    RectTransform* _handle = nullptr;
};
