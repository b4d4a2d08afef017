#include "game/ExitScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"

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
    RectTransform* badge =
        kit.Place(card, "Badge", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {BADGE, BADGE});
    kit.Image(badge, UiKit::ROSE_PALE, kit.Icon("circle"));
    kit.Image(kit.Place(badge, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}),
              UiKit::ROSE, kit.Icon("exit"));
    kit.Text(kit.Place(card, "Question", {0, 1}, {1, 1}, {0.5f, 1}, {0, -190}, {-80, 90}),
             "Leave Stitchbook?", DialogLook::TITLE_SIZE * 0.9f, UiKit::INK, TextAlign::Center,
             "en", true);
    UiText* note = kit.Text(
        kit.Place(card, "Note", {0, 1}, {1, 1}, {0.5f, 1}, {0, -280}, {-100, 80}),
        "Your stitches are saved.", DialogLook::NOTE_SIZE, UiKit::MUTED, TextAlign::Center);
    note->SetWrap(true);

    const float y = PILL.y * 0.5f + 50;
    RectTransform* no = kit.Place(card, "No", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                  {-(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    RectTransform* yes = kit.Place(card, "Yes", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                   {(PILL.x + PILL_GAP) * 0.5f, y}, PILL);
    parts.no = DialogLook::Pill(kit, no, "back", "Stay", UiKit::INK).button;
    parts.yes = DialogLook::Pill(kit, yes, "exit", "Leave", UiKit::ROSE).button;

    root->Object().SetActive(false);  // shown by the screen state machine
    return parts;
}
