// The on/off switch of the settings dialog's rows (the sound row and the aids rows): how its knob
// slides and where a row puts its label and switch by reading direction. Free functions; the
// component that owns a row hosts the knob's sequence and keeps its handle.
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Clock.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

class RectTransform;
class UiSlider;
class UiText;

namespace ToggleSwitch {

// The knob slides in this many seconds.
inline constexpr float DURATION = 0.2f;

// Slides `slider` from 0 to 1 when switching on, from 1 to 0 when switching off (fixed ends,
// whatever it showed) over DURATION of `clock`'s unscaled time, sampling `curve`. The first
// step moves at once. `clock` is the scene's and outlives the sequence.
Sequence ToggleAnim(const Clock* clock, Ref<UiSlider> slider, bool isOn, AnimationCurve curve);

// Puts a row's label at its reading side and the switch `inset` from the other edge; in a
// right-to-left language the switch is mirrored, so its on side is on the left.
void PlaceRow(UiText* label, RectTransform* toggle, bool ltr, float inset);

}  // namespace ToggleSwitch
