#include "game/GameScreen.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "screens/MyButton.h"

namespace {

constexpr float BUTTON = 110;  // every round button, in UI units
constexpr float ICON = 64;

RectTransform* Rect(RectTransform* parent, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    RectTransform* r = RectTransform::Create(&parent->Object(), name);
    r->SetAnchors(anchor, anchor);
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

UiImage* Image(RectTransform* r, Color color, SpritePtr sprite, bool hitTarget) {
    UiImage* image = r->Object().AddComponent<UiImage>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    image->SetHitTarget(hitTarget);
    return image;
}

// A round face that takes the pointer, with a white icon inside that does not.
struct RoundButton {
    RectTransform* rect;
    UiImage* icon;
};

RoundButton Round(RectTransform* parent, const std::string& name, Vec2 anchor, Vec2 position,
                  const SpriteAtlas& atlas, const std::string& icon, Color face) {
    RectTransform* r = Rect(parent, name, anchor, position, {BUTTON, BUTTON});
    Image(r, face, atlas.Find("circle"), true);
    RectTransform* i = Rect(r, "Icon", {0.5f, 0.5f}, {0, 0}, {ICON, ICON});
    return {r, Image(i, {1, 1, 1, 1}, atlas.Find(icon), false)};
}

MyButton* Animated(const RoundButton& b) {
    MyButton* button = b.rect->Object().AddComponent<MyButton>();
    return button;
}

}  // namespace

GameScreen::Parts GameScreen::Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                                    const std::string& assetsPath) {
    (void)scene;
    for (const auto& picture : Resources::LoadAll(assetsPath + "/ui/icons")) {
        atlas.Add(*picture);
    }
    atlas.Build();

    Parts parts;
    GamePanel::Wiring& w = parts.panelWiring;
    RectTransform* panel = RectTransform::Create(&canvas.Object(), "GamePanel");
    panel->StretchToParent();
    w.tPanel = panel;
    w.canvasGroup = panel->Object().AddComponent<CanvasGroup>();

    // The palette strip along the bottom, the progress bar in the top bar.
    BoardBuilder::PaletteLook paletteLook;
    paletteLook.swatch = atlas.Find("rounded_rect");
    paletteLook.circle = atlas.Find("circle");
    parts.palette = BoardBuilder::MakeColorsPanel(panel, paletteLook);
    w.colorsPanel = parts.palette.colorsPanel;
    w.contentColorsPanel = &parts.palette.strip->Object();
    BoardBuilder::ProgressLook progressLook;
    progressLook.star = atlas.Find("star");
    progressLook.background = atlas.Find("rounded_rect");
    progressLook.fill = atlas.Find("rounded_rect");
    parts.progress = BoardBuilder::MakeProgressBar(panel, progressLook);
    w.progressBar = &parts.progress.rect->Object();
    w.tProgressBar = parts.progress.rect;

    // Top bar: the positions are set by reading direction at the panel's first frame.
    RoundButton menu = Round(panel, "ButtonMenu", {1, 1}, {-64.5f, -64.5f}, atlas, "menu", FACE);
    RoundButton clear =
        Round(panel, "ButtonClear", {1, 1}, {-176.5f, -64.5f}, atlas, "clear", FACE);
    w.buttonMenu = Animated(menu);
    w.buttonClear = Animated(clear);
    w.tButtonMenu = menu.rect;
    w.tButtonClear = clear.rect;

    // Tools on the right and zoom buttons on the left, just above the palette strip.
    const float above = 200 + 90;
    RoundButton pen =
        Round(panel, "ButtonPen", {1, 0}, {-90, above + 130}, atlas, "pen", FACE_DARK);
    RoundButton hand = Round(panel, "ButtonHand", {1, 0}, {-90, above}, atlas, "hand", FACE_DARK);
    w.buttonPen = Animated(pen);
    w.buttonHand = Animated(hand);
    w.buttonPenImage = pen.icon;
    w.buttonHandImage = hand.icon;
    RoundButton plus =
        Round(panel, "ButtonPlus", {0, 0}, {90, above + 130}, atlas, "zoom_in", FACE);
    RoundButton minus = Round(panel, "ButtonMinus", {0, 0}, {90, above}, atlas, "zoom_out", FACE);
    w.buttonPlus = plus.rect->Object().AddComponent<ButtonPlus>();
    w.buttonMinus = minus.rect->Object().AddComponent<ButtonMinus>();
    w.buttonPlusImage = plus.icon;
    w.buttonMinusImage = minus.icon;

    // The clear dialog: a tint that declines when tapped, and a card with yes and no.
    RectTransform* dialog = RectTransform::Create(&panel->Object(), "ClearPanel");
    dialog->StretchToParent();
    w.panelClear = &dialog->Object();
    w.canvasGroupClear = dialog->Object().AddComponent<CanvasGroup>();
    Image(dialog, TINT, nullptr, true);
    w.buttonClearTint = dialog->Object().AddComponent<UiButton>();
    RectTransform* card = Rect(dialog, "Card", {0.5f, 0.5f}, {0, 0}, {720, 440});
    Image(card, DIALOG, atlas.Find("rounded_rect"), true);
    w.tPanelClear = card;
    RectTransform* question = Rect(card, "Question", {0.5f, 1}, {0, -120}, {640, 140});
    UiText* text = question->Object().AddComponent<UiText>();
    text->SetText("Clear every stitch and start this picture again?");
    text->SetFontSize(40);
    text->SetAlignment(TextAlign::Center, TextVerticalAlign::Middle);
    text->SetColor(FACE_DARK);
    text->SetHitTarget(false);
    RoundButton yes = Round(card, "Yes", {0.5f, 0}, {-110, 110}, atlas, "clear", FACE);
    RoundButton no = Round(card, "No", {0.5f, 0}, {110, 110}, atlas, "back", FACE_DARK);
    w.buttonClearYes = Animated(yes);
    w.buttonClearNo = Animated(no);

    parts.gamePanel = panel->Object().AddComponent<GamePanel>();
    return parts;
}
