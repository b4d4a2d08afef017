/*
 * Keeps three switch knobs in step with the aids controller, which holds the real values; the
 * component stores only the wiring and the running slides. OnClickSettings copies the controller's
 * values to the knobs at activation, on the first frame and at each CLICK_SETTINGS. A tap goes
 * through Switch, which starts the slide, raises the toggle event and then hands the new value to
 * the controller. Wire has to run before activation, since the button listeners are added to the
 * wired rows.
 */
#include "aids/AidsSettingsRows.h"

#include "aids/AidsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "uikit/AnimationController.h"
#include "uikit/ToggleSwitch.h"

void AidsSettingsRows::Wire(const Wiring& wiring) {
    _w = wiring;
}

void AidsSettingsRows::OnActivated() {
    EventManager::AddListener(Events::CLICK_SETTINGS,
                              Callback::Of<&AidsSettingsRows::OnClickSettings>(this));
    if (UiButton* b = _w.rows[HIGHLIGHT].button) {
        b->onClick.Add<&AidsSettingsRows::OnClickHighlight>(this);
    }
    if (UiButton* b = _w.rows[SYMBOLS].button) {
        b->onClick.Add<&AidsSettingsRows::OnClickSymbols>(this);
    }
    if (UiButton* b = _w.rows[FILL].button) {
        b->onClick.Add<&AidsSettingsRows::OnClickFill>(this);
    }
    // The switches show the settings read at start-up.
    OnClickSettings();
}

void AidsSettingsRows::OnDeactivated() {
    EventManager::RemoveListener(Events::CLICK_SETTINGS,
                                 Callback::Of<&AidsSettingsRows::OnClickSettings>(this));
    if (UiButton* b = _w.rows[HIGHLIGHT].button) {
        b->onClick.Remove<&AidsSettingsRows::OnClickHighlight>(this);
    }
    if (UiButton* b = _w.rows[SYMBOLS].button) {
        b->onClick.Remove<&AidsSettingsRows::OnClickSymbols>(this);
    }
    if (UiButton* b = _w.rows[FILL].button) {
        b->onClick.Remove<&AidsSettingsRows::OnClickFill>(this);
    }
}

// The reading direction is applied here once, and left-to-right is assumed without a localization
// controller.
void AidsSettingsRows::OnFirstFrame() {
    OnClickSettings();  // the aids settings are read by now
    const bool ltr = !_w.localizationController || _w.localizationController->IsLTR();
    for (const RowParts& row : _w.rows) {
        ToggleSwitch::PlaceRow(row.text, row.tToggle, ltr, TOGGLE_INSET);
    }
}

// Without a controller the answer comes from a default-built AidsSettings: highlight on, symbols
// off, fill on. A row that is neither HIGHLIGHT nor FILL is answered as SYMBOLS.
bool AidsSettingsRows::IsOn(Row row) const {
    const AidsController* aids = _w.aidsController;
    const AidsSettings defaults;
    if (row == HIGHLIGHT) {
        return aids ? aids->Highlight() : defaults.highlight;
    }
    if (row == FILL) {
        return aids ? aids->FillTool() : defaults.fill;
    }
    return aids ? aids->Symbols() : defaults.symbols;
}

void AidsSettingsRows::OnClickSettings() {
    for (size_t i = 0; i < ROW_COUNT; ++i) {
        // A slide still running would go on moving the knob after the value is set, so it is
        // stopped first.
        StopSequence(_anims[i]);
        if (UiSlider* slider = _w.rows[i].toggle) {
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

void AidsSettingsRows::OnClickFill() {
    Switch(FILL);
}

void AidsSettingsRows::Switch(Row row) {
    AidsController* aids = _w.aidsController;
    if (aids == nullptr) {
        Log::Warning("The aids switches have no settings to change");
        return;
    }
    // The new state comes from the controller, not from the knob, which may be halfway through a
    // slide. A second tap during the slide from 0 to 1 therefore reads on and turns the switch
    // off.
    const bool nowOn = !IsOn(row);
    UiSlider* toggle = _w.rows[row].toggle;
    StopSequence(_anims[row]);
    // The slide is started only while the object is active in the hierarchy; otherwise the knob
    // jumps straight to its end value.
    if (Object().ActiveInHierarchy()) {
        _anims[row] = StartSequence(ToggleSwitch::ToggleAnim(&Time(), toggle, nowOn,
                                                             _w.animationController
                                                                 ? _w.animationController->EaseOut()
                                                                 : AnimationCurve::EaseOut()));
    } else if (UiSlider* slider = toggle) {
        slider->SetValueWithoutNotify(nowOn ? 1.0f : 0.0f);
    }
    EventManager::TriggerEvent(nowOn ? Events::TOGGLE_ON : Events::TOGGLE_OFF);
    // Raises "AIDS_CHANGED": the board and the palette follow at once.
    if (row == HIGHLIGHT) {
        aids->SetHighlight(nowOn);
    } else if (row == FILL) {
        aids->SetFillTool(nowOn);
    } else {
        aids->SetSymbols(nowOn);
    }
}
