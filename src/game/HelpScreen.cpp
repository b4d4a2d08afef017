#include "game/HelpScreen.h"

#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "game/WidthLimit.h"
#include "localization/LocalizationController.h"
#include "screens/HelpPanel.h"
#include "uikit/MyButton.h"

namespace {

constexpr float TOP = 36;         // from the safe area's top to the card
constexpr float TEXT_SIDE = 140;  // the texts keep clear of the arrows
constexpr float ROW_GAP = 28;     // between the card and the buttons under it
constexpr Vec2 SKIP{340, 100};  // room for "Пропустить" and "Überspringen"

// Builds one tutorial copy under `parent` with the look of `kit`.
HelpPanel* BuildCopy(const UiKit& kit, RectTransform* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    // Built switched off so the panel is wired before it becomes active and binds its buttons.
    RectTransform* root = RectTransform::Create(&parent->Object(), "HelpPanel", false);
    root->StretchToParent();
    HelpPanel::Wiring w;
    RectTransform* panel = kit.Fill(root, "Panel");
    w.tPanel = panel;

    RectTransform* card = kit.Place(panel, "Card", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -TOP},
                                    {HelpScreen::CARD_WIDTH, HelpScreen::CARD_HEIGHT});
    kit.Card(card, UiKit::PANEL, DialogLook::CARD_CORNERS, DialogLook::CARD_LIFT);
    kit.Image(card, {1, 1, 1, 0}, nullptr, 0, true);
    card->Object().AddComponent<UiPointerAbsorber>();
    card->Object().AddComponent<WidthLimit>(HelpScreen::CARD_WIDTH, DialogLook::CARD_MARGIN);

    RectTransform* texts =
        kit.Place(card, "Texts", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * TEXT_SIDE, -60});
    for (int i = 0; i < LocalizationController::TUTORIAL_PAGES; ++i) {
        RectTransform* r = kit.Fill(texts, "Page" + std::to_string(i));
        UiText* text = kit.Text(r, "", DialogLook::BODY_SIZE, UiKit::INK, TextAlign::Center);
        text->SetWrap(true);
        w.texts.push_back(text);
    }

    auto arrow = [&](const std::string& name, const std::string& icon, Vec2 pivot,
                     RectTransform*& rect, MyButton*& button, UiImage*& iconImage) {
        rect = kit.Place(card, name, {pivot.x, 0.5f}, {pivot.x, 0.5f}, pivot, {0, 0},
                         {HelpScreen::ARROW, HelpScreen::ARROW});
        UiKit::Button b = kit.IconButton(rect, icon, DialogLook::Round(UiKit::INK, 56));
        button = b.button;
        iconImage = b.icon;
    };
    arrow("Previous", "previous", {0, 0.5f}, w.tPreviousButton, w.previousButton,
          w.previousButtonIcon);
    arrow("Next", "next", {1, 0.5f}, w.tNextButton, w.nextButton, w.nextButtonIcon);

    // Under the card: the sound button at the start, the skip button at the end.
    RectTransform* row = kit.Place(panel, "Buttons", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                   {0, -TOP - HelpScreen::CARD_HEIGHT - ROW_GAP},
                                   {HelpScreen::CARD_WIDTH, HelpScreen::BUTTON});
    row->Object().AddComponent<WidthLimit>(HelpScreen::CARD_WIDTH, DialogLook::CARD_MARGIN);
    RectTransform* sound = kit.Place(row, "Sound", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                                     {HelpScreen::BUTTON, HelpScreen::BUTTON});
    UiKit::Button soundButton = kit.IconButton(sound, "sound_on", DialogLook::Round(UiKit::INK));
    w.soundButton = soundButton.button;
    w.soundButtonIcon = soundButton.icon;
    w.spriteSoundOn = kit.Icon("sound_on");
    w.spriteSoundOff = kit.Icon("sound_off");
    RectTransform* skip = kit.Place(row, "Skip", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, SKIP);
    UiText* skipText = nullptr;
    const UiKit::Button skipPill = DialogLook::Pill(kit, skip, "skip", "Skip", UiKit::ROSE, &skipText);
    w.skipButton = skipPill.button;
    w.skipIcon = skipPill.icon ? skipPill.icon->Rect() : nullptr;
    if (skipText) {
        skipText->SetBestFit(DialogLook::BODY_SIZE * 0.5f);  // "Пропустить" is long
        // Below a readable size it takes two lines rather than shrinking further.
        UiTextGroup::Make(DialogLook::READABLE_BODY)->Add(skipText);
    }
    w.skipText = skipText;

    HelpPanel* help = root->Object().AddComponent<HelpPanel>();
    help->Wire(w);
    root->Object().SetActive(true);
    return help;
}

}  // namespace

CanvasController::HelpPanelTemplate HelpScreen::Template(Canvas& canvas, SpriteAtlas& atlas,
                                                         const std::string& assetsPath) {
    // The kit stays with the template: every copy is dressed from the same sprites.
    auto kit = std::make_shared<UiKit>(DialogLook::Kit(canvas, atlas, assetsPath));
    return [kit](RectTransform* parent) { return BuildCopy(*kit, parent); };
}
