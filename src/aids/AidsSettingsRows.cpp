#include "aids/AidsSettingsRows.h"

#include <algorithm>

#include "aids/AidsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "screens/AnimationController.h"

void AidsSettingsRows::Wire(const Wiring& w) {
    _aidsController = w.aidsController;
    _animationController = w.animationController;
    _localizationController = w.localizationController;
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        _rows[i].button = w.rows[i].button;
        _rows[i].toggle = w.rows[i].toggle;
        _rows[i].tToggle = w.rows[i].tToggle;
        _rows[i].text = w.rows[i].text;
    }
}

void AidsSettingsRows::OnActivated() {
    EventManager::AddListener(Events::CLICK_SETTINGS,
                              Callback::Of<&AidsSettingsRows::OnClickSettings>(this));
    if (UiButton* b = _rows[HIGHLIGHT].button.Get()) {
        b->onClick.Add<&AidsSettingsRows::OnClickHighlight>(this);
    }
    if (UiButton* b = _rows[SYMBOLS].button.Get()) {
        b->onClick.Add<&AidsSettingsRows::OnClickSymbols>(this);
    }
    // The switches show the settings read at start-up.
    OnClickSettings();
}

void AidsSettingsRows::OnDeactivated() {
    EventManager::RemoveListener(Events::CLICK_SETTINGS,
                                 Callback::Of<&AidsSettingsRows::OnClickSettings>(this));
    if (UiButton* b = _rows[HIGHLIGHT].button.Get()) {
        b->onClick.Remove<&AidsSettingsRows::OnClickHighlight>(this);
    }
    if (UiButton* b = _rows[SYMBOLS].button.Get()) {
        b->onClick.Remove<&AidsSettingsRows::OnClickSymbols>(this);
    }
}

void AidsSettingsRows::OnFirstFrame() {
    OnClickSettings();  // the aids settings are read by now
    const bool ltr = !_localizationController || _localizationController->IsLTR();
    for (RowState& row : _rows) {
        if (UiText* text = row.text.Get()) {
            text->SetAlignment(ltr ? TextAlign::Left : TextAlign::Right, TextVerticalAlign::Middle);
            if (RectTransform* r = text->Rect()) {
                const Vec2 anchor = ltr ? Vec2{0, 0.5f} : Vec2{1, 0.5f};
                r->SetAnchors(anchor, anchor);
                r->SetPivot(anchor);
                r->SetAnchoredPosition({0, 0});
            }
        }
        if (RectTransform* toggle = row.tToggle.Get()) {
            const Vec2 anchor = ltr ? Vec2{1, 0.5f} : Vec2{0, 0.5f};
            toggle->SetAnchors(anchor, anchor);
            toggle->SetAnchoredPosition({ltr ? -TOGGLE_INSET : TOGGLE_INSET, 0});
            // Mirrored in a right-to-left language, so the switch's on side is on the left.
            toggle->SetLocalScale({ltr ? 1.0f : -1.0f, 1, 1});
        }
    }
}

bool AidsSettingsRows::IsOn(Row row) const {
    const AidsController* aids = _aidsController.Get();
    const AidsSettings defaults;
    if (row == HIGHLIGHT) {
        return aids ? aids->Highlight() : defaults.highlight;
    }
    return aids ? aids->Symbols() : defaults.symbols;
}

void AidsSettingsRows::OnClickSettings() {
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        StopSequence(_rows[i].anim);
        if (UiSlider* slider = _rows[i].toggle.Get()) {
            slider->SetValueWithoutNotify(IsOn(static_cast<Row>(i)) ? 1.0f : 0.0f);
        }
    }
}

void AidsSettingsRows::OnClickHighlight() {
    Switch(HIGHLIGHT);
}

void AidsSettingsRows::OnClickSymbols() {
    Switch(SYMBOLS);
}

void AidsSettingsRows::Switch(Row row) {
    AidsController* aids = _aidsController.Get();
    if (aids == nullptr) {
        Log::Warning("The aids switches have no settings to change");
        return;
    }
    const bool nowOn = !IsOn(row);
    RowState& state = _rows[row];
    StopSequence(state.anim);
    if (Object().ActiveInHierarchy()) {
        state.anim = StartSequence(ToggleAnim(state.toggle, nowOn));
    } else if (UiSlider* slider = state.toggle.Get()) {
        slider->SetValueWithoutNotify(nowOn ? 1.0f : 0.0f);
    }
    EventManager::TriggerEvent(nowOn ? Events::TOGGLE_ON : Events::TOGGLE_OFF);
    // Raises "AIDS_CHANGED": the board and the palette follow at once.
    if (row == HIGHLIGHT) {
        aids->SetHighlight(nowOn);
    } else {
        aids->SetSymbols(nowOn);
    }
}

// The knob slides between the fixed ends of its direction, whatever it showed before.
Sequence AidsSettingsRows::ToggleAnim(Ref<UiSlider> slider, bool isOn) {
    const float from = isOn ? 0.0f : 1.0f;
    const float to = isOn ? 1.0f : 0.0f;
    const AnimationCurve curve =
        _animationController ? _animationController->EaseOut() : AnimationCurve::EaseOut();
    float elapsed = 0;
    while (true) {
        elapsed += Time().unscaledDeltaTime;
        const float c = std::clamp(
            curve.Evaluate(std::clamp(elapsed / TOGGLE_DURATION, 0.0f, 1.0f)), 0.0f, 1.0f);
        if (slider) {
            slider->SetValueWithoutNotify(from + (to - from) * c);
        }
        co_await NextFrame{};
        if (elapsed >= TOGGLE_DURATION) {
            break;
        }
    }
    if (slider) {
        slider->SetValueWithoutNotify(to);
    }
}
