// A first start in the real binary, on a phone-shaped and a desktop-shaped window: a fresh data
// folder opens the tutorial; its skip button lands on the menu; the settings switch the sound
// off; the back key opens the exit dialog and its leave button quits. The next start shows the
// menu, not the tutorial, and the settings still show the sound off. The taps aim at where the
// screens' layout puts each control for the window's canvas scale.
#include <fstream>
#include <string>

#include "ReportedLayout.h"

namespace {

using e2e::At;
using e2e::Distance;
using e2e::Outcome;
using e2e::Rgb;

// Canvas units of the menu's options button from the canvas's upper-right corner, and of the
// settings button of the options panel it opens.
constexpr double MENU_CORNER = 64.5;              // the options button's centre from the corner
constexpr double MENU_SETTINGS_FROM_RIGHT = 260;  // the settings button of the options panel
constexpr double MENU_SETTINGS_FROM_TOP = 307 - 89;

struct Window {
    const char* name;
    const char* size;
    int w, h;
    double scale;  // screen pixels per canvas unit
};

class FirstStartRun : public e2e::Stitchbook, public ::testing::WithParamInterface<Window> {
protected:
    // A point `dx`, `dy` canvas units from the window's centre, in screen pixels (y up).
    std::string FromCentre(double dx, double dy) const {
        const Window& win = GetParam();
        return std::to_string(static_cast<int>(win.w * 0.5 + dx * win.scale)) + " " +
               std::to_string(static_cast<int>(win.h * 0.5 + dy * win.scale));
    }
    double X(double dx) const { return GetParam().w * 0.5 + dx * GetParam().scale; }
    // Half the canvas's width in canvas units: the menu's bar buttons hang from its corners.
    double HalfWidth() const { return GetParam().w * 0.5 / GetParam().scale; }
    // The menu's options button, and the settings button of the options panel it opens.
    std::string MenuOptions() const {
        return FromCentre(HalfWidth() - MENU_CORNER, 960 - MENU_CORNER);
    }
    std::string MenuSettings() const {
        return FromCentre(HalfWidth() - MENU_SETTINGS_FROM_RIGHT, 960 - MENU_SETTINGS_FROM_TOP);
    }
    // Whether two screenshots differ clearly over much of their upper half (a different
    // screen, not a different pixel).
    static bool Differ(const std::shared_ptr<const Texture>& a,
                       const std::shared_ptr<const Texture>& b) {
        int differing = 0, probes = 0;
        for (int y = a->height / 2; y < a->height; y += 16) {
            for (int x = 0; x < a->width; x += 16) {
                differing += Distance(At(a, x, y), At(b, x, y)) > 24 ? 1 : 0;
                ++probes;
            }
        }
        return differing * 5 > probes;
    }
    double Y(double dy) const { return GetParam().h * 0.5 + dy * GetParam().scale; }
};

// Canvas units from the window's centre (the cards and the stand-in menu are centred; the
// tutorial's row hangs from the top, 1920 units tall on both windows).
constexpr double SKIP_X = 500 - 135, SKIP_Y = 960 - 424 - 50;
constexpr double SOUND_ROW_Y = 430 - 255;
constexpr double SWITCH_ON_END_X = 430 - 130;  // where the knob sits with the sound on
constexpr double SETTINGS_BACK_Y = -430 + 115;
constexpr double LEAVE_X = 170, LEAVE_Y = -280 + 110;

constexpr Rgb CARD{255, 252, 246};

}  // namespace

TEST_P(FirstStartRun, TutorialThenMenuThenSettingsAndLeavingAndTheNextStartRemembers) {
    const std::string first = (out / "first.txt").string();
    std::ofstream(first) << "wait 1.2\n"
                         << "screenshot tutorial\n"
                         << "tap " << FromCentre(SKIP_X, SKIP_Y) << "\n"
                         << "wait 1\n"
                         << "screenshot menu\n"
                         << "tap " << MenuOptions() << "\n"
                         << "wait 0.5\n"
                         << "tap " << MenuSettings() << "\n"
                         << "wait 0.6\n"
                         << "tap " << FromCentre(0, SOUND_ROW_Y) << "\n"
                         << "wait 0.5\n"
                         << "screenshot sound_off\n"
                         << "tap " << FromCentre(0, SETTINGS_BACK_Y) << "\n"
                         << "wait 0.6\n"
                         << "key escape\n"
                         << "wait 0.6\n"
                         << "screenshot exit\n"
                         << "tap " << FromCentre(LEAVE_X, LEAVE_Y) << "\n"
                         << "wait 1\n";
    Outcome run = Start({"--size", GetParam().size, "--script", first});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
    EXPECT_EQ(run.Count("the game asked to quit"), 1) << "left by the exit dialog\n" << run.log;
    EXPECT_GE(run.Count("All data successfully SAVED!"), 1) << run.log;

    auto tutorial = Shot("tutorial.png");
    auto menu = Shot("menu.png");
    auto soundOff = Shot("sound_off.png");
    auto exit = Shot("exit.png");
    ASSERT_TRUE(tutorial && menu && soundOff && exit);
    // The tutorial's card at the top, gone on the menu.
    const double cardY = Y(960 - 36 - 180);
    EXPECT_LT(Distance(At(tutorial, X(0), cardY), CARD), 12);
    EXPECT_TRUE(Differ(tutorial, menu)) << "the menu follows the tutorial";
    // The switch's on end shows the bare track once the sound is off; the exit card is up.
    EXPECT_GT(Distance(At(soundOff, X(SWITCH_ON_END_X), Y(SOUND_ROW_Y)), Rgb{255, 255, 255}), 30);
    EXPECT_LT(Distance(At(exit, X(0), Y(-20)), CARD), 12);

    const std::string second = (out / "second.txt").string();
    // A later start: the menu's launch (its title stands three seconds before the menu slides in).
    std::ofstream(second) << "wait 4.5\n"
                          << "screenshot again\n"
                          << "tap " << MenuOptions() << "\n"
                          << "wait 0.5\n"
                          << "tap " << MenuSettings() << "\n"
                          << "wait 0.6\n"
                          << "screenshot settings_again\n"
                          << "quit\n";
    Outcome again = Start({"--size", GetParam().size, "--script", second});
    ASSERT_EQ(again.exitCode, 0) << again.log;
    auto menuAgain = Shot("again.png");
    auto settingsAgain = Shot("settings_again.png");
    ASSERT_TRUE(menuAgain && settingsAgain);
    EXPECT_TRUE(Differ(tutorial, menuAgain)) << "no tutorial on a later start";
    EXPECT_GT(Distance(At(settingsAgain, X(SWITCH_ON_END_X), Y(SOUND_ROW_Y)), Rgb{255, 255, 255}),
              30)
        << "the sound is still off";
}

INSTANTIATE_TEST_SUITE_P(first_start, FirstStartRun,
                         ::testing::Values(Window{"Phone", "540x960", 540, 960, 0.5},
                                           Window{"Desktop", "1280x800", 1280, 800, 800.0 / 1920}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                             return std::string(p.param.name);
                         });
