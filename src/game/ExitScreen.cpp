/*
 * Builds the exit dialog from the back to the front: the tinted root with its own button, the
 * card, the badge, the question and the two answer pills. It attaches no actions; the returned
 * parts give the caller the buttons to wire, the texts to register and the rects to mirror. The
 * whole tree hangs on the root, so switching that one object shows or hides the dialog.
 */
#include "game/ExitScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/Texts.h"

namespace {

constexpr Vec2 PILL{300, 120};
constexpr float PILL_GAP = 40;
constexpr float BADGE = 120;  // the round exit mark over the question

}  // namespace

ExitScreen::Parts ExitScreen::Build(Canvas& canvas, SpriteAtlas& atlas,
                                    const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    RectTransform* root = RectTransform::Create(&canvas.Object(), "ExitPanel");
    root->StretchToParent();
    parts.exitPanel = root->Object().AddComponent<CanvasGroup>();
    kit.Image(root, DialogLook::TINT, nullptr, 0, true);
    parts.tint = root->Object().AddComponent<UiButton>();

    RectTransform* card = DialogLook::MakeCard(kit, root, {CARD_WIDTH, CARD_HEIGHT});
    parts.tExitPanel = card;
    // The badge's centre is 100 below the card's top, so it covers 40 to 160 and the question
    // starts right where it ends.
    RectTransform* badge =
        kit.Place(card, "Badge", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {BADGE, BADGE});
    kit.Image(badge, UiKit::ROSE_PALE, kit.Icon("circle"));
    kit.Image(kit.Place(badge, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}),
              UiKit::ROSE, kit.Icon("exit"));
    // The question and, under it, that nothing is lost (one text: two lines in every table).
    UiText* question =
        kit.Text(kit.Place(card, "Question", {0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {-80, 170}),
                 "Leave the game?\nYour stitches are saved.", DialogLook::TITLE_SIZE * 0.8f,
                 UiKit::INK, TextAlign::Center, "en", true);
    question->SetWrap(true);
    question->SetBestFit(DialogLook::TITLE_SIZE * 0.4f);
    parts.texts.emplace_back(question, std::string(Texts::EXIT_QUESTION));

    // Measured from the card's bottom to the pills' centres: 60 + 50 = 110, so they cover 50 to
    // 170. On a card 560 high their tops are 390 below its top, 60 clear of the question, which
    // ends at 330.
    const float y = PILL.y * 0.5f + 50;
    // Each pill's centre is 170 from the card's middle, (300 + 40) / 2, which leaves the gap of 40
    // between them.
    RectTransform* no = kit.Place(card, "No", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                  {-(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    RectTransform* yes = kit.Place(card, "Yes", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                   {(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    parts.mirrored = {no, yes};
    UiText* noText = nullptr;
    UiText* yesText = nullptr;
    const UiKit::Button stay = DialogLook::Pill(kit, no, "back", "Stay", UiKit::INK, &noText);
    parts.no = stay.button;
    // Stays null when the pill was made without an icon, so check it before mirroring.
    parts.noIcon = stay.icon ? stay.icon->Rect() : nullptr;
    parts.yes = DialogLook::Pill(kit, yes, "exit", "Leave", UiKit::ROSE, &yesText).button;
    // The two answers read at one size.
    const auto answers = UiTextGroup::Make(DialogLook::READABLE_BODY);
    // Each caption may shrink to 21 by itself, but the group draws both at the smaller of their
    // sizes and wraps them to two lines if one line would need less than about 30.
    for (UiText* t : {noText, yesText}) {
        if (t) {
            t->SetBestFit(DialogLook::BODY_SIZE * 0.5f);
            answers->Add(t);
        }
    }
    parts.texts.emplace_back(noText, std::string(Texts::DIALOG_NO));
    parts.texts.emplace_back(yesText, std::string(Texts::DIALOG_YES));

    // Switched off last, once the tree is complete, so the dialog starts hidden.
    root->Object().SetActive(false);  // shown by the screen state machine
    return parts;
}
