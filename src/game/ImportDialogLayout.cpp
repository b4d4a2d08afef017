/*
 * Builds the picture-import card as a tree of rects and hands the pieces back in a Parts record;
 * no click handler is attached here. The other functions keep no state and act on that record:
 * ApplyDirection flips what Build listed in mirrored, Show switches between settings, typed path
 * and refusal, and ShowSettings writes values into the rows. Build lays everything out left to
 * right, so ApplyDirection can only come after it. Show takes the direction as a parameter because
 * it places the cancel pill itself. NextCells just works out a number.
 */
#include "game/ImportDialogLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/CropFrame.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "studio/BackgroundRemover.h"
#include "studio/MyPicturesImporter.h"
#include "studio/OxsReader.h"
#include "studio/PictureFile.h"
#include "studio/PictureScaler.h"
#include "uikit/MyButton.h"

namespace {

constexpr float ROW_HEIGHT = 92;
constexpr float ROW_INSET = 20;
constexpr float STEP_BUTTON = 96;
constexpr Vec2 SWITCH{150, 76};
constexpr float KNOB = 62;
constexpr float ROWS_TOP = -690;  // the first row's centre, below the card's top
// Rows are 92 high and 104 apart, which leaves 12 between neighbours. The last row has index 7, so
// its centre is at -690 - 7 * 104 = -1418, and CARD_HEIGHT has to leave room for it above the
// message and the pills.
constexpr float ROW_STEP = 104;
constexpr float CARD_WIDTH = ImportDialog::CARD_WIDTH;
constexpr float CARD_HEIGHT = ImportDialog::CARD_HEIGHT;
constexpr float PREVIEW_SIDE = ImportDialog::PREVIEW_SIDE;

}  // namespace

ImportDialog::Parts ImportDialogLayout::Build(Canvas& canvas, SpriteAtlas& atlas,
                                              const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    ImportDialog::Parts parts;
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "Import");
    holder->StretchToParent();
    parts.holder = &holder->Object();
    RectTransform* root = kit.Fill(holder, "ImportPanel");
    // The dialog is the panel under the holder. It is what gets switched off at the end of Build,
    // while the holder itself stays active.
    parts.dialog = &root->Object();
    kit.Image(root, DialogLook::TINT, nullptr, 0, true);
    parts.tint = root->Object().AddComponent<UiButton>();
    RectTransform* card = DialogLook::MakeCard(kit, root, {CARD_WIDTH, CARD_HEIGHT});

    // With anchors at both sides the width is relative: -80 makes the title 80 narrower than the
    // card, 40 on either side. The other negative widths in Build read the same way.
    UiText* title = kit.Text(
        kit.Place(card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 90}), "Make a picture",
        DialogLook::TITLE_SIZE * 0.8f, UiKit::INK, TextAlign::Center, "en", true);
    title->SetBestFit(DialogLook::TITLE_SIZE * 0.4f);
    // Each translatable text is stored with its key, so the English wording given here can be
    // replaced without searching the tree.
    parts.texts.emplace_back(title, std::string(Texts::IMPORT_TITLE));

    // The preview on a pale inset, one crisp square per cell.
    RectTransform* box =
        kit.Place(card, "PreviewBox", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                  {0, -150 - (PREVIEW_SIDE + 40) * 0.5f}, {PREVIEW_SIDE + 40, PREVIEW_SIDE + 40});
    kit.Card(box, UiKit::INSET, DialogLook::ROW_CORNERS, 0);
    // The centred anchors let ImportPreviewImage::Show resize this rect to the picture's shape
    // while it stays in the middle of the box; PREVIEW_SIDE squared is only the starting size.
    RectTransform* picture = kit.Place(box, "Preview", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0, 0}, {PREVIEW_SIDE, PREVIEW_SIDE});
    parts.preview = kit.Image(picture, UiKit::WHITE, nullptr, 0, true);
    parts.cropFrame = picture->Object().AddComponent<CropFrame>();
    parts.previewBox = box;
    // The pivot is the text's top edge, so it hangs 8 below the box. Being a child of the box, it
    // disappears together with the preview.
    parts.finishedSize =
        kit.Text(kit.Place(box, "FinishedSize", {0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {60, 56}), "",
                 DialogLook::NOTE_SIZE * 0.8f, UiKit::INK, TextAlign::Center);
    parts.finishedSize->SetBestFit(DialogLook::NOTE_SIZE * 0.4f);

    // The typed path: what to do, and the field.
    RectTransform* pathBox =
        kit.Place(card, "PathBox", {0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-100, PREVIEW_SIDE + 40});
    UiText* prompt =
        kit.Text(kit.Place(pathBox, "Prompt", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 200}),
                 "Type the path of a PNG or JPEG picture, then press Enter", DialogLook::BODY_SIZE,
                 UiKit::INK, TextAlign::Center);
    prompt->SetWrap(true);
    prompt->SetBestFit(DialogLook::BODY_SIZE * 0.5f);
    parts.texts.emplace_back(prompt, std::string(Texts::IMPORT_PATH));
    RectTransform* field =
        kit.Place(pathBox, "Field", {0, 1}, {1, 1}, {0.5f, 1}, {0, -260}, {0, 120});
    kit.Card(field, UiKit::INSET, DialogLook::ROW_CORNERS, 0);
    RectTransform* typed = kit.Fill(field, "Typed", 24);
    // A path reads left to right in every language.
    parts.pathText = kit.Text(typed, "|", DialogLook::NOTE_SIZE, UiKit::INK, TextAlign::Left);
    // This text is in neither mirrored nor leftAligned, which is how ApplyDirection leaves it
    // alone.
    parts.pathText->SetBestFit(DialogLook::NOTE_SIZE * 0.4f);
    // The path box and the preview box both start 150 below the card's top and are PREVIEW_SIDE +
    // 40 high. They share one band, so Show must never have both active.
    parts.pathBox = pathBox;

    // The three settings, a row each: the label on one side, its control on the other.
    RectTransform* rows = kit.Place(card, "Settings", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    // The container is as wide as the card, has no height and sits on the card's top edge, so the
    // row offsets count from there. Switching it off hides all the rows at once.
    parts.settings = rows;
    // Makes one row and returns its outer rect with the inset inner one: steppers need just the
    // inner rect, while switch rows also turn the outer one into a button. The label is registered
    // here for translation, mirroring and realignment, so a new row gets all three by going
    // through this lambda.
    auto row = [&](const char* name, int index, const char* label, std::string_view key) {
        RectTransform* r =
            kit.Place(rows, name, {0, 1}, {1, 1}, {0.5f, 0.5f},
                      {0, ROWS_TOP - ROW_STEP * static_cast<float>(index)}, {-100, ROW_HEIGHT});
        kit.Card(r, UiKit::INSET, DialogLook::ROW_CORNERS, 0);
        RectTransform* inner = kit.Fill(r, "Inner", ROW_INSET);
        RectTransform* labelRect =
            kit.Place(inner, "Label", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {400, 100});
        UiText* text =
            kit.Text(labelRect, label, DialogLook::ROW_TEXT, UiKit::INK, TextAlign::Left);
        text->SetBestFit(DialogLook::ROW_TEXT * 0.5f);
        parts.texts.emplace_back(text, std::string(key));
        parts.mirrored.push_back(labelRect);
        parts.leftAligned.push_back(text);
        return std::make_pair(r, inner);
    };
    // Fills the end of a row with less, value and more, and reports them through the out pointers.
    // Measured from the inner rect's right edge, more spans -96 to 0, the value -239 to -109 and
    // less -348 to -252, which leaves gaps of 13. A value wider than 156 would run into the
    // buttons.
    auto stepper = [&](RectTransform* inner, MyButton** less, UiText** value, MyButton** more) {
        auto button = [&](const char* name, float x, const char* sign) {
            RectTransform* r = kit.Place(inner, name, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {x, 0},
                                         {STEP_BUTTON, STEP_BUTTON - 10});
            MyButton* b = kit.IconButton(r, "", DialogLook::Round(UiKit::SAGE)).button;
            kit.Text(kit.Fill(r, "Sign"), sign, DialogLook::TITLE_SIZE, UiKit::WHITE,
                     TextAlign::Center, "en", true);
            parts.mirrored.push_back(r);
            return b;
        };
        *less = button("Less", -STEP_BUTTON * 2.5f - 60, "\xE2\x88\x92");
        RectTransform* v = kit.Place(inner, "Value", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                     {-STEP_BUTTON * 1.5f - 30, 0}, {130, 90});
        *value = kit.Text(v, "", DialogLook::ROW_TEXT, UiKit::INK, TextAlign::Center, "en", true);
        // Each of the three pieces is flipped on its own against the row's edge. Right to left
        // they therefore read more, value, less from the left, with more still nearest the edge.
        parts.mirrored.push_back(v);
        *more = button("More", -STEP_BUTTON * 0.5f, "+");
    };
    stepper(row("Cells", 0, "Size", Texts::IMPORT_CELLS).second, &parts.cellsLess,
            &parts.cellsValue, &parts.cellsMore);
    stepper(row("Colours", 1, "Colours", Texts::IMPORT_COLOURS).second, &parts.coloursLess,
            &parts.coloursValue, &parts.coloursMore);
    stepper(row("Brightness", 2, "Brightness", Texts::IMPORT_BRIGHTNESS).second,
            &parts.brightnessLess, &parts.brightnessValue, &parts.brightnessMore);
    stepper(row("Contrast", 3, "Contrast", Texts::IMPORT_CONTRAST).second, &parts.contrastLess,
            &parts.contrastValue, &parts.contrastMore);
    stepper(row("Saturation", 4, "Saturation", Texts::IMPORT_SATURATION).second,
            &parts.saturationLess, &parts.saturationValue, &parts.saturationMore);
    stepper(row("Crop", 5, "Crop", Texts::IMPORT_CROP).second, &parts.cropLess, &parts.cropValue,
            &parts.cropMore);
    // The shape's name is a word, not a number: smaller, to fit between the buttons.
    parts.cropValue->SetFontSize(DialogLook::ROW_TEXT * 0.6f);
    parts.cropValue->SetBestFit(DialogLook::ROW_TEXT * 0.3f);
    // "Remove background": the whole row is the switch's target, as in the settings.
    auto [backgroundRow, backgroundInner] =
        row("Background", 6, "Remove background", Texts::IMPORT_BACKGROUND);
    // With alpha 0 the image spans the row without changing its look; the button added next sits
    // on the same object.
    kit.Image(backgroundRow, {1, 1, 1, 0}, nullptr, 0, true);
    parts.backgroundRow = backgroundRow->Object().AddComponent<UiButton>();
    const DialogLook::Switch toggle = DialogLook::MakeSwitch(kit, backgroundInner, SWITCH, KNOB);
    parts.backgroundSwitch = toggle.slider;
    // The rect is kept twice for two different jobs: the mirrored list moves the switch to the
    // other side of the row, and switchRect lets ApplyDirection flip what is inside it.
    parts.mirrored.push_back(toggle.rect);
    parts.switchRect = toggle.rect;
    // "Tidy stray stitches", the same kind of row.
    auto [tidyRow, tidyInner] = row("Tidy", 7, "Tidy stray stitches", Texts::IMPORT_TIDY);
    kit.Image(tidyRow, {1, 1, 1, 0}, nullptr, 0, true);
    parts.tidyRow = tidyRow->Object().AddComponent<UiButton>();
    const DialogLook::Switch tidyToggle = DialogLook::MakeSwitch(kit, tidyInner, SWITCH, KNOB);
    parts.tidySwitch = tidyToggle.slider;
    parts.mirrored.push_back(tidyToggle.rect);
    parts.tidySwitchRect = tidyToggle.rect;

    // What happened, or why not: above the buttons.
    parts.message =
        kit.Text(kit.Place(card, "Message", {0, 0}, {1, 0}, {0.5f, 0}, MESSAGE_AT, MESSAGE_SIZE),
                 "", DialogLook::NOTE_SIZE, UiKit::INK, TextAlign::Center);
    parts.message->SetWrap(true);
    parts.message->SetBestFit(DialogLook::NOTE_SIZE * 0.5f);

    // Cancel and OK side by side at the foot; OK on the side the eye ends on.
    const auto answers = UiTextGroup::Make(DialogLook::READABLE_BODY);
    // Places one pill by its distance from the card's centre line. At x = -190 and 190 with a
    // width of 340, the two pills leave 40 between them.
    auto pill = [&](const char* name, float x, const char* icon, std::string_view key,
                    const char* label, Color face, RectTransform** out) {
        RectTransform* r = kit.Place(card, name, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 40}, PILL);
        UiText* text = nullptr;
        MyButton* b = DialogLook::Pill(kit, r, icon, label, face, &text).button;
        // The label starts as null and is registered only if Pill filled it in.
        if (text) {
            text->SetBestFit(DialogLook::BODY_SIZE * 0.5f);
            answers->Add(text);
            parts.texts.emplace_back(text, std::string(key));
        }
        parts.mirrored.push_back(r);
        if (out) {
            *out = r;
        }
        return b;
    };
    parts.cancel = pill("Cancel", -PILL_X, "back", Texts::IMPORT_CANCEL, "Cancel", UiKit::INK,
                        &parts.cancelRect);
    parts.ok =
        pill("Ok", PILL_X, "my_pictures", Texts::IMPORT_OK, "Make it", UiKit::ROSE, &parts.okRect);

    root->Object().SetActive(false);
    return parts;
}

// Reflects anchors, pivot and offset about the parent's vertical centre line. A rect anchored at x
// = 1 with offset -48 ends up anchored at 0 with offset 48. Applying it twice restores the start.
void ImportDialogLayout::Mirror(RectTransform* r) {
    const Vec2 min = r->AnchorMin();
    const Vec2 max = r->AnchorMax();
    // The two x anchors swap roles so that min stays at or below max: 0.2 and 0.7 become 0.3 and
    // 0.8. Both are copied to locals first because this call overwrites them.
    r->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
    r->SetPivot({1 - r->Pivot().x, r->Pivot().y});
    r->SetAnchoredPosition({-r->AnchoredPosition().x, r->AnchoredPosition().y});
}

// The mirroring is a toggle that runs whatever rtl says, so call this once per actual change of
// direction; a second call with the same value would flip the parts back. Alignment and switch
// scale are set outright and do not depend on the earlier state.
void ImportDialogLayout::ApplyDirection(const ImportDialog::Parts& parts, bool rtl) {
    for (RectTransform* r : parts.mirrored) {
        Mirror(r);
    }
    for (UiText* t : parts.leftAligned) {
        t->SetAlignment(rtl ? TextAlign::Right : TextAlign::Left, TextVerticalAlign::Middle);
    }
    // The switch's on side is on the left, right to left.
    for (RectTransform* s : {parts.switchRect, parts.tidySwitchRect}) {
        // Mirror has moved the switch as a whole but not its children; the negative x scale
        // reverses those, including the way the knob travels.
        if (s) {
            s->SetLocalScale({rtl ? -1.0f : 1.0f, 1, 1});
        }
    }
}

// Sets every position and size outright rather than shifting it, so modes can follow each other in
// any order and a refusal leaves nothing behind. The message's wording is not touched here.
void ImportDialogLayout::Show(const ImportDialog::Parts& parts, ImportDialog::Mode mode,
                              bool mirrored) {
    const ImportDialog::Parts& p = parts;
    if (p.previewBox) {
        p.previewBox->Object().SetActive(mode == ImportDialog::Mode::Settings);
    }
    if (p.settings) {
        p.settings->Object().SetActive(mode == ImportDialog::Mode::Settings);
    }
    if (p.pathBox) {
        p.pathBox->Object().SetActive(mode == ImportDialog::Mode::Path);
    }
    if (p.okRect) {
        p.okRect->Object().SetActive(mode != ImportDialog::Mode::Failed);
    }
    // A refusal has the card to itself: the reason in the middle, cancel alone below it.
    const bool failed = mode == ImportDialog::Mode::Failed;
    if (p.cancelRect) {
        // The sign has to match what Mirror does to the pill: built at -190, it belongs at 190
        // once mirrored. OK keeps its place, since it is only hidden.
        const float x = failed ? 0 : (mirrored ? PILL_X : -PILL_X);
        p.cancelRect->SetAnchoredPosition({x, p.cancelRect->AnchoredPosition().y});
    }
    if (RectTransform* m = p.message ? p.message->Rect() : nullptr) {
        // Normally the message fills 165 to 245 above the card's foot, just clear of the pills,
        // which end at 40 + 120 = 160. A refusal gets 360 of height, starting 100 below the card's
        // middle.
        m->SetAnchoredPosition(failed ? Vec2{0, ImportDialog::CARD_HEIGHT * 0.5f - 100}
                                      : MESSAGE_AT);
        m->SetSizeDelta(failed ? Vec2{MESSAGE_SIZE.x, 360} : MESSAGE_SIZE);
    }
    if (p.message) {
        p.message->SetFontSize(failed ? DialogLook::BODY_SIZE : DialogLook::NOTE_SIZE);
    }
}

void ImportDialogLayout::ShowSettings(const ImportDialog::Parts& p,
                                      const PictureImporter::Settings& settings) {
    if (p.cellsValue) {
        p.cellsValue->SetText(std::to_string(settings.cells));
    }
    if (p.coloursValue) {
        p.coloursValue->SetText(std::to_string(settings.colours));
    }
    if (p.backgroundSwitch) {
        // Set without notifying, because the settings already hold this value and showing it is
        // not a change by the player.
        p.backgroundSwitch->SetValueWithoutNotify(settings.removeBackground ? 1.0f : 0.0f);
    }
    if (p.tidySwitch) {
        p.tidySwitch->SetValueWithoutNotify(settings.tidy ? 1.0f : 0.0f);
    }
    // Positive values get a plus, negative ones the same sign string as the less button followed
    // by the magnitude, and zero stands bare: 10 gives "+10" and 0 gives "0".
    auto percent = [](int v) {
        return v > 0 ? "+" + std::to_string(v) : v < 0 ? "\xE2\x88\x92" + std::to_string(-v) : "0";
    };
    if (p.brightnessValue) {
        p.brightnessValue->SetText(percent(settings.adjust.brightness));
    }
    if (p.contrastValue) {
        p.contrastValue->SetText(percent(settings.adjust.contrast));
    }
    if (p.saturationValue) {
        p.saturationValue->SetText(percent(settings.adjust.saturation));
    }
}

// Steps through the positions in CELL_CHOICES, not through cell counts, and stops at both ends
// instead of wrapping. From the first choice, -1 gives index -1, clamped to 0, so the same count
// comes back and SetCells ignores it.
int ImportDialogLayout::NextCells(int cells, int direction) {
    const int* first = std::begin(PictureScaler::CELL_CHOICES);
    const int* last = std::end(PictureScaler::CELL_CHOICES);
    const int* at = std::find(first, last, cells);
    // A count that is not in the list steps from the default's position instead.
    const long fallback = std::find(first, last, PictureImporter::DEFAULT_CELLS) - first;
    const long index = std::clamp<long>((at == last ? fallback : at - first) + direction, 0,
                                        static_cast<long>(last - first) - 1);
    return first[index];
}
