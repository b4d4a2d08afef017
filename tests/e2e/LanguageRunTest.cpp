// The game screen in Russian and in Arabic in the real binary: the heart is stitched by taps on
// its palette entries and cells, then the clear button opens the dialog. Russian reads left to
// right with Cyrillic labels; Arabic is mirrored (the progress bar on the right, the menu and
// clear buttons on the left, the dialog's back arrow pointing right); in both the dialog's
// question box carries ink. Positions come from --report-layout and the screen's own layout
// (canvas units at half scale on a 540 x 960 window).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using e2e::At;
using e2e::Box;
using e2e::Distance;
using e2e::Outcome;
using e2e::Rgb;

constexpr int W = 540;
constexpr int H = 960;
constexpr double SCALE = 0.5;  // canvas units to pixels on this window

class GameScreenLanguageRun : public e2e::Stitchbook,
                              public ::testing::WithParamInterface<const char*> {};

// How many pixels of the box (centre cx, cy; pixels, from the bottom) differ from `ground`.
int InkIn(const std::shared_ptr<const Texture>& shot, int cx, int cy, int w, int h, Rgb ground) {
    int ink = 0;
    for (int y = cy - h / 2; y < cy + h / 2; ++y) {
        for (int x = cx - w / 2; x < cx + w / 2; ++x) {
            ink += Distance(At(shot, x, y), ground) > 200;
        }
    }
    return ink;
}

}  // namespace

TEST_P(GameScreenLanguageRun, TheClearDialogSpeaksTheLanguageInItsReadingDirection) {
    const std::string language = GetParam();
    const bool rtl = language == "ar";
    const std::string size = std::to_string(W) + "x" + std::to_string(H);
    const std::string look = (out / "look.txt").string();
    std::ofstream(look) << "wait 1.0\nquit\n";
    Outcome first = Start(
        {"--open", "0:0", "--report-layout", "--size", size, "--lang", language, "--script", look});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::vector<e2e::BoardLayout> layouts = e2e::LayoutsIn(first.log);
    ASSERT_FALSE(layouts.empty()) << first.log;
    const e2e::BoardLayout board = layouts.back();
    ASSERT_EQ(board.entries.size(), 3u);

    // Each colour's entry, then every cell that wants it; then the clear button of the top bar.
    std::ostringstream script;
    script << "wait 1.0\n";
    for (size_t k = 0; k < board.entries.size(); ++k) {
        script << "tap " << board.entries[k].Cx() << " " << board.entries[k].Cy() << "\nwait 0.1\n";
        for (int cy = 0; cy < board.h; ++cy) {
            for (int cx = 0; cx < board.w; ++cx) {
                if (board.Want(cx, cy) == static_cast<int>(k)) {
                    script << "tap " << std::lround(board.CellX(cx)) << " "
                           << std::lround(board.CellY(cy)) << "\n";
                }
            }
        }
    }
    const double clearX = rtl ? 176.5 * SCALE : W - 176.5 * SCALE;
    script << "wait 2.5\nscreenshot stitched\ntap " << std::lround(clearX) << " "
           << std::lround(H - 64.5 * SCALE) << "\nwait 0.8\nscreenshot dialog\nquit\n";
    const std::string play = (out / "play.txt").string();
    std::ofstream(play) << script.str();
    Outcome run = Start({"--open", "0:0", "--size", size, "--lang", language, "--script", play});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
    EXPECT_EQ(run.Count("[warning]"), 0) << run.log;
    EXPECT_EQ(run.Count("is missing in"), 0) << "every text of the screen is in the table";

    // The progress bar stands at the reading direction's start.
    EXPECT_EQ(board.progress.Cx() > W / 2, rtl) << first.log;

    auto dialog = Shot("dialog.png");
    ASSERT_TRUE(dialog);
    // The card: 760 x 460 units, its centre 420 units below the middle (the picture stays in
    // sight above it); its question box 660 x 150 units, centred 130 units below the card's top
    // edge; the no button (the back arrow) 112 units right of the middle, 120 units above the
    // card's bottom.
    constexpr double CARD_DROP = 420;
    const int cardTop = static_cast<int>(H / 2 + (230 - CARD_DROP) * SCALE);
    const Rgb card = At(dialog, W / 2, cardTop - 8);
    const int questionY = static_cast<int>(cardTop - 130 * SCALE);
    const int ink = InkIn(dialog, W / 2, questionY, static_cast<int>(660 * SCALE),
                          static_cast<int>(150 * SCALE), card);
    EXPECT_GT(ink, 400) << "the question is written in the box";
    // No ink above the box: the text stays inside it.
    EXPECT_LT(InkIn(dialog, W / 2, cardTop - 12, static_cast<int>(660 * SCALE), 16, card), 5);

    // The back arrow's head carries more of its white than its tail: left of the button's
    // middle when it points left (left to right), right of it when mirrored.
    const int noX = static_cast<int>(W / 2 + 112 * SCALE);
    const int noY = static_cast<int>(H / 2 + (-CARD_DROP - 230 + 120) * SCALE);
    double sum = 0;
    int count = 0;
    for (int y = noY - 16; y < noY + 16; ++y) {
        for (int x = noX - 16; x < noX + 16; ++x) {
            const Rgb c = At(dialog, x, y);
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                sum += x;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 20) << "the back arrow shows";
    const double middle = sum / count;
    if (rtl) {
        EXPECT_GT(middle, noX) << "the back arrow points right";
    } else {
        EXPECT_LT(middle, noX) << "the back arrow points left";
    }
}

INSTANTIATE_TEST_SUITE_P(languages, GameScreenLanguageRun, ::testing::Values("ru", "ar"));
