// Stitching a whole picture in the real binary, in a phone-shaped and a desktop-shaped window:
// a first run opens the heart (--open 0:0) and reads where the board, its cells and the palette
// are (--report-layout); a second one stitches every cell with mouse taps, mouse drags, finger
// taps and swipes, picking colours by palette tap and by key; its screenshots show grey cells
// turning into crosses of their own colour, the progress bar filling to its end, the view zooming
// out and confetti flying. A third run opens the picture again: still complete.
#include <algorithm>
#include <cmath>
#include <filesystem>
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

bool IsGrey(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 12;
}

// The cells whose thread shows its own palette colour: a point on the cross's diagonal, a third
// of a cell from the centre (clear of the label), shows that colour (an unstitched cell shows
// a grey square there, even for white).
struct Stitched {
    int crosses = 0;
    int cells = 0;
    std::string firstMiss;
};
Stitched CountCrosses(const std::shared_ptr<const Texture>& shot, const BoardLayout& board) {
    Stitched s;
    for (int cy = 0; cy < board.h; ++cy) {
        for (int cx = 0; cx < board.w; ++cx) {
            const int want = board.Want(cx, cy);
            if (want < 0) {
                continue;
            }
            ++s.cells;
            // The cross's arm near the cell's corner, within a pixel: where the picture stands
            // on the pixel grid shifts the shading of the cross's texture by one.
            Rgb seen{};
            bool cross = false;
            for (int d = 0; d < 9 && !cross; ++d) {
                seen = At(shot, board.CellX(cx) - board.step / 3 + (d % 3 - 1),
                          board.CellY(cy) - board.step / 3 + (d / 3 - 1));
                bool nearest = true;
                for (size_t k = 0; k < board.colours.size(); ++k) {
                    if (static_cast<int>(k) != want &&
                        Distance(seen, board.colours[k]) <=
                            Distance(seen, board.colours[static_cast<size_t>(want)])) {
                        nearest = false;
                    }
                }
                cross = nearest && Distance(seen, board.colours[static_cast<size_t>(want)]) < 30;
            }
            if (cross) {
                ++s.crosses;
            } else if (s.firstMiss.empty()) {
                std::ostringstream m;
                m << "cell " << cx << "," << cy << " shows " << seen.r << " " << seen.g << " "
                  << seen.b;
                s.firstMiss = m.str();
            }
        }
    }
    return s;
}

// Unstitched cells show a grey square with a label.
int CountGreyCells(const std::shared_ptr<const Texture>& shot, const BoardLayout& board) {
    int grey = 0;
    for (int cy = 0; cy < board.h; ++cy) {
        for (int cx = 0; cx < board.w; ++cx) {
            if (board.Want(cx, cy) >= 0 && IsGrey(At(shot, board.CellX(cx) - board.step / 3,
                                                     board.CellY(cy) - board.step / 3))) {
                ++grey;
            }
        }
    }
    return grey;
}

// Confetti: strongly coloured pixels of one screenshot where a later one of the same view,
// once the confetti has gone, shows something else.
int ConfettiPixels(const std::shared_ptr<const Texture>& shot,
                   const std::shared_ptr<const Texture>& after) {
    int count = 0;
    for (int y = 0; y < shot->height; y += 2) {
        for (int x = 0; x < shot->width; x += 2) {
            const Rgb c = At(shot, x, y);
            const bool coloured = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 90;
            count += coloured && Distance(c, At(after, x, y)) > 100 ? 1 : 0;
        }
    }
    return count;
}

// How far right the progress bar's fill reaches along its middle line, in pixels from the bar's
// left edge.
int FillEnd(const std::shared_ptr<const Texture>& shot, const Box& bar, Rgb fill) {
    int end = 0;
    for (int x = bar.x; x < bar.x + bar.w; ++x) {
        if (Distance(At(shot, x, bar.y + bar.h / 2.0), fill) < 40) {
            end = x - bar.x + 1;
        }
    }
    return end;
}

struct Shape {
    const char* name;
    const char* size;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

class CompletionRun : public e2e::Stitchbook, public ::testing::WithParamInterface<Shape> {
protected:
    Outcome Play(const std::string& name, const std::string& text) {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        // This run checks the board's plain look (grey squares, then crosses): the player aids'
        // highlight, on by default, is switched off.
        std::filesystem::create_directories(out / "data");
        std::ofstream(out / "data" / "aids.json") << "{\"highlight\": false}\n";
        return Start(
            {"--open", "0:0", "--report-layout", "--size", GetParam().size, "--script", path});
    }
};

// One run of cells stitched in one go: a tap on a lone cell, else a stroke from its first cell to
// its last at three frames a cell (the pen stitches the cell under the pointer every frame).
void Stroke(std::ostream& s, const BoardLayout& board, const CellRun& r, const char* tap,
            const char* stroke) {
    const std::string from = Point(board.CellX(r.x0), board.CellY(r.y));
    if (r.x0 == r.x1) {
        s << tap << " " << from << "\n";
    } else {
        s << stroke << " " << from << " " << Point(board.CellX(r.x1), board.CellY(r.y)) << " "
          << (r.x1 - r.x0 + 1) * 3 / 60.0 << "\n";
    }
}

}  // namespace

TEST_P(CompletionRun, StitchingEveryCellCompletesThePictureAndItStaysComplete) {
    Outcome look = Play("look.txt", "wait 1.5\nquit\n");
    ASSERT_EQ(look.exitCode, 0) << look.log;
    std::vector<BoardLayout> looked = LayoutsIn(look.log);
    ASSERT_FALSE(looked.empty()) << look.log;
    const BoardLayout board = looked.back();
    ASSERT_EQ(board.w, 8);
    ASSERT_EQ(board.h, 8);
    ASSERT_EQ(board.rows.size(), 8u);
    ASSERT_EQ(board.colours.size(), 3u) << "the heart has three colours";
    for (const std::vector<int>& row : board.rows) {
        ASSERT_EQ(row.size(), 8u);
    }
    // A finger gives finger-sized controls, which on the desktop window take more room and
    // frame the board anew: where things are once a finger was used (it picks colour C).
    const std::string chipC = Point(board.entries[2].Cx(), board.entries[2].Cy());
    Outcome touchLook =
        Play("look-touch.txt", "wait 1.5\ntouch-tap " + chipC + "\nwait 1.0\nquit\n");
    ASSERT_EQ(touchLook.exitCode, 0) << touchLook.log;
    std::vector<BoardLayout> touchLooked = LayoutsIn(touchLook.log);
    ASSERT_FALSE(touchLooked.empty()) << touchLook.log;
    const BoardLayout touched = touchLooked.back();

    // Colour A by palette tap and mouse taps, B by key and mouse drags, C by key and fingers;
    // the last cell of C is stitched alone, so the screenshots bracket the completion.
    std::ostringstream s;
    s << "wait 1.0\nscreenshot opened\n";
    s << "tap " << Point(board.entries[0].Cx(), board.entries[0].Cy()) << "\n";
    for (const CellRun& r : RunsOf(board, 0)) {
        for (int x = r.x0; x <= r.x1; ++x) {
            s << "tap " << Point(board.CellX(x), board.CellY(r.y)) << "\n";
        }
    }
    s << "wait 0.3\nscreenshot tapped\nkey b\n";
    for (const CellRun& r : RunsOf(board, 1)) {
        Stroke(s, board, r, "tap", "drag");
    }
    s << "key c\n";
    const std::vector<CellRun> runsOfC = RunsOf(board, 2);
    ASSERT_FALSE(runsOfC.empty());
    // The first finger stroke lands where the mouse's layout put the cells; the controls take
    // the finger's size after it, and the other strokes aim at where that layout puts them.
    bool fingerUsed = false;
    auto byFinger = [&](const CellRun& r) {
        Stroke(s, fingerUsed ? touched : board, r, "touch-tap", "swipe");
        if (!fingerUsed) {
            s << "wait 1.0\n";
            fingerUsed = true;
        }
    };
    // The top row of C comes last, so the screenshots bracket the completion.
    const int lastRow = runsOfC.back().y;
    int heldBack = 0;
    for (const CellRun& r : runsOfC) {
        if (r.y != lastRow) {
            byFinger(r);
        } else {
            heldBack += r.x1 - r.x0 + 1;
        }
    }
    s << "wait 0.5\nscreenshot almost\n";
    for (const CellRun& r : runsOfC) {
        if (r.y == lastRow) {
            byFinger(r);
        }
    }
    // The mouse again: the controls and the board's framing are the mouse's from here on.
    s << "screenshot done\nmouse " << Point(board.CellX(0), board.CellY(0)) << "\n";
    s << "wait 0.6\nscreenshot zoomed\n";
    s << "wait 0.6\nscreenshot celebrated\n";
    s << "wait 5\nscreenshot settled\nquit\n";
    Outcome play = Play("play.txt", s.str());
    ASSERT_EQ(play.exitCode, 0) << play.log;
    EXPECT_EQ(play.Count("[error]"), 0) << play.log;

    auto opened = Shot("opened.png"), tapped = Shot("tapped.png"), almost = Shot("almost.png"),
         done = Shot("done.png"), zoomed = Shot("zoomed.png"), celebrated = Shot("celebrated.png"),
         settled = Shot("settled.png");
    ASSERT_TRUE(opened && tapped && almost && done && zoomed && celebrated && settled);

    // Grey squares at first; the taps turned exactly colour A's cells into crosses, and every
    // stitch but the last left a cross of its own colour.
    const Stitched none = CountCrosses(opened, board);
    EXPECT_EQ(none.crosses, 0);
    EXPECT_EQ(CountGreyCells(opened, board), none.cells);
    int cellsOfA = 0;
    for (const CellRun& r : RunsOf(board, 0)) {
        cellsOfA += r.x1 - r.x0 + 1;
    }
    EXPECT_EQ(CountCrosses(tapped, board).crosses, cellsOfA);
    const Stitched nearly = CountCrosses(almost, touched);
    EXPECT_EQ(nearly.crosses, nearly.cells - heldBack) << nearly.firstMiss;

    // The bar reaches its end only with the last stitch.
    const Box& bar = touched.progress;
    const Rgb fill = At(done, bar.x + bar.w * 0.75, bar.y + bar.h / 2.0);
    const int full = FillEnd(done, bar, fill);
    EXPECT_GE(full, bar.w * 0.97) << "a full bar";
    EXPECT_LT(FillEnd(almost, bar, fill), full - bar.w * heldBack / nearly.cells / 2)
        << "a bar short of its end";

    // The view zooms out: the whole picture smaller, every cell a cross of its colour, and
    // confetti flying over it that has gone a few seconds later.
    std::vector<BoardLayout> played = LayoutsIn(play.log);
    ASSERT_FALSE(played.empty());
    BoardLayout wide = played.back();
    EXPECT_LT(wide.step, board.step * 0.95) << "the view zooms out after the completion";
    const Stitched all = CountCrosses(settled, wide);
    EXPECT_EQ(all.crosses, all.cells) << all.firstMiss;
    EXPECT_EQ(all.cells, none.cells);
    EXPECT_GT(std::max(ConfettiPixels(zoomed, settled), ConfettiPixels(celebrated, settled)), 200)
        << "confetti";

    // Opened again: complete, at the wide view, with the bar full.
    Outcome again = Play("again.txt", "wait 1.0\nscreenshot again\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.log;
    std::vector<BoardLayout> reopened = LayoutsIn(again.log);
    ASSERT_FALSE(reopened.empty()) << again.log;
    BoardLayout back = reopened.back();
    auto shot = Shot("again.png");
    ASSERT_TRUE(shot);
    const Stitched kept = CountCrosses(shot, back);
    EXPECT_EQ(kept.crosses, kept.cells) << kept.firstMiss;
    EXPECT_EQ(kept.cells, all.cells);
    EXPECT_NEAR(back.step, wide.step, 0.5) << "a complete picture opens at the wide view";
    EXPECT_GE(FillEnd(shot, back.progress, fill), back.progress.w * 0.97);
}

INSTANTIATE_TEST_SUITE_P(completion, CompletionRun,
                         ::testing::Values(Shape{"Phone", "540x960"}, Shape{"Desktop", "1280x720"}),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             return param.param.name;
                         });
