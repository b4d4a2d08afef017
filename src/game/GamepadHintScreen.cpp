/*
 * Lays out two rows of controller hints under one full-canvas holder. Build dresses both with the
 * same kit and hands back only the row rectangles. Row measures its hints with Width to size and
 * centre itself, then walks the list again to place the pills, so both passes must agree on each
 * pill's width.
 */
#include "game/GamepadHintScreen.h"

#include <utility>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"

namespace {

constexpr float GAP = 10;
constexpr float DISC = 48;
constexpr float ICON = 40;
constexpr float PAD = 10;
constexpr Color PILL{0.16f, 0.12f, 0.10f, 0.78f};

// One hint: the button's name ("A", "LB RB") then the icon of what it does.
struct Hint {
    std::string button;
    std::string icon;
};

// A name longer than one character gets a disc 2.1 times as wide: "A" gives 10 + 48 + 10 + 40 + 10
// = 118, "LB RB" gives 170.8.
float Width(const Hint& h) {
    const float disc = h.button.size() > 1 ? DISC * 2.1f : DISC;
    return PAD + disc + PAD + ICON + PAD;
}

// A row centred across the screen, `edge` canvas units below its top (`top`) or above its
// bottom.
RectTransform* Row(const UiKit& kit, RectTransform* holder, const std::string& name,
                   const std::vector<Hint>& hints, bool top, float edge) {
    // Starts one gap short because the loop adds a gap after every pill, the last included. Two
    // single-letter hints give -10 + 128 + 128 = 246. An empty list would leave a width of -10.
    float total = -GAP;
    for (const Hint& h : hints) {
        total += Width(h) + GAP;
    }
    // Anchor and pivot share this height, so `edge` runs from the screen's edge to the row's
    // nearest side; it is negated at the top because y grows upwards.
    const float y = top ? 1.0f : 0.0f;
    RectTransform* row =
        kit.Place(holder, name, {0.5f, y}, {0.5f, y}, {0.5f, y}, {0, top ? -edge : edge},
                  {total, GamepadHintScreen::ROW_HEIGHT}, false);
    // Left edge of the next pill; the board's run 0, 128, 256, 384, 564.8, 745.6.
    float x = 0;
    for (const Hint& h : hints) {
        const float w = Width(h);
        // Placed without the kit's mirroring: the row reads the same way in every language,
        // as the controller's buttons do.
        RectTransform* pill = RectTransform::Create(&row->Object(), "Hint" + h.button);
        pill->SetAnchors({0, 0.5f}, {0, 0.5f});
        pill->SetPivot({0, 0.5f});
        pill->SetAnchoredPosition({x, 0});
        pill->SetSizeDelta({w, GamepadHintScreen::ROW_HEIGHT});
        kit.Image(pill, PILL, kit.Rounded(), 1.0f);
        // Must match the disc in Width, or the icon's right padding no longer comes out as PAD.
        const float disc = h.button.size() > 1 ? DISC * 2.1f : DISC;
        RectTransform* badge = RectTransform::Create(&pill->Object(), "Button");
        badge->SetAnchors({0, 0.5f}, {0, 0.5f});
        badge->SetPivot({0, 0.5f});
        badge->SetAnchoredPosition({PAD, 0});
        badge->SetSizeDelta({disc, DISC});
        kit.Image(badge, UiKit::PANEL, kit.Rounded(), 0.9f);
        UiText* label = kit.Text(kit.Fill(badge, "Label"), h.button, DISC * 0.55f, UiKit::INK,
                                 TextAlign::Center, "en", true);
        label->SetBestFit(DISC * 0.3f);
        RectTransform* icon = RectTransform::Create(&pill->Object(), "Icon");
        icon->SetAnchors({0, 0.5f}, {0, 0.5f});
        icon->SetPivot({0, 0.5f});
        icon->SetAnchoredPosition({PAD + disc + PAD, 0});
        icon->SetSizeDelta({ICON, ICON});
        kit.Image(icon, UiKit::WHITE, kit.Icon(h.icon));
        x += w + GAP;
    }
    return row;
}

}  // namespace

GamepadHintScreen::Parts GamepadHintScreen::Build(Canvas& canvas, SpriteAtlas& atlas,
                                                  const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "GamepadHints");
    holder->StretchToParent();
    Parts parts;
    parts.boardRow = Row(kit, holder, "BoardHints",
                         {{"A", "pen"},
                          {"X", "find"},
                          {"Y", "hand"},
                          {"LB RB", "circle"},
                          {"LT RT", "zoom_in"},
                          {"B", "back"}},
                         true, BOARD_TOP);
    parts.menuRow =
        Row(kit, holder, "MenuHints", {{"A", "next"}, {"B", "back"}}, false, MENU_BOTTOM);
    return parts;
}
