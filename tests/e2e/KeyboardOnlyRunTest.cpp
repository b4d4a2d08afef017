// A whole picture finished with the keyboard alone, in a desktop window, through the real
// binary: a first run reads where the heart's cells and colours are (--report-layout); a second
// walks the cell cursor over every row with the arrow keys, picks each cell's colour by its
// letter and stitches it with Space, a Shift+arrow line doing part of a row, and leaves the
// first cell for last: Tab glides the view to it and Space finishes the picture. A third run
// opens the picture again: finished.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

using namespace e2e;

class KeyboardOnlyRun : public Stitchbook {
protected:
    Outcome Play(const std::string& name, const std::string& text) {
        std::string path = (out / name).string();
        std::ofstream(path) << text;
        return Start({"--open", "0:0", "--report-layout", "--size", "1280x720", "--script", path});
    }
};

}  // namespace

TEST_F(KeyboardOnlyRun, keyboard_only_APictureFinishedWithKeysAndTheLastCellFound) {
    Outcome look = Play("look.txt", "wait 1.5\nquit\n");
    ASSERT_EQ(look.exitCode, 0) << look.log;
    const std::vector<BoardLayout> looked = LayoutsIn(look.log);
    ASSERT_FALSE(looked.empty()) << look.log;
    const BoardLayout board = looked.back();
    ASSERT_LE(board.colours.size(), 26u) << "one letter key per colour";

    // The cells in the order the cursor walks them: rows from the bottom, each row turning back.
    struct Cell {
        int x, y, want;
    };
    std::vector<Cell> walk;
    for (int y = 0; y < board.h; ++y) {
        for (int i = 0; i < board.w; ++i) {
            const int x = y % 2 == 0 ? i : board.w - 1 - i;
            walk.push_back({x, y, board.Want(x, y)});
        }
    }
    const Cell* last = nullptr;  // the first cell to stitch is left for the guide
    for (const Cell& c : walk) {
        if (c.want >= 0) {
            last = &c;
            break;
        }
    }
    ASSERT_NE(last, nullptr);

    std::ostringstream s;
    s << "wait 1.2\n";
    // The first arrow shows the cursor; then to the bottom-left corner (it stops at the edges).
    s << "key left\n";
    for (int i = 0; i < board.w; ++i) {
        s << "key left\n";
    }
    for (int i = 0; i < board.h; ++i) {
        s << "key down\n";
    }
    int selected = -1;
    bool lined = false;
    for (size_t i = 0; i < walk.size(); ++i) {
        const Cell& c = walk[i];
        const char* along = c.y % 2 == 0 ? "right" : "left";
        if (c.want >= 0 && &c != last) {
            if (c.want != selected) {
                s << "key " << static_cast<char>('a' + c.want) << "\n";
                selected = c.want;
            }
            // Once, where the next cell of the row wants the same colour, a Shift+arrow
            // stitches both; the next plain key lets Shift go.
            const bool sameRowNext = i + 1 < walk.size() && walk[i + 1].y == c.y;
            if (!lined && sameRowNext && walk[i + 1].want == c.want) {
                s << "key shift+" << along << "\n";
                lined = true;
                ++i;
            } else {
                s << "key space\n";
            }
        }
        if (i + 1 < walk.size()) {
            const bool rowEnd = walk[i + 1].y != walk[i].y;
            s << "key " << (rowEnd ? "up" : (walk[i].y % 2 == 0 ? "right" : "left")) << "\n";
        }
    }
    s << "wait 0.3\nscreenshot 14-keyboard-before-last\n";
    s << "key tab\nwait 0.2\nscreenshot 14-keyboard-find-last\nwait 0.8\n";
    s << "screenshot 14-keyboard-found\n";
    s << "key " << static_cast<char>('a' + last->want) << "\nkey space\n";
    s << "wait 1.5\nscreenshot 14-keyboard-finished\nquit\n";
    Outcome play = Play("play.txt", s.str());
    ASSERT_EQ(play.exitCode, 0) << play.log;
    EXPECT_EQ(play.Count("[error]"), 0) << play.log;
    const std::vector<BoardLayout> blocks = LayoutsIn(play.log);
    ASSERT_FALSE(blocks.empty());
    EXPECT_TRUE(blocks.back().Has("clear")) << "finished: the clear button shows";
    for (const char* shot : {"14-keyboard-before-last.png", "14-keyboard-find-last.png",
                             "14-keyboard-found.png", "14-keyboard-finished.png"}) {
        auto picture = Shot(shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->width, 1280);
        EXPECT_EQ(picture->height, 720);
    }
    // Tab brought the view to the cell left over: the last layout before the end has it in
    // the middle of the area over the palette bar.
    const BoardLayout* found = nullptr;
    for (const BoardLayout& b : blocks) {
        if (!b.Has("clear") && b.w == board.w) {
            found = &b;
        }
    }
    ASSERT_NE(found, nullptr);
    const double freeMiddle = (found->screenH + found->entries.front().y +
                               found->entries.front().h) * 0.5;
    EXPECT_NEAR(found->CellX(last->x), found->screenW * 0.5, found->step);
    EXPECT_NEAR(found->CellY(last->y), freeMiddle, found->step * 1.5);

    Outcome again = Play("again.txt", "wait 1.5\nquit\n");
    ASSERT_EQ(again.exitCode, 0) << again.log;
    const std::vector<BoardLayout> reopened = LayoutsIn(again.log);
    ASSERT_FALSE(reopened.empty());
    EXPECT_TRUE(reopened.back().Has("clear")) << "still finished";
}
