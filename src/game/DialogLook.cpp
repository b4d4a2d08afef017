/*
 * Assembles the shared dialog parts from a UiKit's primitives. A screen first gets a kit from Kit,
 * then passes it to the other builders together with the rectangle to fill. Round only fills in a
 * look, which Pill starts from and alters. The builders keep no state.
 */
#include "game/DialogLook.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/WidthLimit.h"

namespace DialogLook {

UiKit Kit(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath) {
    const float scale = canvas.ScaleFactor();
    // The sizes are in canvas units and are multiplied into pixels: at a scale of 1.5 a 64 icon is
    // made 96 wide. The scale is read once, here.
    UiKit kit(atlas, assetsPath + "/ui/icons", UiKit::Sizes{ICON * scale, 64 * scale, 32 * scale});
    kit.Build();
    return kit;
}

RectTransform* MakeCard(const UiKit& kit, RectTransform* parent, Vec2 size) {
    RectTransform* card =
        kit.Place(parent, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    kit.Card(card, UiKit::PANEL, CARD_CORNERS, CARD_LIFT);
    kit.Image(card, {1, 1, 1, 0}, nullptr, 0, true);
    card->Object().AddComponent<UiPointerAbsorber>();
    card->Object().AddComponent<WidthLimit>(size.x, CARD_MARGIN);
    return card;
}

UiKit::ButtonLook Round(Color face, float iconSize) {
    UiKit::ButtonLook look;
    look.face = face;
    look.icon = UiKit::WHITE;
    look.iconSize = iconSize;
    look.cornerScale = BUTTON_CORNERS;
    look.lift = LIFT;
    return look;
}

UiKit::Button Pill(const UiKit& kit, RectTransform* r, const std::string& icon,
                   const std::string& label, Color face, UiText** text) {
    UiKit::ButtonLook look = Round(face);
    look.cornerScale = 2.4f;
    UiKit::Button b = kit.IconButton(r, "", look);
    // Taken as the pill's height, so `r` needs a fixed height and not one stretched from its
    // parent. For a 300 by 120 pill the icon is 60 and the content 228 wide; the label starts 76
    // into it (60 and a gap of 16) and gets the remaining 152.
    const float side = r->SizeDelta().y;
    const float iconSize = side * 0.5f;
    // Inset at the ends only: the label keeps the pill's whole height.
    RectTransform* content =
        kit.Place(r, "Content", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-side * 0.6f, 0});
    b.icon = kit.Image(
        kit.Place(content, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {iconSize, iconSize}),
        UiKit::WHITE, kit.Icon(icon));
    UiText* t = kit.Text(kit.Place(content, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f},
                                   {iconSize * 0.5f + 8, 0}, {-iconSize - 16, 0}),
                         label, BODY_SIZE, UiKit::WHITE, TextAlign::Center, "en", true);
    if (text) {
        *text = t;
    }
    return b;
}

Switch MakeSwitch(const UiKit& kit, RectTransform* row, Vec2 size, float knob) {
    RectTransform* toggle = kit.Place(row, "Switch", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                      {-size.x * 0.5f, 0}, size);
    kit.Image(kit.Fill(toggle, "Track"), SWITCH_TRACK_OFF, kit.Rounded(), 2.0f);
    // Makes the handle area as high as the knob and takes one track height off its width, so the
    // knob's centre stops where the round ends begin. With a 120 by 64 track and a knob of 48 the
    // inset is 8, the centre travels 56, and the knob stays 8 from either end.
    const float inset = (size.y - knob) * 0.5f;
    RectTransform* area = kit.Place(toggle, "HandleArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                    {-size.y, -2 * inset});
    // One knob wider than the area, so the fill reaches the knob's outer edge and not just its
    // centre.
    RectTransform* fill = kit.Place(area, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {knob, 0});
    kit.Image(fill, UiKit::SAGE, kit.Rounded(), 1.6f);
    RectTransform* handle =
        kit.Place(area, "Knob", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {knob, knob});
    kit.Image(handle, UiKit::WHITE, kit.Icon("circle"));
    UiSlider* slider = toggle->Object().AddComponent<UiSlider>();
    slider->SetInteractable(false);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValueWithoutNotify(0);
    return {toggle, slider};
}

}  // namespace DialogLook
