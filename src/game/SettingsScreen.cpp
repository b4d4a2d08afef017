/*
 * Builds the settings dialog in one step and ties it to the controllers in a second. Build makes
 * the card and its rows, and while doing so fills the wirings for the settings panel and the
 * player aids, along with the list of rows that the card's layout needs. Connect adds the
 * controllers to those wirings and then passes them on, so it must run after Build and on the same
 * Parts.
 */
#include "game/SettingsScreen.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerAbsorber.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/UiKit.h"
#include "game/WidthLimit.h"
#include "localization/Texts.h"
#include "screens/CardRowsLayout.h"
#include "uikit/MyButton.h"

namespace {

constexpr float ROW_INSET = 40;  // the rows' content from their edges
constexpr Vec2 SWITCH{150, 80};  // the sound switch's track
// Leaves 16 units of the track's 80 height to spare around the knob.
constexpr float KNOB = 64;       // its knob

}  // namespace

SettingsScreen::Parts SettingsScreen::Build(Canvas& canvas, SpriteAtlas& atlas,
                                            const std::string& assetsPath) {
    UiKit kit = DialogLook::Kit(canvas, atlas, assetsPath);
    Parts parts;
    // An alias into parts, so whatever is set through it is returned with parts.
    SettingsPanel::Wiring& w = parts.wiring;

    // The component's holder stays on; the dialog's root under it is switched.
    RectTransform* holder = RectTransform::Create(&canvas.Object(), "SettingsPanel");
    holder->StretchToParent();
    RectTransform* root = kit.Fill(holder, "Root");
    w.tPanel = root;
    w.canvasGroup = root->Object().AddComponent<CanvasGroup>();
    kit.Image(root, DialogLook::TINT, nullptr, 0, true);
    // A button rather than the review prompt's absorber, so that a tap beside the card can be
    // acted on. Connect does not wire it; the caller gets it as parts.tint.
    parts.tint = root->Object().AddComponent<UiButton>();

    // MakeCard has to put a WidthLimit on the card, because the component is fetched and used
    // directly below. It is switched off so that it does not compete with CardRowsLayout over the
    // card's size.
    RectTransform* card = DialogLook::MakeCard(kit, root, {CARD_WIDTH, CARD_HEIGHT});
    parts.tSettingsList = card;
    // The rows' layout sizes the card (in columns on a short wide window).
    card->Object().GetComponent<WidthLimit>()->SetEnabled(false);
    // Filled in as the rows are made, so the order of the push_back calls is the rows' order from
    // top to bottom: sound, highlight, symbols, fill, privacy. A row that is not added here is
    // unknown to the layout.
    CardRowsLayout::Wiring layout;
    layout.card = card;
    UiText* title =
        kit.Text(kit.Place(card, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 100}),
                 "Settings", DialogLook::TITLE_SIZE, UiKit::INK, TextAlign::Center, "en", true);
    title->SetBestFit(DialogLook::TITLE_SIZE * 0.5f);
    parts.texts.emplace_back(title, std::string(Texts::SETTINGS_TITLE));

    // The sound row: the whole row is the switch's target.
    RectTransform* soundRow =
        kit.Place(card, "SoundRow", {0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {-100, ROW_HEIGHT});
    kit.Card(soundRow, UiKit::INSET, DialogLook::ROW_CORNERS, 0);
    // Alpha 0 keeps this image unseen; it is there for the row's touch target, not for its look.
    kit.Image(soundRow, {1, 1, 1, 0}, nullptr, 0, true);
    w.soundToggleButton = soundRow->Object().AddComponent<UiButton>();
    layout.rows.push_back(soundRow);
    RectTransform* soundInner = kit.Fill(soundRow, "Inner", ROW_INSET);
    RectTransform* label =
        kit.Place(soundInner, "Label", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {360, 100});
    w.textSound = kit.Text(label, "Sound", DialogLook::ROW_TEXT, UiKit::INK, TextAlign::Left);
    w.textSound->SetBestFit(DialogLook::ROW_TEXT * 0.5f);
    // The rows' captions read at one size.
    const auto rows = UiTextGroup::Make(DialogLook::READABLE_ROW);
    // The aids' captions and the privacy caption join this same group further down. The title and
    // the note stay out, as they have sizes of their own.
    rows->Add(w.textSound);
    parts.texts.emplace_back(w.textSound, std::string(Texts::SETTINGS_SOUND));
    RectTransform* speaker = kit.Place(soundInner, "Speaker", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                       {-222, 2}, {DialogLook::ROW_ICON, DialogLook::ROW_ICON});
    w.soundButtonIcon = kit.Image(speaker, UiKit::INK, kit.Icon("sound_on"));
    // Both sprites are handed over so that the icon can be swapped when the sound is switched.
    w.spriteSoundOn = kit.Icon("sound_on");
    w.spriteSoundOff = kit.Icon("sound_off");

    const DialogLook::Switch sound = DialogLook::MakeSwitch(kit, soundInner, SWITCH, KNOB);
    w.tSoundToggle = sound.rect;
    w.soundToggle = sound.slider;
    // Matches the "sound_on" icon set above. Setting it without notifying keeps the build from
    // counting as a change made by the player.
    w.soundToggle->SetValueWithoutNotify(1);

    // The player aids' switch rows, built like the sound row without its icon.
    auto switchRow = [&](const char* name, float y, const char* text, std::string_view key) {
        // The lambda captures by reference: besides returning the row's parts, each call appends
        // to layout.rows, the caption group and parts.texts. The calls must therefore run in the
        // order in which the rows are to appear.
        AidsSettingsRows::RowParts row;
        RectTransform* r =
            kit.Place(card, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-100, ROW_HEIGHT});
        kit.Card(r, UiKit::INSET, DialogLook::ROW_CORNERS, 0);
        kit.Image(r, {1, 1, 1, 0}, nullptr, 0, true);
        row.button = r->Object().AddComponent<UiButton>();
        layout.rows.push_back(r);
        RectTransform* inner = kit.Fill(r, "Inner", ROW_INSET);
        // 480 wide where the sound row's label has 360, since no speaker icon stands before the
        // switch here.
        RectTransform* rowLabel =
            kit.Place(inner, "Label", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {480, 100});
        row.text = kit.Text(rowLabel, text, DialogLook::ROW_TEXT, UiKit::INK, TextAlign::Left);
        row.text->SetBestFit(DialogLook::ROW_TEXT * 0.5f);
        rows->Add(row.text);
        // The key arrives as a view, so the list is given a string of its own.
        parts.texts.emplace_back(row.text, std::string(key));
        const DialogLook::Switch toggle = DialogLook::MakeSwitch(kit, inner, SWITCH, KNOB);
        row.tToggle = toggle.rect;
        row.toggle = toggle.slider;
        return row;
    };
    // The index ties a row to its aid, while the order of the calls sets its place on the card.
    // The tops are 180 apart, from -180 for the sound row to -900 for the privacy row, so a row
    // put in between moves those below it and the note.
    parts.aidsWiring.rows[AidsSettingsRows::HIGHLIGHT] =
        switchRow("HighlightRow", -360, "Highlight colour", Texts::SETTINGS_HIGHLIGHT);
    parts.aidsWiring.rows[AidsSettingsRows::SYMBOLS] =
        switchRow("SymbolsRow", -540, "Colour symbols", Texts::SETTINGS_SYMBOLS);
    parts.aidsWiring.rows[AidsSettingsRows::FILL] =
        switchRow("FillRow", -720, "Fill tool", Texts::SETTINGS_FILL);

    // The privacy row: one big button.
    RectTransform* privacyRow =
        kit.Place(card, "PrivacyRow", {0, 1}, {1, 1}, {0.5f, 1}, {0, -900}, {-100, ROW_HEIGHT});
    UiKit::ButtonLook rowLook;
    rowLook.face = UiKit::INSET;
    rowLook.cornerScale = DialogLook::ROW_CORNERS;
    rowLook.lift = 0;
    // The empty icon name leaves the button as a bare face, with the same inset colour and corners
    // as the other rows. Its icon, label and chevron are placed by hand below, because they sit at
    // the row's two ends.
    w.privacyButton = kit.IconButton(privacyRow, "", rowLook).button;
    layout.rows.push_back(privacyRow);
    RectTransform* privacyInner = kit.Fill(privacyRow, "Inner", ROW_INSET);
    kit.Image(kit.Place(privacyInner, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                        {DialogLook::ROW_ICON, DialogLook::ROW_ICON}),
              UiKit::INK, kit.Icon("privacy"));
    // Stretched over the inner area, starting 100 from its left edge to clear the icon. Being 160
    // narrower than that area, it ends 60 from the right edge, which leaves 12 before the 48 wide
    // chevron.
    UiText* privacy =
        kit.Text(kit.Place(privacyInner, "Label", {0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-160, 0}),
                 "Privacy policy", DialogLook::ROW_TEXT, UiKit::INK, TextAlign::Left);
    privacy->SetBestFit(DialogLook::ROW_TEXT * 0.5f);
    rows->Add(privacy);
    parts.texts.emplace_back(privacy, std::string(Texts::SETTINGS_PRIVACY));
    kit.Image(kit.Place(privacyInner, "Chevron", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {48, 48}),
              UiKit::MUTED, kit.Icon("next"));

    RectTransform* note =
        kit.Place(card, "Note", {0, 1}, {1, 1}, {0.5f, 1}, {0, -1075}, {-120, 90});
    UiText* noteText = kit.Text(note, "Your stitches and settings stay on this device.",
                                DialogLook::NOTE_SIZE, UiKit::MUTED, TextAlign::Center);
    noteText->SetWrap(true);
    noteText->SetBestFit(DialogLook::NOTE_SIZE * 0.6f);
    parts.texts.emplace_back(noteText, std::string(Texts::SETTINGS_NOTE));
    // Kept apart from layout.rows because it is a line of text and not a row of ROW_HEIGHT.
    layout.note = note;
    layout.geometry.columnWidth = CARD_WIDTH;
    layout.geometry.rowHeight = ROW_HEIGHT;
    layout.geometry.narrowMargin = DialogLook::CARD_MARGIN;

    // Anchored to the card's bottom edge, unlike the rows, so it follows that edge when the layout
    // changes the card's height. Half the button plus 50 keeps a 50 margin below it whatever
    // BACK_BUTTON is.
    RectTransform* back = kit.Place(card, "Back", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                    {0, BACK_BUTTON * 0.5f + 50}, {BACK_BUTTON, BACK_BUTTON});
    const UiKit::Button backButton = kit.IconButton(back, "back", DialogLook::Round(UiKit::ROSE));
    w.backButton = backButton.button;
    parts.backIcon = backButton.icon ? backButton.icon->Rect() : nullptr;

    // Comes last because the rows, the note and the geometry must all be filled in before the
    // layout is wired.
    card->Object().AddComponent<CardRowsLayout>()->Wire(layout);

    // Both components go on the holder and not on the root, so they stay active while the dialog
    // is hidden. They have no wiring until Connect runs.
    parts.settingsPanel = holder->Object().AddComponent<SettingsPanel>();
    parts.aidsRows = holder->Object().AddComponent<AidsSettingsRows>();
    return parts;
}

// Expects the Parts that Build returned, since both component pointers are used directly. The
// controllers go into each wiring before its Wire call, so that the component receives a complete
// set.
void SettingsScreen::Connect(Parts& parts, const Controllers& c) {
    parts.wiring.modelController = c.modelController;
    parts.wiring.animationController = c.animationController;
    parts.wiring.localizationController = c.localizationController;
    parts.settingsPanel->Wire(parts.wiring);
    parts.aidsWiring.aidsController = c.aidsController;
    parts.aidsWiring.animationController = c.animationController;
    parts.aidsWiring.localizationController = c.localizationController;
    parts.aidsRows->Wire(parts.aidsWiring);
    // These two are push buttons that take the click animation. The switch rows and the tint are
    // plain UiButtons and are not wired here.
    for (MyButton* button : {parts.wiring.backButton, parts.wiring.privacyButton}) {
        button->Wire(c.animationController, nullptr);
    }
}
