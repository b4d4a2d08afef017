// The settings dialog in the whole game scene: it shows the saved sound state at once, the
// switch changes the setting and animates from the fixed end of its direction, closing writes a
// changed setting (by the back button and by the tint alike) and nothing else, the privacy page
// opens as a file of the game's own assets, and a right-to-left language mirrors the switch.
#include "screens/SettingsPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/headless/LogCapture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "screens/ScreensLaunch.h"

namespace {

using S = PanelStates;

// Both bases are built anew for each test, so a setting saved in one test cannot reach the next.
// Within a test the data folder stays, and a second Launch reads what the first run wrote there.
class SettingsPanelTest : public ::testing::Test, public ScreensLaunch {
protected:
    // Looked up on each call because Launch destroys the running game; a reference kept across a
    // Launch would dangle. A launch must have been made before the first use.
    SettingsPanel& P() { return *G().game.settingsPanel; }
    // A later start with the settings open and settled.
    void OpenSettings() {
        Launch(false);
        Settle();
        Raise(Events::CLICK_SETTINGS);
        Settle();
        // Launch empties the write counts before the game is built, so writes made while it starts
        // or while the dialog opens would still be counted. Clearing both records here leaves
        // tests with what happens after opening.
        files.writes.clear();
        screenEvents->raised.clear();
    }
    void TapSwitch() { Tap(P().SoundToggleButton()); }
    // The point (4, 4) lies near a corner of the screen, outside the card, so the tint behind the
    // dialog takes the tap. Down and up fall in separate frames, as in Tap.
    void TapTint() {
        G().backend.FingerDown(1, {4, 4});
        Step();
        G().backend.FingerUp(1, {4, 4});
        Step();
    }
};

TEST_F(SettingsPanelTest, OpeningShowsTheSavedSoundAtOnceAndForgetsEarlierChanges) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Launch(false);
        Settle();
        G().Data().IsSoundOn = on;
        // A leftover flag is planted so the test can see opening reset it; left set, it would make
        // an untouched dialog count as changed when it closes.
        G().game.modelController->WasChangeSettings = true;
        Raise(Events::CLICK_SETTINGS);
        // No frame is stepped after the event, so the reset flag and the switch's position must
        // both be in place by the time the event returns. A value that slid there over frames
        // would fail for at least one of the two settings.
        EXPECT_FALSE(G().game.modelController->WasChangeSettings);
        EXPECT_EQ(P().SoundToggle()->Value(), on ? 1.0f : 0.0f) << "no animation on opening";
        EXPECT_EQ(State(), S::Settings);
    }
}

TEST_F(SettingsPanelTest, TheSwitchChangesTheSettingAtOnceAndSlidesItsKnob) {
    OpenSettings();
    ASSERT_TRUE(G().Data().IsSoundOn);
    TapSwitch();
    EXPECT_FALSE(G().Data().IsSoundOn);
    EXPECT_TRUE(G().game.modelController->WasChangeSettings);
    // Comparing the whole list fixes the order as well as the counts: the toggle event comes
    // before the settings event, and no other recorded event is raised.
    EXPECT_EQ(screenEvents->raised, (std::vector<std::string>{"TOGGLE_OFF", "SETTINGS_CHANGE"}));
    // The tap steps one frame down and one frame up, so the slide has begun but not ended here. A
    // switch that jumped straight to 0 would fail the first check, one that had not moved the
    // second.
    const float moving = P().SoundToggle()->Value();
    EXPECT_GT(moving, 0);
    EXPECT_LT(moving, 1);
    G().backend.RunFor(0.25, DT);
    EXPECT_EQ(P().SoundToggle()->Value(), 0);

    screenEvents->raised.clear();
    TapSwitch();
    EXPECT_EQ(screenEvents->raised, (std::vector<std::string>{"TOGGLE_ON", "SETTINGS_CHANGE"}));
    EXPECT_TRUE(G().Data().IsSoundOn);
    G().backend.RunFor(0.25, DT);
    EXPECT_EQ(P().SoundToggle()->Value(), 1);
}

TEST_F(SettingsPanelTest, TwoQuickSwitchesRunFromTheFixedEndOfTheSecondDirection) {
    OpenSettings();
    TapSwitch();  // off: the knob starts down from 1
    const float afterFirst = P().SoundToggle()->Value();
    TapSwitch();  // on again before the first slide ended: from 0 up
    // After the first tap the knob is still near 1. A second slide that carried on from there
    // would rise and end above afterFirst; one that restarts from 0 is still low after its first
    // frame, hence the smaller value.
    EXPECT_LT(P().SoundToggle()->Value(), afterFirst) << "restarted from the off end";
    G().backend.RunFor(0.25, DT);
    EXPECT_EQ(P().SoundToggle()->Value(), 1);
    EXPECT_TRUE(G().Data().IsSoundOn) << "the setting ends where it started";
    EXPECT_TRUE(G().game.modelController->WasChangeSettings);
    Tap(P().BackButton());
    // What counts is that the switch was used, not whether the value differs from the saved one:
    // on, off, on ends as it began and still gives one write. OpenSettings emptied the counts, so
    // that write belongs to this run of the dialog.
    EXPECT_EQ(Writes("save.dat"), 1) << "a changed-and-back setting is still written";
}

// How the dialog closes, whether the sound was switched, and what that writes.
struct CloseCase {
    const char* name;
    bool byTint;
    bool switched;
    // Expected number of writes of save.dat caused by closing: 1 after a switch, 0 without one,
    // whichever way the dialog is closed.
    int mainWrites;
};

// SettingsPanelTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base and make it ambiguous.
class SettingsClosing : public SettingsPanelTest,
                        public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SettingsClosing, WritesAChangedSettingOnlyAndClosesTheSameWayByBackAndByTint) {
    const CloseCase& c = GetParam();
    OpenSettings();
    if (c.switched) {
        TapSwitch();
        // Lets the knob finish its slide, so the dialog is closed at rest and not in the middle of
        // an animation.
        G().backend.RunFor(0.3, DT);
    }
    // Emptied again after the switch, so the count below covers the closing alone.
    files.writes.clear();
    if (c.byTint) {
        TapTint();
    } else {
        Tap(P().BackButton());
    }
    // State and write are checked before the closing transition has run: the save does not wait
    // for the animation. The panel's root is switched off later, so that check follows Settle.
    EXPECT_EQ(State(), S::Menu);
    EXPECT_EQ(Writes("save.dat"), c.mainWrites);
    Settle();
    EXPECT_FALSE(P().Root()->Object().ActiveSelf());
    if (c.switched) {
        // The new launch loads from the same data folder. Sound is on in a fresh save, so finding
        // it off proves the value came from the file written at closing.
        Launch(false);  // no quit path: only what was written counts
        EXPECT_FALSE(G().Data().IsSoundOn);
    }
}

// The case names become the last part of the test names, so each must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsClosing,
                         ::testing::Values(CloseCase{"BackAfterSwitch", false, true, 1},
                                           CloseCase{"BackUnchanged", false, false, 0},
                                           CloseCase{"TintAfterSwitch", true, true, 1},
                                           CloseCase{"TintUnchanged", true, false, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(SettingsPanelTest, TapsOnTheCardBesideItsControlsDoNotCloseIt) {
    OpenSettings();
    RectTransform* box = Screens().SettingsBox();
    const UiRect card = box->ScreenRect();
    // Just inside the card's lower corner, away from the rows and the back button.
    const Vec2 at{card.x + 12, card.y + 12};
    // Tap aims at the centre of a rectangle, so a point 12 units in from the corner needs the
    // finger events sent directly.
    G().backend.FingerDown(1, at);
    Step();
    G().backend.FingerUp(1, at);
    Step();
    EXPECT_EQ(State(), S::Settings);
}

TEST_F(SettingsPanelTest, PrivacyOpensTheShippedPageAsAFileAndAFailureOnlyLogs) {
    OpenSettings();
    FakePlatform& platform = G().backend.GetPlatform();
    Tap(P().PrivacyButton());
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    const std::string expected =
        "file://" +
        (std::filesystem::path(assets.Path()) / "privacy.html").lexically_normal().generic_string();
    EXPECT_EQ(platform.openedUrls[0], expected);

    platform.openSucceeds = false;
    // Emptied so that a warning from starting the game or from the first, successful opening
    // cannot satisfy the check below.
    log.Clear();
    Tap(P().PrivacyButton());
    // The fake platform records the address even when it reports failure, so the count shows that
    // the second tap did reach it.
    EXPECT_EQ(platform.openedUrls.size(), 2u);
    EXPECT_GE(log.Count(LogLevel::Warning), 1) << "the failure is logged";
    EXPECT_EQ(State(), S::Settings) << "and the game carries on";
    Tap(P().BackButton());
    EXPECT_EQ(State(), S::Menu);
}

TEST(SettingsPrivacy, AnAddressWithASchemeIsOpenedAsItStands) {
    // The assets folder passed here must leave no trace in the result.
    EXPECT_EQ(SettingsPanel::PrivacyAddress("https://example.org/p", "/game/assets"),
              "https://example.org/p");
    EXPECT_EQ(SettingsPanel::PrivacyAddress("privacy.html", "/game/assets"),
              "file:///game/assets/privacy.html");
    // The path is normalised after joining: "docs/.." cancels out, and the folder's trailing slash
    // does not become a double one.
    EXPECT_EQ(SettingsPanel::PrivacyAddress("docs/../privacy.html", "/game/assets/"),
              "file:///game/assets/privacy.html");
}

TEST(SettingsPrivacy, TheShippedPageSaysTheGameKeepsOnlyItsSavesAndSendsNothing) {
    // Reads the real assets folder named by the build, not the temporary one the scene tests use.
    std::ifstream in(std::string(STITCH_ASSETS_DIR) + "/" + ModelController::PRIVACY_URL);
    ASSERT_TRUE(in) << "the build's default privacy page is shipped in assets/";
    std::stringstream text;
    text << in.rdbuf();
    // Both phrases are searched for literally, so each must stand in the page unbroken by a line
    // end or a tag; rewording the page means changing these too.
    EXPECT_NE(text.str().find("save files"), std::string::npos);
    EXPECT_NE(text.str().find("sends nothing"), std::string::npos);
}

// The reading direction is read once, at the panel's first frame.
TEST(SettingsLayout, RightToLeftMirrorsTheSwitchSoItsOnSideIsLeft) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        UiFixture f;
        auto* localization =
            f.scene.CreateObject("Localization")->AddComponent<LocalizationController>();
        // Has to come before the first Step; a language set after that frame would no longer
        // change the layout.
        localization->SetLanguage(rtl ? Langugaes::ar : Langugaes::en);
        RectTransform* holder = f.Box("Holder", 0, 0, 1000, 2000);
        RectTransform* row = f.Box("Row", 100, 900, 800, 150, holder);
        RectTransform* label = f.Box("Label", 0, 0, 300, 100, row);
        auto* text = label->Object().AddComponent<UiText>();
        RectTransform* icon = f.Box("Icon", 0, 0, 64, 64, row);
        RectTransform* toggle = f.Box("Switch", 0, 0, 150, 80, row);
        RectTransform* knob = f.Box("Knob", 0, 0, 64, 64, toggle);
        knob->SetPivot({0.5f, 0.5f});
        auto* slider = toggle->Object().AddComponent<UiSlider>();
        slider->SetHandleRect(knob);
        auto* panel = holder->Object().AddComponent<SettingsPanel>();
        // Wires just the parts the layout works on; the other fields keep their defaults.
        SettingsPanel::Wiring w;
        w.localizationController = localization;
        w.textSound = text;
        w.soundButtonIcon = icon->Object().GetComponent<UiImage>();
        w.tSoundToggle = toggle;
        w.soundToggle = slider;
        w.tPanel = row;
        panel->Wire(w);
        f.Step();
        // Puts the knob at the on end without raising a change, as the sound setting has no part
        // in this test.
        slider->SetValueWithoutNotify(1);
        const UiRect rowRect = row->ScreenRect();
        const UiRect switchRect = toggle->ScreenRect();
        // The switch is mirrored as a whole by a scale of -1. The slider still places its knob at
        // the right end for 1, and the mirroring shows that end on the left.
        EXPECT_EQ(toggle->LocalScale().x, rtl ? -1 : 1);
        // Comparing the result with rtl tests both directions in one line: left of the row's
        // centre when true, not left of it when false. The label must land on the opposite side.
        EXPECT_EQ(switchRect.Center().x < rowRect.Center().x, rtl) << "the switch at the far side";
        EXPECT_EQ(knob->ScreenRect().Center().x < switchRect.Center().x, rtl)
            << "switched on, the knob sits at the switch's reading end";
        EXPECT_EQ(label->ScreenRect().Center().x < rowRect.Center().x, !rtl);
        EXPECT_EQ(text->Style().align, rtl ? TextAlign::Right : TextAlign::Left);
    }
}

}  // namespace
