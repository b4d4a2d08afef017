/*
 * Runs the knob's slide as a coroutine that resumes once a frame, and sets a row's anchors for
 * either reading direction; neither function keeps state between calls.
 */
#include "uikit/ToggleSwitch.h"

#include <algorithm>

#include "engine/text/TextStyle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace ToggleSwitch {

Sequence ToggleAnim(const Clock* clock, Ref<UiSlider> slider, bool isOn, AnimationCurve curve) {
    const float from = isOn ? 0.0f : 1.0f;
    const float to = isOn ? 1.0f : 0.0f;
    float elapsed = 0;
    while (true) {
        elapsed += clock->unscaledDeltaTime;
        // The inner clamp stops the curve being read past its end, the outer one holds an
        // overshooting curve inside the slider's range. When switching off, 0.05 s reads the curve
        // at 0.25; a result of 0.4 there puts the slider at 0.6.
        const float c =
            std::clamp(curve.Evaluate(std::clamp(elapsed / DURATION, 0.0f, 1.0f)), 0.0f, 1.0f);
        if (slider) {
            slider->SetValueWithoutNotify(from + (to - from) * c);
        }
        co_await NextFrame{};
        if (elapsed >= DURATION) {
            break;
        }
    }
    // The curve need not end at exactly 1, so the end value is set outright.
    if (slider) {
        slider->SetValueWithoutNotify(to);
    }
}

void PlaceRow(UiText* label, RectTransform* toggle, bool ltr, float inset) {
    if (label) {
        label->SetAlignment(ltr ? TextAlign::Left : TextAlign::Right, TextVerticalAlign::Middle);
        if (RectTransform* r = label->Rect()) {
            const Vec2 anchor = ltr ? Vec2{0, 0.5f} : Vec2{1, 0.5f};
            r->SetAnchors(anchor, anchor);
            r->SetPivot(anchor);
            r->SetAnchoredPosition({0, 0});
        }
    }
    if (toggle) {
        const Vec2 anchor = ltr ? Vec2{1, 0.5f} : Vec2{0, 0.5f};
        toggle->SetAnchors(anchor, anchor);
        toggle->SetAnchoredPosition({ltr ? -inset : inset, 0});
        toggle->SetLocalScale({ltr ? 1.0f : -1.0f, 1, 1});
    }
}

}  // namespace ToggleSwitch
