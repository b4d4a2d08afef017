/*
 * Assembles the prompt in one pass as a tree of holder, full-size root and card, then switches the
 * root off so that it starts hidden. Along the way it collects pointers into that tree: the wiring
 * for the dialog's component, the parts to mirror, and the texts with their keys. Nothing here
 * answers a press; the caller has to wire the parts first.
 */
#include "game/ReviewScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/Texts.h"

namespace {

constexpr Vec2 PILL{340, 120};  // "Bukan sekarang", "Pas maintenant"
constexpr float PILL_GAP = 40;
constexpr float BADGE = 120;

}  // namespace

ReviewScreen::Parts ReviewScreen::Build(Canvas& canvas, SpriteAtlas& atlas,
                                        const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "ReviewHolder");
    holder->StretchToParent();
    parts.holder = &holder->Object();
    // The tint takes every tap that misses the card: the prompt is answered by its buttons.
    RectTransform* root = kit.Fill(holder, "ReviewDialog");
    kit.Image(root, DialogLook::TINT, nullptr, 0, true);
    root->Object().AddComponent<UiPointerAbsorber>();
    parts.wiring.dialog = root;

    RectTransform* card = DialogLook::MakeCard(kit, root, {CARD_WIDTH, CARD_HEIGHT});
    // Offsets run down from the card's top edge. The badge's centre is 100 below it, so it covers
    // 40 to 160; the title covers 175 to 265 and the message 270 to 400.
    RectTransform* badge =
        kit.Place(card, "Badge", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {BADGE, BADGE});
    kit.Image(badge, UiKit::ROSE_PALE, kit.Icon("circle"));
    kit.Image(kit.Place(badge, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}),
              UiKit::MUSTARD, kit.Icon("star"));
    UiText* title =
        kit.Text(kit.Place(card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -175}, {-80, 90}),
                 "Enjoying Stitchbook?", DialogLook::TITLE_SIZE * 0.8f, UiKit::INK,
                 TextAlign::Center, "en", true);
    title->SetBestFit(DialogLook::TITLE_SIZE * 0.4f);
    parts.texts.emplace_back(title, std::string(Texts::REVIEW_TITLE));
    UiText* message =
        kit.Text(kit.Place(card, "Message", {0, 1}, {1, 1}, {0.5f, 1}, {0, -270}, {-100, 130}),
                 "A short review helps other stitchers find the game.", DialogLook::BODY_SIZE,
                 UiKit::MUTED, TextAlign::Center);
    message->SetWrap(true);
    message->SetBestFit(DialogLook::NOTE_SIZE * 0.7f);
    parts.texts.emplace_back(message, std::string(Texts::REVIEW_MESSAGE));

    // Half the pill's height plus 50 puts the centres at 110, so the pills end 50 above the card's
    // bottom edge.
    const float y = PILL.y * 0.5f + 50;
    // The centres lie (340 + 40) / 2 = 190 to either side of the middle. The pills therefore cover
    // 20 to 360 on their sides, with the 40 gap between them and 50 left to the edge of the 820
    // card.
    RectTransform* later = kit.Place(card, "Later", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                     {-(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    RectTransform* rate = kit.Place(card, "Rate", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                    {(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    parts.mirrored = {later, rate};
    UiText* laterText = nullptr;
    UiText* rateText = nullptr;
    const UiKit::Button notNow =
        DialogLook::Pill(kit, later, "back", "Not now", UiKit::INK, &laterText);
    parts.wiring.later = notNow.button;
    // A button may come without an icon, and then there is no arrow to mirror.
    parts.laterIcon = notNow.icon ? notNow.icon->Rect() : nullptr;
    parts.wiring.rate = DialogLook::Pill(kit, rate, "star", "Rate", UiKit::ROSE, &rateText).button;
    // Both answers join one group so that a long translation of one does not leave the two at
    // different sizes.
    const auto answers = UiTextGroup::Make(DialogLook::READABLE_BODY);
    for (UiText* t : {laterText, rateText}) {
        if (t) {
            t->SetBestFit(DialogLook::BODY_SIZE * 0.5f);
            answers->Add(t);
        }
    }
    parts.texts.emplace_back(laterText, std::string(Texts::REVIEW_LATER));
    parts.texts.emplace_back(rateText, std::string(Texts::REVIEW_RATE));

    root->Object().SetActive(false);  // shown by ReviewDialog
    return parts;
}
