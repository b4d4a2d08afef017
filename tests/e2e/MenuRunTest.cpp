// The menu in the real game, after a first start's tutorial was skipped: a level tile found by
// --report-layout is tapped, one colour is stitched on the board, and back on the menu the tile's
// thumbnail shows that colour where it showed only greys before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/E2eRunner.h"
#include "e2e/ReportedLayout.h"

namespace {

using e2e::Box;
using e2e::Outcome;

// The last "Layout: tile 0 0 ..." rectangle in the log.
bool FirstTile(const std::string& log, Box& box) {
    std::istringstream lines(log);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        const size_t at = line.find("Layout: tile 0 0 ");
        if (at == std::string::npos) {
            continue;
        }
        std::istringstream words(line.substr(at + 17));
        found = static_cast<bool>(words >> box.x >> box.y >> box.w >> box.h);
    }
    return found;
}

// Pixels of `box` within a small distance of `colour`.
int Near(const std::shared_ptr<const Texture>& shot, const Box& box, e2e::Rgb colour) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            n += e2e::Distance(e2e::At(shot, x, y), colour) < 40 ? 1 : 0;
        }
    }
    return n;
}

// The tutorial's skip button on a 540 x 960 window (canvas units from the centre, half a pixel
// each), so the runs below are later starts that show the menu.
constexpr double SKIP_X = 500 - 135, SKIP_Y = 960 - 424 - 50;

class MenuRun : public e2e::Stitchbook {};

TEST_F(MenuRun, ATileShowsTheCellsStitchedInItsPicture) {
    const std::string skip = (out / "skip.txt").string();
    std::ofstream(skip) << "wait 1.2\ntap " << static_cast<int>(270 + SKIP_X * 0.5) << ' '
                        << static_cast<int>(480 + SKIP_Y * 0.5) << "\nwait 1\nquit\n";
    Outcome first = Start({"--size", "540x960", "--script", skip});
    ASSERT_EQ(first.exitCode, 0) << first.log;

    // Where the board puts the first picture's cells and colours.
    const std::string look = (out / "look.txt").string();
    std::ofstream(look) << "wait 2\nquit\n";
    Outcome board =
        Start({"--open", "0:0", "--report-layout", "--size", "540x960", "--script", look});
    ASSERT_EQ(board.exitCode, 0) << board.log;
    const auto layouts = e2e::LayoutsIn(board.log);
    ASSERT_FALSE(layouts.empty()) << board.log;
    const e2e::BoardLayout& layout = layouts.back();

    // Where the menu puts its first tile, and how the tile looks untouched.
    const std::string menu = (out / "menu.txt").string();
    std::ofstream(menu) << "wait 5\nscreenshot before\nquit\n";
    Outcome shown = Start({"--report-layout", "--size", "540x960", "--script", menu});
    ASSERT_EQ(shown.exitCode, 0) << shown.log;
    Box tile;
    ASSERT_TRUE(FirstTile(shown.log, tile)) << shown.log;

    // The darkest colour of the picture, and up to four of its cells.
    size_t entry = 0;
    for (size_t i = 1; i < layout.colours.size(); ++i) {
        const e2e::Rgb& c = layout.colours[i];
        const e2e::Rgb& best = layout.colours[entry];
        if (c.r + c.g + c.b < best.r + best.g + best.b) {
            entry = i;
        }
    }
    std::ostringstream play;
    // The first picture of a later start comes after an interstitial: its close button shows
    // after three seconds, and the back key closes it as that button does.
    play << "wait 5\ntap " << tile.Cx() << ' ' << tile.Cy() << "\nwait 3.5\nkey escape\nwait 1.5\n";
    play << "tap " << layout.entries[entry].Cx() << ' ' << layout.entries[entry].Cy()
         << "\nwait 0.3\n";
    int cells = 0;
    for (int y = 0; y < layout.h && cells < 4; ++y) {
        for (int x = 0; x < layout.w && cells < 4; ++x) {
            if (layout.Want(x, y) == static_cast<int>(entry)) {
                play << "tap " << layout.CellX(x) << ' ' << layout.CellY(y) << "\nwait 0.2\n";
                ++cells;
            }
        }
    }
    ASSERT_GT(cells, 0);
    play << "wait 0.5\nkey escape\nwait 1.5\nscreenshot after\nquit\n";
    const std::string script = (out / "play.txt").string();
    std::ofstream(script) << play.str();
    Outcome played = Start({"--size", "540x960", "--script", script});
    ASSERT_EQ(played.exitCode, 0) << played.log;
    EXPECT_EQ(played.Count("[error]"), 0) << played.log;

    const e2e::Rgb colour = layout.colours[entry];
    EXPECT_EQ(Near(Shot("before.png"), tile, colour), 0) << "an untouched tile shows greys";
    EXPECT_GT(Near(Shot("after.png"), tile, colour), 0) << "the stitched cells show in colour";
}

}  // namespace
