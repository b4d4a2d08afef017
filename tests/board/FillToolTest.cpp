// The fill tool on the board: a region of the selected colour joined through the four
// neighbours is one stroke (the stroke watcher hears it whole, the pen's watcher nothing), the
// count is announced and the stitch sounds once, stitched cells of the region stay as they are
// and wrong ones are put right; on a cell of another colour it is one wrong stitch; a fill that
// stitches the last cells completes the picture as the pen does.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardFixture.h"
#include "engine/ui/NumberFormat.h"

using namespace board_test;

namespace {

// Red region from (0, 0): (0,0) (1,0) (1,1) (1,2) (0,2); the reds at (3,0) and (3,2) are apart.
const std::vector<std::string> ROWS = {"RRBR", "BRBB", "RRBR"};

struct fill_tool_Board : ::testing::Test {
    BoardFixture f{{.levels = {Picture(ROWS, {{'R', RED}, {'B', BLUE}})}}};
    std::vector<Board::Stroke> strokes;
    int penChanges = 0;

    void SetUp() override {
        f.OpenLevel(0);
        ASSERT_EQ(f.board->PaletteColors(), (std::vector<Color>{RED, BLUE}));
        f.board->SetStrokeWatcher([this](const Board::Stroke& s) { strokes.push_back(s); });
        f.board->SetStitchWatcher([this](int, const Board::Change&) { ++penChanges; });
    }
    int Index(int x, int y) const { return f.board->GetBoard().CellAt(x, y); }
    void Fill(int k, int x, int y) {
        f.colorsPanel->SetColorPalette(k);
        f.journal->raised.clear();
        penChanges = 0;
        f.board->FillAt(f.WorldOf(x, y));
    }
    void ExpectRecordMatchesBoard() {
        const Board& board = f.board->GetBoard();
        ASSERT_TRUE(f.Record(0)->Pixels.has_value());
        EXPECT_EQ(*f.Record(0)->Pixels, board.StitchedMarks());
        EXPECT_FLOAT_EQ(f.Record(0)->Percentage, board.Progress());
    }
};

}  // namespace

TEST_F(fill_tool_Board, ARegionOfTheSelectedColourIsOneStrokeWithOneSound) {
    f.StitchRight(1, 1);    // already stitched: joins the region, is not changed again
    f.StitchWith(1, 0, 2);  // blue on red: put right by the fill
    ASSERT_EQ(f.board->CellAt(0, 2)->Status(), PixelStatus::Warning);
    Fill(0, 0, 0);

    ASSERT_EQ(strokes.size(), 1u);
    const Board::Stroke& stroke = strokes[0];
    ASSERT_EQ(stroke.size(), 4u);
    EXPECT_EQ(stroke[0].cell, Index(0, 0)) << "the tapped cell first";
    for (const Board::Change& change : stroke) {
        EXPECT_NE(change.cell, Index(1, 1));
        EXPECT_EQ(change.after.status, PixelStatus::Filled);
    }
    EXPECT_EQ(penChanges, 0);
    EXPECT_EQ(f.BoardEvents(), (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "FILL_CROSS"}));

    EXPECT_EQ(f.board->PixelsReady(), 5);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}) {
        const PixelCross* cell = f.board->CellAt(x, y);
        EXPECT_EQ(cell->Status(), PixelStatus::Filled) << x << "," << y;
        EXPECT_EQ(cell->PixelImage()->GetSprite(), f.art->Cross()) << x << "," << y;
        EXPECT_EQ(cell->PixelImage()->GetColor(), RED) << x << "," << y;
        EXPECT_FALSE(cell->IsNumberShown()) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{3, 0}, {3, 2}, {0, 1}, {2, 0}}) {
        EXPECT_EQ(f.board->CellAt(x, y)->Status(), PixelStatus::Empty) << x << "," << y;
    }
    EXPECT_EQ(f.progressBar->Text(), FormatShortNumber(ProgressBar::PercentOf(5, 12)) + "%");
    ExpectRecordMatchesBoard();
    EXPECT_FLOAT_EQ(f.Record(0)->Percentage, 5.0f / 12.0f);

    // The same fill again changes nothing and tells no one.
    strokes.clear();
    Fill(0, 1, 2);
    EXPECT_TRUE(strokes.empty());
    EXPECT_TRUE(f.BoardEvents().empty());
}

TEST_F(fill_tool_Board, OnACellOfAnotherColourItIsOneWrongStitch) {
    Fill(0, 2, 1);  // red on the blue column
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(strokes[0].size(), 1u);
    EXPECT_EQ(strokes[0][0].after.status, PixelStatus::Warning);
    EXPECT_EQ(strokes[0][0].after.wrong, RED);
    const PixelCross* cell = f.board->CellAt(2, 1);
    EXPECT_EQ(cell->Status(), PixelStatus::Warning);
    EXPECT_EQ(cell->PixelImage()->GetColor(), RED);
    EXPECT_EQ(f.board->CellAt(2, 0)->Status(), PixelStatus::Empty) << "the region is not filled";
    EXPECT_TRUE(f.BoardEvents().empty());
    EXPECT_EQ(f.board->PixelsReady(), 0);
    ExpectRecordMatchesBoard();
}

TEST_F(fill_tool_Board, OutsideThePictureOrOverAClearPixelNothingHappens) {
    BoardFixture holes{{.levels = {Picture({"R.R"}, {{'R', RED}})}}};
    holes.OpenLevel(0);
    holes.colorsPanel->SetColorPalette(0);
    holes.journal->raised.clear();
    holes.board->FillAt(holes.WorldOf(1, 0));
    holes.board->FillAt({1e30f, 0, 0});
    holes.board->FillAt({std::nanf(""), 0, 0});
    EXPECT_EQ(holes.board->PixelsReady(), 0);
    EXPECT_TRUE(holes.BoardEvents().empty());
    // The two reds are no region: a fill takes one of them.
    holes.board->FillAt(holes.WorldOf(0, 0));
    EXPECT_EQ(holes.board->PixelsReady(), 1);
    EXPECT_EQ(holes.board->CellAt(2, 0)->Status(), PixelStatus::Empty);
}

TEST_F(fill_tool_Board, AFillThatStitchesTheLastCellsCompletesThePictureOnce) {
    Fill(1, 2, 0);  // four blue cells; the one at (0, 1) is apart
    Fill(1, 0, 1);
    Fill(0, 3, 0);
    Fill(0, 3, 2);
    ASSERT_EQ(f.board->PixelsReady(), 7);
    bool checked = false;
    f.journal->onEvent = [&](std::string_view event) {
        if (event != Events::LEVEL_COMPLETED) {
            return;
        }
        checked = true;
        EXPECT_EQ(f.board->PixelsReady(), 12);
        EXPECT_EQ(f.progressBar->Text(), "100%");
        EXPECT_FLOAT_EQ(f.gamePanel->RestartProgress(), 1);
        EXPECT_EQ(f.Record(0)->Percentage, 1);
    };
    Fill(0, 1, 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.BoardEvents(),
              (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "LEVEL_COMPLETED", "FILL_CROSS"}));
    EXPECT_TRUE(f.board->GetBoard().IsComplete());
    ExpectRecordMatchesBoard();
}
