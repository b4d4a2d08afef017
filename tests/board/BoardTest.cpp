// The board's state as plain data: cells in save order, the palette bar's colour order, the
// counts kept through every operation, strokes that undo exactly, and the fill's region.
#include <gtest/gtest.h>

#include <random>

#include "board/Board.h"

namespace {

constexpr Color R{1, 0, 0, 1};
constexpr Color G{0, 1, 0, 1};
constexpr Color B{0, 0, 1, 1};
constexpr Color T{0, 0, 0, 0};

// Rows are given top row first, as they read; the board keeps them from the bottom.
Board Make(const std::vector<std::vector<Color>>& rowsTopFirst,
           const std::vector<bool>* stitched = nullptr) {
    const int h = static_cast<int>(rowsTopFirst.size());
    const int w = h ? static_cast<int>(rowsTopFirst[0].size()) : 0;
    std::vector<Color> pixels;
    for (int y = 0; y < h; ++y) {
        const auto& row = rowsTopFirst[static_cast<size_t>(h - 1 - y)];
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return Board::FromPixels(w, h, pixels, stitched);
}

// The counts as they must be, recounted from the looks.
void ExpectCountsAgree(const Board& board) {
    int stitched = 0;
    std::vector<int> perColour(board.Palette().size(), 0);
    for (int c = 0; c < board.CellCount(); ++c) {
        if (board.IsStitched(c)) {
            stitched += 1;
            perColour[static_cast<size_t>(board.PaletteIndexOf(c))] += 1;
        }
    }
    EXPECT_EQ(board.StitchedCount(), stitched);
    for (size_t p = 0; p < perColour.size(); ++p) {
        EXPECT_EQ(board.StitchedOf(static_cast<int>(p)), perColour[p]) << "colour " << p;
    }
}

TEST(BoardValue, CellsFollowTheSaveOrderAndSkipTransparentPixels) {
    // bottom row: R T G; top row: B R T
    Board board = Make({{B, R, T}, {R, T, G}});
    ASSERT_EQ(board.CellCount(), 4);
    EXPECT_EQ(board.CellAt(0, 0), 0);
    EXPECT_EQ(board.CellAt(1, 0), Board::NO_CELL);
    EXPECT_EQ(board.CellAt(2, 0), 1);
    EXPECT_EQ(board.CellAt(0, 1), 2);
    EXPECT_EQ(board.CellAt(1, 1), 3);
    EXPECT_EQ(board.CellAt(2, 1), Board::NO_CELL);
    EXPECT_EQ(board.CellAt(-1, 0), Board::NO_CELL);
    EXPECT_EQ(board.CellAt(0, 2), Board::NO_CELL);
    EXPECT_EQ(board.CellX(1), 2);
    EXPECT_EQ(board.CellY(2), 1);
    EXPECT_EQ(board.ColorOf(2), B);
}

TEST(BoardValue, PaletteIsInHueOrderWithCellsCounted) {
    Board board = Make({{B, G, R}, {B, R, B}});
    ASSERT_EQ(board.Palette(), (std::vector<Color>{R, G, B}));
    EXPECT_EQ(board.CellsOf(0), 2);
    EXPECT_EQ(board.CellsOf(1), 1);
    EXPECT_EQ(board.CellsOf(2), 3);
    EXPECT_EQ(board.CellsOf(7), 0);
    EXPECT_EQ(board.PaletteIndexOf(B), 2);
    EXPECT_EQ(board.PaletteIndexOf(Color{1, 1, 0, 1}), -1);
    for (int c = 0; c < board.CellCount(); ++c) {
        EXPECT_EQ(board.Palette()[static_cast<size_t>(board.PaletteIndexOf(c))], board.ColorOf(c));
    }
}

TEST(BoardValue, BadSizesGiveAnEmptyBoard) {
    const std::vector<Color> four(4, R);
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-2, -2}, {3, 1}, {2, 3}, {40000, 1}}) {
        Board board = Board::FromPixels(w, h, four);
        EXPECT_EQ(board.CellCount(), 0) << w << "x" << h;
        EXPECT_FALSE(board.IsComplete());
        EXPECT_EQ(board.Progress(), 0.0f);
    }
}

TEST(BoardValue, SavedStitchesAreRestoredAndShorterOrLongerRecordsAreSafe) {
    const std::vector<bool> saved{true, false, true, true, true, true};  // two past the end
    Board board = Make({{R, G}, {R, G}}, &saved);
    EXPECT_EQ(board.StitchedCount(), 3);
    EXPECT_EQ(board.StitchedMarks(), (std::vector<bool>{true, false, true, true}));
    ExpectCountsAgree(board);
    const std::vector<bool> shorter{true};
    EXPECT_EQ(Make({{R, G}, {R, G}}, &shorter).StitchedCount(), 1);
}

TEST(BoardValue, StitchRules) {
    Board board = Make({{R, G}});
    // Wrong colour shows as a warning, a second wrong colour replaces it.
    Board::Change wrong = board.Stitch(0, G, 0.5f);
    EXPECT_TRUE(wrong.Changed());
    EXPECT_EQ(board.LookOf(0), (Board::Look{PixelStatus::Warning, G, 0.5f}));
    board.Stitch(0, B, 0.1f);
    EXPECT_EQ(board.LookOf(0).wrong, B);
    EXPECT_EQ(board.StitchedCount(), 0);
    // The right colour over a warning stitches it.
    board.Stitch(0, R, 0.3f);
    EXPECT_EQ(board.StatusOf(0), PixelStatus::Filled);
    EXPECT_EQ(board.StitchedCount(), 1);
    // A right stitch takes nothing more.
    EXPECT_FALSE(board.Stitch(0, G, 0.5f).Changed());
    EXPECT_FALSE(board.Stitch(0, R, 0.3f).Changed());
    EXPECT_EQ(board.StatusOf(0), PixelStatus::Filled);
    // Out of range changes nothing.
    EXPECT_FALSE(board.Stitch(9, R, 0).Changed());
    EXPECT_FALSE(board.Stitch(-1, R, 0).Changed());
    EXPECT_FALSE(board.Unstitch(9).Changed());
    // Unstitch takes right and wrong stitches away.
    board.Stitch(1, R, 0.3f);
    board.Unstitch(0);
    board.Unstitch(1);
    EXPECT_EQ(board.LookOf(0), Board::Look{});
    EXPECT_EQ(board.LookOf(1), Board::Look{});
    ExpectCountsAgree(board);
}

TEST(BoardValue, CompletionAndClear) {
    Board board = Make({{R, G}});
    board.Stitch(0, R, 0);
    EXPECT_FALSE(board.IsComplete());
    board.Stitch(1, G, 0);
    EXPECT_TRUE(board.IsComplete());
    EXPECT_EQ(board.Progress(), 1.0f);
    EXPECT_EQ(board.LeftOf(0), 0);
    board.Clear();
    EXPECT_EQ(board.StitchedCount(), 0);
    EXPECT_EQ(board.LeftOf(1), 1);
    ExpectCountsAgree(board);
}

// Random strokes of stitches, wrong stitches, unstitches and fills: undoing them all in
// reverse gives back the board exactly; redoing them gives the board they made.
TEST(BoardValue, StrokesUndoAndRedoExactly) {
    std::mt19937 random(7);
    std::vector<std::vector<Color>> rows(12, std::vector<Color>(14));
    const Color choices[] = {R, G, B, T};
    for (auto& row : rows) {
        for (Color& c : row) {
            c = choices[random() % 4];
        }
    }
    Board board = Make(rows);
    const Board start = board;
    std::vector<Board::Stroke> strokes;
    std::vector<Board> after;
    for (int s = 0; s < 60; ++s) {
        Board::Stroke stroke;
        const int kind = static_cast<int>(random() % 4);
        const int cell = static_cast<int>(random() % static_cast<unsigned>(board.CellCount()));
        const Color colour = choices[random() % 3];
        if (kind == 3) {
            stroke = board.Fill(cell, colour, 0.4f);
        } else {
            for (int i = 0; i < 5; ++i) {
                const int at = (cell + i) % board.CellCount();
                Board::Change change =
                    kind == 2 ? board.Unstitch(at) : board.Stitch(at, colour, 0.4f);
                if (change.Changed()) {
                    stroke.push_back(change);
                }
            }
        }
        strokes.push_back(stroke);
        after.push_back(board);
        ExpectCountsAgree(board);
    }
    const Board end = board;
    for (size_t i = strokes.size(); i-- > 0;) {
        ASSERT_EQ(board, after[i]);
        board.Undo(strokes[i]);
    }
    EXPECT_EQ(board, start);
    for (const auto& stroke : strokes) {
        board.Redo(stroke);
    }
    EXPECT_EQ(board, end);
    ExpectCountsAgree(board);
}

TEST(BoardValue, fill_tool_StopsAtOtherColoursAndTheEdgeAndPassesStitchedCells) {
    // The R region left of the G wall, including a stitched R cell in its middle; the R cells
    // right of the wall and the diagonal one are not connected.
    Board board = Make({
        {R, R, G, R},
        {R, R, G, R},
        {G, R, G, G},
        {R, G, R, T},
    });
    const int stitchedMiddle = board.CellAt(1, 2);
    board.Stitch(stitchedMiddle, R, 0);
    const Board::Stroke stroke = board.Fill(board.CellAt(0, 3), R, 0);
    EXPECT_EQ(stroke.size(), 4u);  // (0,3) (1,3) (0,2) (1,1); (1,2) was stitched already
    for (auto [x, y] : {std::pair{0, 3}, {1, 3}, {0, 2}, {1, 2}, {1, 1}}) {
        EXPECT_TRUE(board.IsStitched(board.CellAt(x, y))) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{3, 3}, {3, 2}, {0, 0}, {2, 0}}) {
        EXPECT_FALSE(board.IsStitched(board.CellAt(x, y))) << x << "," << y;
    }
    EXPECT_EQ(stroke.front().cell, board.CellAt(0, 3));  // from the tapped cell outwards
    board.Undo(stroke);
    EXPECT_EQ(board.StitchedCount(), 1);
    // Another colour on the tapped cell is one wrong stitch, as the pen's.
    const Board::Stroke wrong = board.Fill(board.CellAt(0, 3), G, 0.7f);
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(board.StatusOf(board.CellAt(0, 3)), PixelStatus::Warning);
    EXPECT_EQ(board.StatusOf(board.CellAt(1, 3)), PixelStatus::Empty);
}

}  // namespace
