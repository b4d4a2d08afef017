// The player's view is never behind the controls, on every window shape with the banner shown:
// a picture's first view lies between the palette bar and the top bar's controls, and the cell
// the arrow-key cursor stops on, or the one Tab glides to, is clear of every button and of the
// palette bar. Read from the layout report, as a player's script would aim.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "aids/CellCursor.h"
#include "board/PixelsController.h"
#include "support/ReportedGame.h"

namespace {

using layout::Block;
using layout::Rect;

struct Window {
    const char* name;
    int width, height;
};

void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

// Where the picture's cells are, from a block's "board" line.
struct BoardPlace {
    int w = 0, h = 0;
    double x = 0, y = 0, step = 0;
    static BoardPlace Of(const Block& b) {
        BoardPlace p;
        std::istringstream words(b.lines.at("board"));
        words >> p.w >> p.h >> p.x >> p.y >> p.step;
        return p;
    }
    Rect Cell(int cx, int cy) const {
        return {static_cast<int>(x + (cx - 0.5) * step + 0.5),
                static_cast<int>(y + (cy - 0.5) * step + 0.5), static_cast<int>(step),
                static_cast<int>(step)};
    }
};

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The top of the palette bar: the highest palette entry.
int PaletteTop(const Block& b) {
    int top = 0;
    for (const std::string& key : b.Keys("colour")) {
        top = std::max(top, b.RectOf(key).Top());
    }
    return top;
}

// The lowest edge of the top bar's controls.
int TopBarBottom(const Block& b, int height) {
    int bottom = height;
    for (const std::string& key : {std::string("progress"), std::string("button back")}) {
        if (b.Has(key)) {
            bottom = std::min(bottom, b.RectOf(key).y);
        }
    }
    return bottom;
}

// The cell is inside the screen, above the palette bar and under no button.
void ExpectClear(const Block& b, const Rect& cell, int width, const std::string& what) {
    EXPECT_GE(cell.y, PaletteTop(b) - 1) << what << " is under the palette bar";
    EXPECT_GE(cell.x, -1) << what;
    EXPECT_LE(cell.x + cell.w, width + 1) << what;
    for (const std::string& key : b.Keys("button")) {
        Rect button = b.RectOf(key);
        button = {button.x + 1, button.y + 1, button.w - 2, button.h - 2};  // rounding
        EXPECT_FALSE(Overlaps(cell, button)) << what << " is under " << key;
    }
    if (b.Has("progress")) {
        EXPECT_FALSE(Overlaps(cell, b.RectOf("progress"))) << what << " is under the progress bar";
    }
}

class VisibleBoard : public ::testing::TestWithParam<Window> {};

}  // namespace

TEST_P(VisibleBoard, visible_board_TheFirstViewLiesBetweenThePaletteBarAndTheTopBar) {
    const Window& w = GetParam();
    ReportedGame run(w.width, w.height, true);
    ASSERT_TRUE(run.game->adsController->IsBannerShow());
    const Block b = run.Last();
    const BoardPlace p = BoardPlace::Of(b);
    const Rect first = p.Cell(0, 0);
    const Rect last = p.Cell(p.w - 1, p.h - 1);
    EXPECT_GE(first.y, PaletteTop(b) - 1) << "the bottom row is above the palette bar";
    EXPECT_LE(last.Top(), TopBarBottom(b, w.height) + 1) << "the top row is below the top bar";
    EXPECT_GE(first.x, -1);
    EXPECT_LE(last.x + last.w, w.width + 1);
}

TEST_P(VisibleBoard, visible_board_TheCursorAndTheGlideStopOnlyOnCellsClearOfTheControls) {
    const Window& w = GetParam();
    ReportedGame run(w.width, w.height, true);
    CellCursor& cursor = *run.game->cellCursor;
    run.backend->KeyDown(Key::Right);  // brings the cursor up in the middle
    run.backend->RunFor(0.5);
    ASSERT_TRUE(cursor.IsShown());
    // Out to each corner of the picture, one press a frame, then let the view settle.
    const std::pair<Key, Key> corners[] = {{Key::Left, Key::Down},
                                           {Key::Right, Key::Down},
                                           {Key::Right, Key::Up},
                                           {Key::Left, Key::Up}};
    for (const auto& [across, upDown] : corners) {
        for (int i = 0; i < 40; ++i) {
            run.backend->KeyDown(i % 2 ? across : upDown);
            run.backend->Step();
        }
        run.backend->RunFor(1.0);
        const Block b = run.Last();
        ExpectClear(
            b, BoardPlace::Of(b).Cell(cursor.X(), cursor.Y()), w.width,
            "the cursor at " + std::to_string(cursor.X()) + "," + std::to_string(cursor.Y()));
    }
    // Tab glides to the nearest cell to stitch: several times, from wherever it was.
    for (int i = 0; i < 4; ++i) {
        run.backend->KeyDown(Key::Space);  // stitches it, so the next Tab goes on
        run.backend->Steps(2);
        run.backend->KeyDown(Key::Tab);
        run.backend->RunFor(1.5);
        const Block b = run.Last();
        ExpectClear(
            b, BoardPlace::Of(b).Cell(cursor.X(), cursor.Y()), w.width,
            "the glide's cell " + std::to_string(cursor.X()) + "," + std::to_string(cursor.Y()));
    }
}

INSTANTIATE_TEST_SUITE_P(windows, VisibleBoard,
                         ::testing::Values(Window{"phone", 540, 960}, Window{"desktop", 1280, 720},
                                           Window{"full_hd", 1920, 1080}, Window{"tall", 720, 1600},
                                           Window{"wide", 1600, 500}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });
