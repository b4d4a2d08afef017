// The look the menu's dialogs and the tutorial share with the game screen's clear dialog: the
// tint behind a dialog, the cream card on its soft shadow (which takes the taps that miss the
// card's buttons, so they never reach the tint), the round and pill buttons and the text sizes.
// Builders of those screens make their kit here.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vec.h"
#include "game/UiKit.h"

class Canvas;
class RectTransform;
class SpriteAtlas;
class UiSlider;
class UiText;

namespace DialogLook {

inline constexpr Color TINT{0.16f, 0.12f, 0.10f, 0.5f};
inline constexpr float CARD_CORNERS = 2.2f;
inline constexpr float CARD_LIFT = 12;
inline constexpr float CARD_MARGIN = 40;  // from the screen's edges on a narrow phone
inline constexpr float ROW_CORNERS = 1.6f;
inline constexpr float BUTTON_CORNERS = 1.45f;
inline constexpr float LIFT = 6;
inline constexpr float TITLE_SIZE = 60;
inline constexpr float ROW_TEXT = 46;
inline constexpr float BODY_SIZE = 42;
// The smallest size a group of buttons or rows takes on one line; below it they wrap to two.
inline constexpr float READABLE_BODY = BODY_SIZE * 0.72f;
inline constexpr float READABLE_ROW = ROW_TEXT * 0.72f;
inline constexpr float NOTE_SIZE = 34;
inline constexpr float ROW_ICON = 64;
inline constexpr float ICON = 64;
inline constexpr Color SWITCH_TRACK_OFF{0.80f, 0.76f, 0.71f, 1};

// A kit with the interface's icons resampled for the canvas's current scale (built).
UiKit Kit(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
// A card of `size` centred in `parent`, no wider than the parent less the margins.
RectTransform* MakeCard(const UiKit& kit, RectTransform* parent, Vec2 size);
// The look of the round icon buttons of every screen: a white icon on `face`.
UiKit::ButtonLook Round(Color face, float iconSize = ICON);
// A pill button: `icon` then `label` in white on `face`; returns the button.
UiKit::Button Pill(const UiKit& kit, RectTransform* r, const std::string& icon,
                   const std::string& label, Color face, UiText** text = nullptr);

// An on/off switch of `size` at the right end of `row`, its round knob `knob` across: the knob
// travels between the track's round ends and the green fill follows it from the left, hidden
// under it when off. The slider is moved by its owner only (the row takes the taps); it starts off.
struct Switch {
    RectTransform* rect = nullptr;
    UiSlider* slider = nullptr;
};
Switch MakeSwitch(const UiKit& kit, RectTransform* row, Vec2 size, float knob);

}  // namespace DialogLook
