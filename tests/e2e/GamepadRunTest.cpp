// The real binary played with a game controller alone, through SDL's game controller API: the
// script's controller is SDL's virtual joystick on the offscreen driver. A first run skips the
// tutorial with the d-pad and A, opens the first picture from the menu and reads where its
// cells and colours are (--report-layout); a second starts on the menu, opens it again and
// closes the advertisement before it with A, stitches the picture to its end with the shoulder
// button (next colour), X (next cell) and A, then B goes back to the menu.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using namespace e2e;

class GamepadRun : public Stitchbook {
protected:
    Outcome Play(const std::string& name, const std::string& text) {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        return Start({"--report-layout", "--script", path});
    }
};

}  // namespace

TEST_F(GamepadRun, gamepad_APictureFromTheMenuToItsEndWithTheControllerAlone) {
    // The tutorial's first press shows the focus on Next; down goes to Skip.
    Outcome look = Play("look.txt",
                        "pad attach\nwait 1.5\npad down\npad down\npad a\nwait 1.5\n"
                        "screenshot 30-gamepad-menu\npad down\npad down\npad a\nwait 1.5\nquit\n");
    ASSERT_EQ(look.exitCode, 0) << look.log;
    EXPECT_EQ(look.Count("Game controller attached"), 1) << look.log;
    const std::vector<BoardLayout> looked = LayoutsIn(look.log);
    ASSERT_FALSE(looked.empty()) << "no picture opened:\n" << look.log;
    const BoardLayout board = looked.back();
    std::vector<int> counts(board.colours.size(), 0);
    for (int y = 0; y < board.h; ++y) {
        for (int x = 0; x < board.w; ++x) {
            if (board.Want(x, y) >= 0) {
                counts[static_cast<size_t>(board.Want(x, y))] += 1;
            }
        }
    }

    // From the menu, once its launch splash has stood: the first press shows the focus on
    // the drawer's button, the next go down to the tabs and the first tile.
    std::ostringstream s;
    s << "pad attach\nwait 4.5\npad down\npad down\npad down\npad a\n";
    // A later start's first picture comes after a full-screen advertisement: the focus starts
    // on its card's "Stitch it now" (the close button comes with the countdown's end), up goes
    // to the close button and A presses it (with no advertisement, A only shows the cell
    // cursor).
    s << "wait 4\nscreenshot 31-gamepad-ad\npad up\npad a\nwait 1.5\n";
    for (size_t c = 0; c < counts.size(); ++c) {
        if (c > 0) {
            s << "pad rb\n";
        }
        for (int i = 0; i < counts[c]; ++i) {
            s << "pad x\nframes 20\npad a\n";  // the glide to the cell takes a moment
        }
    }
    s << "wait 1.5\nscreenshot 32-gamepad-finished\npad b\nwait 1.5\n"
         "screenshot 33-gamepad-back\nquit\n";
    Outcome play = Play("play.txt", s.str());
    ASSERT_EQ(play.exitCode, 0) << play.log;
    EXPECT_EQ(play.Count("[error]"), 0) << play.log;
    const std::vector<BoardLayout> blocks = LayoutsIn(play.log);
    ASSERT_FALSE(blocks.empty()) << play.log;
    bool finished = false;
    for (const BoardLayout& b : blocks) {
        finished = finished || (b.w == board.w && b.Has("clear"));
    }
    EXPECT_TRUE(finished) << "finished: the clear button shows\n" << play.log;
    EXPECT_TRUE(blocks.back().hasMenu) << "B went back to the menu";
    for (const char* shot : {"30-gamepad-menu.png", "31-gamepad-ad.png", "32-gamepad-finished.png",
                             "33-gamepad-back.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }
}
