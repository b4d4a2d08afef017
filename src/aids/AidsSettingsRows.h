// The player aids' rows of the settings dialog: the highlight switch, the symbol-mode switch and
// the fill tool's, under the sound row and built like it (the label at the reading side, the switch
// at the other, mirrored in a right-to-left language; the whole row is the switch's target). A tap
// slides the knob, plays the switch click and changes the switch through the aids controller,
// which writes the aids settings file and tells the board and the palette at once. Opening the
// dialog shows the current switches without animation. The component sits on the settings
// dialog's holder, which is never switched off; the scene owns it.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "uikit/ToggleSwitch.h"

class AidsController;
class AnimationController;
class LocalizationController;
class RectTransform;
class UiButton;
class UiSlider;
class UiText;

class AidsSettingsRows : public Component {
public:
    enum Row : size_t { HIGHLIGHT = 0, SYMBOLS = 1, FILL = 2, ROW_COUNT = 3 };

    // One row's parts.
    struct RowParts {
        UiButton* button = nullptr;        // the whole row
        UiSlider* toggle = nullptr;        // the knob: 0 off, 1 on; moved only by this component
        RectTransform* tToggle = nullptr;  // the switch, placed by reading direction
        UiText* text = nullptr;            // the label
    };
    struct Wiring {
        AidsController* aidsController = nullptr;
        AnimationController* animationController = nullptr;        // the ease-out curve
        LocalizationController* localizationController = nullptr;  // reading direction
        std::array<RowParts, ROW_COUNT> rows{};
    };

    // The knob slides in this many seconds; the switch's centre sits this far from the row's edge.
    static constexpr float TOGGLE_DURATION = ToggleSwitch::DURATION;
    static constexpr float TOGGLE_INSET = 75;

    // Called by the scene builder before start-up.
    void Wire(const Wiring& wiring);

    UiButton* Button(Row row) const { return _w.rows[row].button; }
    UiSlider* Toggle(Row row) const { return _w.rows[row].toggle; }
    RectTransform* ToggleRect(Row row) const { return _w.rows[row].tToggle; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFirstFrame() override;

private:
    void OnClickSettings();
    void OnClickHighlight();
    void OnClickSymbols();
    void OnClickFill();
    void Switch(Row row);
    bool IsOn(Row row) const;

    Wiring _w;
    std::array<SequenceHandle, ROW_COUNT> _anims;  // each row's knob sliding
};
