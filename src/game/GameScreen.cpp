#include "game/GameScreen.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiText.h"
#include "game/DialogLook.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "uikit/MyButton.h"

namespace {

constexpr float LIFT = 6;                // buttons over their shadows
constexpr float STRIP_GAP = 20;          // between the palette strip and the buttons above it

// The progress bar: the track reaches this far around the fill, both rounded almost to pills.
constexpr float TRACK_PAD = 9;
constexpr float TRACK_CORNERS = 1.6f;
constexpr float FILL_CORNERS = 1.15f;
constexpr float STAR_OUTLINE = 7;  // the star's dark rim, so it reads on the cloth

// The clear dialog's card.
constexpr Vec2 CARD{760, 460};
constexpr float CARD_CORNERS = 2.2f;
constexpr float CARD_LIFT = 12;
constexpr float DIALOG_BUTTON = 120;
constexpr float CARD_OFFSET = -420;  // from the screen's middle, downwards

// A button's square, centred at `position` from `anchor`.
RectTransform* Square(const UiKit& kit, RectTransform* parent, const std::string& name, Vec2 anchor,
                      Vec2 position, float side = GameScreen::BUTTON) {
    return kit.Place(parent, name, anchor, anchor, {0.5f, 0.5f}, position, {side, side});
}

}  // namespace

GameScreen::Parts GameScreen::Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                                    const std::string& assetsPath) {
    (void)scene;
    BoardBuilder::PaletteLook paletteLook;
    BoardBuilder::ProgressLook progressLook;
    const float starSide = progressLook.size.y * 1.3f;  // as the progress bar sizes its star

    // The icons are resampled for the canvas's scale at start, so they are drawn about one to
    // one on this screen; a later resize draws them a little larger or smaller.
    const float scale = canvas.ScaleFactor();
    UiKit kit(atlas, assetsPath + "/ui/icons",
              UiKit::Sizes{ICON * scale, paletteLook.circleSize * scale,
                           paletteLook.circleSize * 0.5f * scale});
    kit.AddIcon("star", starSide * scale, "star_large");
    kit.AddIcon("star", (starSide - 2 * STAR_OUTLINE) * scale, "star_face");
    kit.Build();

    Parts parts;
    GamePanel::Wiring& w = parts.panelWiring;
    // The holder carries the panel's component and is never switched off; the panel's root
    // under it is what the screen state machine shows and hides.
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "GamePanelHolder");
    holder->StretchToParent();
    RectTransform* panel = RectTransform::Create(&holder->Object(), "GamePanel");
    panel->StretchToParent();
    w.tPanel = panel;
    w.canvasGroup = panel->Object().AddComponent<CanvasGroup>();

    // The palette strip along the bottom: a cream band under a fine rule, rounded swatches.
    paletteLook.swatch = kit.Rounded();
    paletteLook.circle = kit.Icon("circle");
    paletteLook.stripColor = {UiKit::PANEL.r, UiKit::PANEL.g, UiKit::PANEL.b, 0.97f};
    paletteLook.stripHeight = STRIP;
    parts.palette = BoardBuilder::MakeColorsPanel(panel, paletteLook);
    w.colorsPanel = parts.palette.colorsPanel;
    w.contentColorsPanel = &parts.palette.strip->Object();
    kit.Image(kit.Place(parts.palette.strip, "Rule", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}),
              {UiKit::SHADOW.r, UiKit::SHADOW.g, UiKit::SHADOW.b, 0.3f});

    // The progress bar in the top bar. Its own images draw nothing: a rounded dark track and a
    // rounded fill that follows the bar's filled image are drawn in their place, under the star
    // and the percentage.
    progressLook.star = kit.Icon("star_large");
    progressLook.backgroundColor = {0, 0, 0, 0};
    progressLook.fillColor = {1, 1, 1, 0};
    parts.progress = BoardBuilder::MakeProgressBar(panel, progressLook);
    w.progressBar = &parts.progress.rect->Object();
    w.tProgressBar = parts.progress.rect;
    if (UiImage* fill = parts.progress.wiring.progressFill; fill && fill->Rect()) {
        kit.Card(kit.Fill(fill->Rect(), "Track", -TRACK_PAD), FACE_DARK, TRACK_CORNERS, LIFT);
        kit.RoundedFillOn(kit.Fill(fill->Rect(), "Thread"), fill, FACE, FILL_CORNERS);
    }
    if (RectTransform* star = parts.progress.wiring.imageStar) {
        if (auto* rim = star->Object().GetComponent<UiImage>()) {
            rim->SetColor(FACE_DARK);
        }
        kit.Image(kit.Fill(star, "Face", STAR_OUTLINE), UiKit::MUSTARD, kit.Icon("star_face"));
    }

    // Top bar: the positions are set by reading direction at the panel's first frame.
    RectTransform* menu = Square(kit, panel, "ButtonMenu", {1, 1}, {-EDGE, -EDGE});
    RectTransform* clear = Square(kit, panel, "ButtonClear", {1, 1}, {-EDGE - STEP, -EDGE});
    w.buttonMenu = kit.IconButton(menu, "menu", DialogLook::Round(FACE)).button;
    w.buttonClear = kit.IconButton(clear, "clear", DialogLook::Round(FACE)).button;
    w.tButtonMenu = menu;
    w.tButtonClear = clear;

    // Tools on the right and zoom buttons on the left, just above the palette strip, in the
    // same columns as the corner buttons.
    const float lower = STRIP + STRIP_GAP + BUTTON * 0.5f;
    const float upper = lower + STEP;
    RectTransform* pen = Square(kit, panel, "ButtonPen", {1, 0}, {-EDGE, upper});
    RectTransform* hand = Square(kit, panel, "ButtonHand", {1, 0}, {-EDGE, lower});
    UiKit::Button penButton = kit.IconButton(pen, "pen", DialogLook::Round(FACE_DARK));
    UiKit::Button handButton = kit.IconButton(hand, "hand", DialogLook::Round(FACE_DARK));
    w.buttonPen = penButton.button;
    w.buttonHand = handButton.button;
    w.buttonPenImage = penButton.icon;
    w.buttonHandImage = handButton.icon;
    // The fill tool beside the hand, nearest the palette it fills from.
    RectTransform* fill = Square(kit, panel, "ButtonFill", {1, 0}, {-EDGE - STEP, lower});
    UiKit::Button fillButton = kit.IconButton(fill, "fill", DialogLook::Round(FACE_DARK));
    w.buttonFill = fillButton.button;
    w.buttonFillImage = fillButton.icon;
    RectTransform* plus = Square(kit, panel, "ButtonPlus", {0, 0}, {EDGE, upper});
    RectTransform* minus = Square(kit, panel, "ButtonMinus", {0, 0}, {EDGE, lower});
    w.buttonPlusImage = kit.ButtonFace(plus, "zoom_in", DialogLook::Round(FACE)).icon;
    w.buttonMinusImage = kit.ButtonFace(minus, "zoom_out", DialogLook::Round(FACE)).icon;
    w.buttonPlus = plus->Object().AddComponent<ButtonPlus>();
    w.buttonMinus = minus->Object().AddComponent<ButtonMinus>();

    // The play aids, a row further up in the same columns.
    auto aid = [&](const char* name, const char* icon, Vec2 anchor, Vec2 position, Color face) {
        RectTransform* r = Square(kit, panel, name, anchor, position);
        UiKit::Button b = kit.IconButton(r, icon, DialogLook::Round(face));
        return PlayAidsButtons::Button{b.button, b.icon, r};
    };
    parts.find = aid("ButtonFind", "find", {0, 0}, {EDGE, upper + STEP}, FACE);
    parts.undo = aid("ButtonUndo", "undo", {1, 0}, {-EDGE, upper + STEP}, FACE_DARK);
    parts.redo = aid("ButtonRedo", "redo", {1, 0}, {-EDGE, upper + 2 * STEP}, FACE_DARK);

    // The clear dialog: a tint that declines when tapped, and a card with yes and no.
    RectTransform* dialog = RectTransform::Create(&panel->Object(), "ClearPanel");
    dialog->StretchToParent();
    w.panelClear = &dialog->Object();
    w.canvasGroupClear = dialog->Object().AddComponent<CanvasGroup>();
    kit.Image(dialog, TINT, nullptr, 0, true);
    w.buttonClearTint = dialog->Object().AddComponent<UiButton>();
    // The card sits below the middle, so the finished picture (framed in the middle of the
    // view) stays in sight above it while the player decides.
    RectTransform* card =
        kit.Place(dialog, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, CARD_OFFSET}, CARD);
    kit.Card(card, DIALOG, CARD_CORNERS, CARD_LIFT);
    // The card takes the taps that miss its buttons (its body, the question), so they never
    // reach the tint, whose click declines.
    kit.Image(card, {1, 1, 1, 0}, nullptr, 0, true);
    card->Object().AddComponent<UiPointerAbsorber>();
    w.tPanelClear = card;
    RectTransform* question = kit.Place(card, "Question", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                        {0, -130}, {CARD.x - 100, 150});
    // The words come from the localization at its creation.
    UiText* text = kit.Text(question, "", 40, UiKit::INK, TextAlign::Center);
    text->SetWrap(true);
    parts.clearQuestion = text;
    RectTransform* yes = Square(kit, card, "Yes", {0.5f, 0}, {-STEP, DIALOG_BUTTON}, DIALOG_BUTTON);
    RectTransform* no = Square(kit, card, "No", {0.5f, 0}, {STEP, DIALOG_BUTTON}, DIALOG_BUTTON);
    parts.mirrored = {yes, no};
    w.buttonClearYes = kit.IconButton(yes, "clear", DialogLook::Round(FACE)).button;
    UiKit::Button noButton = kit.IconButton(no, "back", DialogLook::Round(FACE_DARK));
    w.buttonClearNo = noButton.button;
    parts.backIcon = noButton.icon ? noButton.icon->Rect() : nullptr;

    parts.gamePanel = holder->Object().AddComponent<GamePanel>();
    parts.holder = &holder->Object();
    return parts;
}
