// The board in a desktop window, through the real binary: wheel notches toward a corner cell keep
// that cell under the pointer, and resizing the window with a picture open keeps the picture
// framed as a fresh start at the new size would, zoomed as far relative to it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using namespace e2e;

class DesktopRun : public Stitchbook, public ::testing::WithParamInterface<const char*> {
protected:
    Outcome Play(const std::string& name, const std::string& text, const std::string& size) {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        return Start({"--open", "0:0", "--report-layout", "--size", size, "--script", path});
    }
};

}  // namespace

TEST_P(DesktopRun, WheelTowardACornerCellThenAResize) {
    Outcome look = Play("look.txt", "wait 1.5\nquit\n", GetParam());
    ASSERT_EQ(look.exitCode, 0) << look.log;
    const std::vector<BoardLayout> looked = LayoutsIn(look.log);
    ASSERT_FALSE(looked.empty()) << look.log;
    const BoardLayout opened = looked.back();
    // The picture's cell nearest its top-right corner.
    int cx = -1, cy = -1;
    for (int d = 0; d < opened.w + opened.h && cx < 0; ++d) {
        for (int x = opened.w - 1; x >= 0 && cx < 0; --x) {
            const int y = opened.h - 1 - (d - (opened.w - 1 - x));
            if (y >= 0 && y < opened.h && opened.Want(x, y) >= 0) {
                cx = x;
                cy = y;
            }
        }
    }
    ASSERT_GE(cx, 0);
    // A point inside the cell, off its label.
    const double px = opened.CellX(cx) - 0.3 * opened.step;
    const double py = opened.CellY(cy) - 0.3 * opened.step;

    std::ostringstream s;
    s << "wait 1.2\nmouse " << Point(px, py) << "\nscreenshot before\n";
    s << "wheel 3 " << Point(px, py) << "\nwait 1.5\nscreenshot zoomed\n";
    s << "size 900 700\nwait 1.5\nscreenshot resized\nquit\n";
    Outcome play = Play("play.txt", s.str(), GetParam());
    ASSERT_EQ(play.exitCode, 0) << play.log;
    EXPECT_EQ(play.Count("[error]"), 0) << play.log;
    const std::vector<BoardLayout> blocks = LayoutsIn(play.log);
    ASSERT_GE(blocks.size(), 3u) << play.log;
    // The last view in the first window (the resized window may report a view before the
    // screen watcher's next look refits it).
    size_t lastBefore = blocks.size() - 1;
    while (lastBefore > 0 && blocks[lastBefore].screenW == 900) {
        --lastBefore;
    }
    const BoardLayout& zoomed = blocks[lastBefore];
    const BoardLayout& resized = blocks.back();

    // Zoomed in three even notches, the cell still under the pointer.
    EXPECT_NEAR(zoomed.step / opened.step, std::pow(1.15, 3), 0.01);
    EXPECT_NEAR(zoomed.CellX(cx) - 0.3 * zoomed.step, px, 1.5);
    EXPECT_NEAR(zoomed.CellY(cy) - 0.3 * zoomed.step, py, 1.5);
    auto before = Shot("before.png"), after = Shot("zoomed.png"), last = Shot("resized.png");
    ASSERT_TRUE(before && after && last);
    EXPECT_LT(Distance(At(before, px, py), At(after, px, py)), 60) << "the same cell's look";

    // After the resize: the new window, framed as a fresh start there, as far zoomed.
    Outcome fresh = Play("fresh.txt", "wait 1.5\nquit\n", "900x700");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.log;
    const std::vector<BoardLayout> freshBlocks = LayoutsIn(fresh.log);
    ASSERT_FALSE(freshBlocks.empty());
    const BoardLayout& start = freshBlocks.back();
    EXPECT_EQ(resized.screenW, 900);
    EXPECT_EQ(resized.screenH, 700);
    EXPECT_EQ(last->width, 900);
    EXPECT_EQ(last->height, 700);
    EXPECT_NEAR(resized.step / start.step, zoomed.step / opened.step, 0.02);
    EXPECT_GE(resized.CellX(cx), 0);
    EXPECT_LE(resized.CellX(cx), 900);
    EXPECT_GE(resized.CellY(cy), 0);
    EXPECT_LE(resized.CellY(cy), 700);
}

INSTANTIATE_TEST_SUITE_P(desktop_feel, DesktopRun, ::testing::Values("1280x720"));
