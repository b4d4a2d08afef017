// A first start in the real binary, played as a new player would: a fresh data folder opens the
// tutorial, whose pages move on only once the player has done what each asks (the hand tool, a
// zoom button, the pen, a colour, the whole picture stitched); its last page lands on the menu.
// There the player opens the first tile, stitches some cells, goes back (the tile's picture shows
// them in their colour, its percentage counts them), switches the sound off in the settings and
// leaves by the exit dialog. The next start shows the menu with the progress on the tile, no
// tutorial, and the sound still off. A phone-shaped window is played by touch, a desktop-shaped
// one by mouse and keyboard only.
//
// Every tap aims at where --report-layout says the control is. The game runs on a fixed clock, so
// a script replayed from a fresh data folder reaches the same screens at the same frames: short
// surveys (a picture opened from the command line, the menu, the dialogs; the tutorial's first
// pages) read the layout first, and the session's script, marked with `log` lines, is played
// once from a fresh folder; its blocks before each mark say what showed there.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using e2e::At;
using e2e::BoardLayout;
using e2e::Box;
using e2e::CellRun;
using e2e::Distance;
using e2e::LayoutsIn;
using e2e::Outcome;
using e2e::Point;
using e2e::Rgb;
using e2e::RunsOf;
namespace fs = std::filesystem;

struct Window {
    const char* name;
    const char* size;
    bool touch;  // fingers on the phone; mouse and keyboard on the desktop
};

void PrintTo(const Window& window, std::ostream* os) {
    *os << window.name;
}

int Saturation(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Strongly coloured pixels in the picture part of tile `box` (above its progress bar, clear of
// its frame): stitched cells show their colour there, the others a grey.
int VividPixels(const std::shared_ptr<const Texture>& shot, const Box& box) {
    int count = 0;
    for (int y = box.y + box.h * 3 / 10; y < box.y + box.h * 9 / 10; ++y) {
        for (int x = box.x + box.w / 10; x < box.x + box.w - box.w / 10; ++x) {
            count += Saturation(At(shot, x, y)) > 60 ? 1 : 0;
        }
    }
    return count;
}

// Mean channel difference of two shots inside `box`.
double MeanDifference(const std::shared_ptr<const Texture>& a,
                      const std::shared_ptr<const Texture>& b, const Box& box) {
    double sum = 0;
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            sum += Distance(At(a, x, y), At(b, x, y));
            ++n;
        }
    }
    return n > 0 ? sum / n : 0;
}

// The last layout block the game wrote before the script's `log MARK` line.
BoardLayout Before(const std::string& log, const std::string& mark) {
    const size_t at = log.find("Script: " + mark + "\n");
    EXPECT_NE(at, std::string::npos) << "the script never logged " << mark;
    std::vector<BoardLayout> blocks = LayoutsIn(log.substr(0, at));
    EXPECT_FALSE(blocks.empty()) << "no layout before " << mark;
    return blocks.empty() ? BoardLayout{} : blocks.back();
}

class FirstStartRun : public e2e::Stitchbook, public ::testing::WithParamInterface<Window> {
protected:
    // Plays `script` from a fresh data folder with the layout reported (and `extra` arguments).
    Outcome Play(const std::string& name, const std::string& script,
                 std::vector<std::string> extra = {}) {
        fs::remove_all(out / "data");
        const std::string path = (out / name).string();
        std::ofstream(path) << script;
        std::vector<std::string> args{"--size", GetParam().size, "--report-layout", "--script",
                                      path};
        args.insert(args.end(), extra.begin(), extra.end());
        Outcome run = Play(args);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return run;
    }
    Outcome Play(const std::vector<std::string>& args) { return Start(args); }

    // A tap on the centre of button `name` of `layout` (a finger on the phone).
    std::string Press(const BoardLayout& layout, const std::string& name) const {
        auto found = layout.buttons.find(name);
        EXPECT_NE(found, layout.buttons.end()) << "no button " << name << " shows";
        if (found == layout.buttons.end()) {
            return "";
        }
        return TapAt(found->second.Cx(), found->second.Cy());
    }
    std::string TapAt(double x, double y) const {
        return std::string(GetParam().touch ? "touch-tap " : "tap ") + Point(x, y) + "\n";
    }
    // Picks palette entry `entry`: a finger on its swatch, or its key.
    std::string Pick(const BoardLayout& board, int entry) const {
        if (!GetParam().touch) {
            return std::string("key ") + static_cast<char>('a' + entry) + "\n";
        }
        const Box& swatch = board.entries[static_cast<size_t>(entry)];
        return "touch-tap " + Point(swatch.Cx(), swatch.Cy()) + "\n";
    }

    // Picks palette entry `entry` and stitches each of its runs in one stroke.
    std::string StitchAll(const BoardLayout& board, int entry) const {
        std::ostringstream s;
        s << Pick(board, entry) << "wait 0.2\n";
        for (const CellRun& r : RunsOf(board, entry)) {
            const std::string from = Point(board.CellX(r.x0), board.CellY(r.y));
            if (r.x0 == r.x1) {
                s << TapAt(board.CellX(r.x0), board.CellY(r.y));
            } else {
                s << (GetParam().touch ? "swipe " : "drag ") << from << " "
                  << Point(board.CellX(r.x1), board.CellY(r.y)) << " "
                  << (r.x1 - r.x0 + 1) * 3 / 60.0 << "\n";
            }
        }
        return s.str();
    }
};

constexpr const char* NEXT = "help-next";

}  // namespace

TEST_P(FirstStartRun, TutorialMenuLevelSettingsAndExitThenTheNextStartRemembers) {
    // Where things are. The menu, a picture and the dialogs stand where they stand in the
    // session: surveys open the first picture from the command line (a first start then goes to
    // the menu), back out, and open the options, the settings and the exit dialog.
    const std::vector<std::string> open{"--open", "0:0"};
    std::string survey = "wait 1.5\nlog picture\nkey escape\nwait 3\nlog menu\n";
    Outcome look = Play("survey1.txt", survey, open);
    const BoardLayout level = Before(look.log, "picture");
    const BoardLayout menuLook = Before(look.log, "menu");
    ASSERT_TRUE(menuLook.hasMenu) << look.log;
    survey += Press(menuLook, "options") + "wait 1\nlog options\n";
    look = Play("survey2.txt", survey, open);
    const BoardLayout options = Before(look.log, "options");
    survey += Press(options, "settings") + "wait 0.8\nlog settings\n" +
              "key escape\nwait 0.8\nkey escape\nwait 0.8\nlog exit\n";
    look = Play("survey3.txt", survey, open);
    const BoardLayout settings = Before(look.log, "settings");
    const BoardLayout exitDialog = Before(look.log, "exit");
    ASSERT_TRUE(settings.Has("settings-switch") && settings.Has("settings-back")) << look.log;
    ASSERT_TRUE(exitDialog.Has("exit-yes") && exitDialog.Has("exit-no")) << look.log;

    // The tutorial: its Next stays locked until the player has used what the page shows (the
    // hand tool, a zoom button, the pen, a colour, the finished picture).
    look = Play("tutorial1.txt", "wait 1.5\nlog start\n");
    const BoardLayout help = Before(look.log, "start");
    ASSERT_TRUE(help.Has(NEXT) && help.Has("help-skip")) << "a fresh start shows the tutorial";
    std::string s = "wait 1.5\nscreenshot tutorial\n" + Press(help, NEXT) + "wait 1\n" +
                    Press(level, "hand") + "wait 0.5\n" + Press(help, NEXT) + "wait 1\n" +
                    Press(level, "minus") + "wait 0.7\n" + Press(help, NEXT) + "wait 1\n" +
                    Press(help, NEXT) + "wait 1\n" + Press(level, "pen") + "wait 0.5\n" +
                    Press(help, NEXT) + "wait 1.2\nlog palette\n";
    look = Play("tutorial2.txt", s);
    const BoardLayout board = Before(look.log, "palette");
    ASSERT_GE(board.colours.size(), 2u) << "the palette shows once the pen is chosen\n" << look.log;
    ASSERT_EQ(board.rows.size(), static_cast<size_t>(board.h));
    // A colour, then on through the pages to the one that waits for the finished picture.
    s += Pick(board, 0) + "wait 0.5\n";
    for (int page = 5; page < 9; ++page) {
        s += Press(help, NEXT) + "wait 1\n";
    }
    s += "log locked\n";
    for (int entry = 0; entry < static_cast<int>(board.colours.size()); ++entry) {
        s += StitchAll(board, entry);
    }
    s += "wait 3\n" + Press(help, NEXT) + "wait 1\n" + Press(help, NEXT) + "wait 3\n" +
         "screenshot menu_before\nlog menu-before\n";

    // The first tile's picture: every cell of its most colourful entry, then back.
    const e2e::Tile* tile = menuLook.FindTile(0, 0);
    ASSERT_NE(tile, nullptr);
    ASSERT_GE(level.colours.size(), 2u);
    int vivid = 0;
    for (size_t k = 0; k < level.colours.size(); ++k) {
        if (Saturation(level.colours[k]) > Saturation(level.colours[static_cast<size_t>(vivid)])) {
            vivid = static_cast<int>(k);
        }
    }
    int cells = 0;
    int stitched = 0;
    for (int cy = 0; cy < level.h; ++cy) {
        for (int cx = 0; cx < level.w; ++cx) {
            cells += level.Want(cx, cy) >= 0 ? 1 : 0;
            stitched += level.Want(cx, cy) == vivid ? 1 : 0;
        }
    }
    ASSERT_GT(stitched, 0);
    ASSERT_LT(stitched, cells);
    s += TapAt(tile->rect.Cx(), tile->rect.Cy()) + "wait 1.5\nlog opened\n" +
         StitchAll(level, vivid) + "wait 0.5\n" +
         (GetParam().touch ? Press(level, "back") : std::string("key escape\n")) + "wait 3\n" +
         "screenshot menu_after\nlog menu-after\n";
    // The settings, by the options panel: the sound goes off; the back key opens the exit
    // dialog, whose yes quits.
    s += Press(menuLook, "options") + "wait 1\n" + Press(options, "settings") +
         "wait 0.8\nscreenshot sound_on\n" + Press(settings, "settings-switch") +
         "wait 0.6\nscreenshot sound_off\n" + Press(settings, "settings-back") +
         "wait 0.8\nlog closed\nkey escape\nwait 0.8\nscreenshot exit\nlog exit\n" +
         Press(exitDialog, "exit-yes") + "wait 1.5\n";

    Outcome run = Play("first.txt", s);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
    EXPECT_EQ(run.Count("the game asked to quit"), 1) << "left by the exit dialog\n" << run.log;
    EXPECT_GE(run.Count("All data successfully SAVED!"), 1) << run.log;
    EXPECT_TRUE(Before(run.log, "locked").Has(NEXT)) << "the tutorial runs until its last page";
    const BoardLayout menuBefore = Before(run.log, "menu-before");
    EXPECT_TRUE(menuBefore.hasMenu) << "the tutorial's last page lands on the menu";
    EXPECT_FALSE(menuBefore.Has(NEXT));
    const e2e::Tile* fresh = menuBefore.FindTile(0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->locked);
    EXPECT_EQ(fresh->percent, 0);
    EXPECT_FALSE(Before(run.log, "opened").hasMenu) << "the tile opens its picture";
    const BoardLayout menuAfter = Before(run.log, "menu-after");
    const e2e::Tile* worked = menuAfter.FindTile(0, 0);
    ASSERT_NE(worked, nullptr);
    const int percent = static_cast<int>(std::nearbyint(100.0 * stitched / cells));
    EXPECT_EQ(worked->percent, percent) << "the tile counts the stitched cells";
    EXPECT_FALSE(Before(run.log, "closed").Has("settings-switch"))
        << "the back button closes the settings";
    EXPECT_TRUE(Before(run.log, "exit").Has("exit-yes")) << "the back key opens the exit dialog";

    auto shotBefore = Shot("menu_before.png");
    auto shotAfter = Shot("menu_after.png");
    auto soundOn = Shot("sound_on.png");
    auto soundOff = Shot("sound_off.png");
    ASSERT_TRUE(Shot("tutorial.png") && shotBefore && shotAfter && soundOn && soundOff);
    // The tile's picture shows the stitched cells in their colour, where before it showed none.
    const int enough = worked->rect.w * worked->rect.h / 50;
    EXPECT_LT(VividPixels(shotBefore, worked->rect), 10)
        << "an untouched tile shows its cells in grey";
    EXPECT_GT(VividPixels(shotAfter, worked->rect), enough)
        << "the stitched cells show on the tile in their colour";
    const Box soundSwitch = settings.buttons.at("settings-switch");
    EXPECT_GT(MeanDifference(soundOn, soundOff, soundSwitch), 8) << "the switch moves";

    // The next start: the menu once the title has played, the progress on the tile, the sound
    // still off.
    std::ofstream(out / "second.txt")
        << "wait 5\nscreenshot again\nlog again\n"
        << Press(menuLook, "options") << "wait 1\n"
        << Press(options, "settings")
        << "wait 0.8\nscreenshot settings_again\nlog settings\nquit\n";
    Outcome second = Play(
        {"--size", GetParam().size, "--report-layout", "--script", (out / "second.txt").string()});
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(second.Count("[error]"), 0) << second.log;
    for (const BoardLayout& block : LayoutsIn(second.log)) {
        EXPECT_FALSE(block.Has(NEXT)) << "no tutorial on a later start";
    }
    const BoardLayout restarted = Before(second.log, "again");
    EXPECT_TRUE(restarted.hasMenu) << "a later start opens on the menu";
    const e2e::Tile* kept = restarted.FindTile(0, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->percent, percent) << "the progress stays on the tile";
    EXPECT_TRUE(Before(second.log, "settings").Has("settings-switch")) << second.log;
    auto menuAgain = Shot("again.png");
    auto settingsAgain = Shot("settings_again.png");
    ASSERT_TRUE(menuAgain && settingsAgain);
    EXPECT_GT(VividPixels(menuAgain, kept->rect), enough);
    EXPECT_LT(MeanDifference(settingsAgain, soundOff, soundSwitch),
              MeanDifference(settingsAgain, soundOn, soundSwitch))
        << "the sound is still off";
}

INSTANTIATE_TEST_SUITE_P(first_start, FirstStartRun,
                         ::testing::Values(Window{"Phone", "540x960", true},
                                           Window{"Desktop", "1280x800", false}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                             return std::string(p.param.name);
                         });
