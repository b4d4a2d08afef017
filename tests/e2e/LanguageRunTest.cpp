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
    // edge; the no button (the back arrow) 112 units right of the middle (left of it for right
    // to left, where the answers change sides), 120 units above the card's bottom.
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
    const int noX = static_cast<int>(W / 2 + (rtl ? -112 : 112) * SCALE);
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

// The tutorial and the menu in Russian and in Arabic. The tutorial's first page: its text is
// written between the arrows, which swap sides for Arabic (next on the left). A later start's
// menu: the selected collection's tab stands at the reading direction's start with its caption
// inked, and the options row reads from that side too (help first, exit last).
namespace {

class MenuLanguageRun : public e2e::Stitchbook, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        e2e::Stitchbook::SetUp();
#if STITCH_E2E_SANITIZED
        GTEST_SKIP() << "long end-to-end runs are left to the release build";
#endif
    }
    Outcome Run(const std::string& name, const std::string& script, bool report = true) {
        const std::string path = (out / name).string();
        std::ofstream(path) << script;
        std::vector<std::string> args{"--size", "540x960", "--lang", GetParam(), "--script", path};
        if (report) {
            args.push_back("--report-layout");
        }
        Outcome run = Start(args);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.Count("[error]"), 0) << run.log;
        EXPECT_EQ(run.Count("is missing in"), 0) << "every text is in the table";
        return run;
    }
};

// Dark pixels (ink) inside the box.
int DarkIn(const std::shared_ptr<const Texture>& shot, const Box& box) {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgb c = At(shot, x, y);
            n += c.r + c.g + c.b < 330 ? 1 : 0;
        }
    }
    return n;
}

// The mean x of the pixels near `colour` inside the box, or -1 without any.
double MeanXOf(const std::shared_ptr<const Texture>& shot, const Box& box, Rgb colour) {
    double sum = 0;
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (Distance(At(shot, x, y), colour) < 40) {
                sum += x;
                ++n;
            }
        }
    }
    return n > 20 ? sum / n : -1;
}

}  // namespace

TEST_P(MenuLanguageRun, TheTutorialAndTheMenuReadInTheLanguagesDirection) {
    const bool rtl = std::string(GetParam()) == "ar";
    // The first start: the tutorial's first page.
    Outcome first = Run("tutorial.txt", "wait 1.5\nscreenshot tutorial\nlog shown\nquit\n");
    const std::vector<e2e::BoardLayout> blocks = e2e::LayoutsIn(first.log);
    ASSERT_FALSE(blocks.empty()) << first.log;
    const e2e::BoardLayout help = blocks.back();
    ASSERT_TRUE(help.Has("help-next") && help.Has("help-previous") && help.Has("help-skip"))
        << first.log;
    const Box next = help.buttons.at("help-next");
    const Box previous = help.buttons.at("help-previous");
    EXPECT_EQ(next.Cx() < W / 2, rtl) << "next stands at the end of the reading direction";
    EXPECT_EQ(previous.Cx() > W / 2, rtl);
    auto tutorial = Shot("tutorial.png");
    ASSERT_TRUE(tutorial);
    // The page's text runs between the arrows, on their line.
    const int left = std::min(next.x, previous.x) + next.w + 10;
    const int right = std::max(next.x, previous.x) - 10;
    const Box textBox{left, next.Cy() - 45, right - left, 90};
    EXPECT_GT(DarkIn(tutorial, textBox), 150) << "the first page is written";

    // Skip it; the next start shows the menu. Then open the options.
    const Box skip = help.buttons.at("help-skip");
    Run("skip.txt", "wait 1.5\ntap " + e2e::Point(skip.Cx(), skip.Cy()) + "\nwait 1\nquit\n",
        false);
    Outcome look = Run("look.txt", "wait 5\nquit\n");
    const std::vector<e2e::BoardLayout> menus = e2e::LayoutsIn(look.log);
    ASSERT_FALSE(menus.empty()) << look.log;
    const e2e::BoardLayout menu = menus.back();
    ASSERT_TRUE(menu.Has("options")) << look.log;
    const Box options = menu.buttons.at("options");
    Run("menu.txt",
        "wait 5\nscreenshot menu\ntap " + e2e::Point(options.Cx(), options.Cy()) +
            "\nwait 1\nscreenshot options\nquit\n",
        false);

    const e2e::Tab* selected = nullptr;
    for (const e2e::Tab& tab : menu.tabs) {
        if (tab.selected) {
            selected = &tab;
        }
    }
    ASSERT_NE(selected, nullptr) << look.log;
    EXPECT_EQ(selected->rect.Cx() > W / 2, rtl) << "the first collection's tab starts the row";
    auto shown = Shot("menu.png");
    ASSERT_TRUE(shown);
    const Box caption{selected->rect.x + 10, selected->rect.y + 4, selected->rect.w - 20,
                      selected->rect.h * 3 / 10};
    EXPECT_GT(DarkIn(shown, caption), 60) << "the tab's name is written";

    // Under the top bar, beside the options button: help (sage) and exit (rose).
    auto open = Shot("options.png");
    ASSERT_TRUE(open);
    const Box band{W / 3, options.y - 130, W - W / 3, 110};
    const double helpX = MeanXOf(open, band, Rgb{107, 158, 133});
    const double exitX = MeanXOf(open, band, Rgb{214, 107, 102});
    ASSERT_GT(helpX, 0) << "the help button shows";
    ASSERT_GT(exitX, 0) << "the exit button shows";
    EXPECT_EQ(helpX > exitX, rtl) << "help comes first in the reading direction";
}

INSTANTIATE_TEST_SUITE_P(languages, MenuLanguageRun, ::testing::Values("ru", "ar"));
