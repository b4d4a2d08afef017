// The board over whole pictures: how a picture becomes cells, runs and a palette; what saved
// stitches restore; which cell a world point hits; the order of what a stitch, the last stitch
// and a clear announce and record; the tutorial's stitches staying out of the save; pictures the
// board must refuse or cannot count; and that the whole board draws in a few calls and an idle
// frame rebuilds nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardFixture.h"
#include "board/Utils.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldSpace.h"

namespace {

using namespace board_test;
using Runs = std::vector<PixelsController::Run>;

// Reads the position through WorldSpace, so whatever the cell's parents contribute is included.
// Comparing local positions instead would let a displaced pool go unnoticed in
// PoolParentsPlaceDoesNotMoveThePicture.
Vec3 WorldPosition(PixelCross* cell) {
    return WorldSpace::Of(cell->Object()).position;
}

// Picture takes its rows top first, so the second string, "##.", is row 0. Cells are numbered from
// the bottom row up and left to right, and clear pixels take no number: (0,0), (1,0), (1,1), (2,1)
// become 0 to 3.
TEST(BoardLayoutTest, ThreeByTwoExampleGivesCellsAndRuns) {
    // Bottom row: opaque, opaque, clear; top row: clear, opaque, opaque.
    BoardFixture f({.levels = {Picture({".##", "##."}, {{'#', RED}})}});
    f.OpenLevel(0);

    ASSERT_EQ(f.board->PixelCount(), 4);
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    // A cell's centre is its column minus (width - 1) / 2 and its row minus (height - 1) / 2,
    // which centres the picture on the origin. Here that is x - 1 and y - 0.5, so cell (2, 1) lies
    // at (1, 0.5).
    const std::vector<Vec3> centres = {{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}};
    for (size_t i = 0; i < cells.size(); ++i) {
        PixelCross* cell = f.board->Pixels()[i];
        EXPECT_EQ(f.board->CellAt(cells[i].first, cells[i].second), cell) << i;
        EXPECT_EQ(cell->PixelIndex(), static_cast<int>(i));
        EXPECT_EQ(cell->PixelX(), cells[i].first);
        EXPECT_EQ(cell->PixelY(), cells[i].second);
        EXPECT_EQ(WorldPosition(cell), centres[i]) << i;
    }
    // Both coordinates are inside the 3 x 2 picture but fall on clear pixels, so the lookup has to
    // answer null rather than a neighbouring cell.
    EXPECT_EQ(f.board->CellAt(2, 0), nullptr);
    EXPECT_EQ(f.board->CellAt(0, 1), nullptr);
    EXPECT_EQ(f.board->Horizontals(), (Runs{{0, 2, 0}, {1, 3, 1}, {1, 3, 2}}));
    EXPECT_EQ(f.board->Verticals(), (Runs{{0, 1, 0}, {0, 2, 1}, {1, 2, 2}, {1, 2, 3}}));
}

// The board can be asked by cell index or through the PixelCross that shows the cell, and the two
// must agree. The bottom row "BBR" gives cells 0 to 2, the top row "R.B" gives 3 and 4.
TEST(BoardLayoutTest, CellIndicesReachEachCellAsItsViewShowsIt) {
    BoardFixture f({.levels = {Picture({"R.B", "BBR"}, {{'R', RED}, {'B', BLUE}})}});
    f.OpenLevel(0);
    const Board& board = f.board->GetBoard();
    ASSERT_EQ(board.CellCount(), 5);
    for (int i = 0; i < board.CellCount(); ++i) {
        PixelCross* view = f.board->Pixels()[static_cast<size_t>(i)];
        EXPECT_EQ(f.board->CellWorldPosition(i), WorldPosition(view)) << i;
        // Round trip: the centre computed for a cell must hit that same cell. An indexing that
        // counted the clear pixel would go wrong from the top row's second cell on, since index 4
        // is the cell at (2, 1).
        EXPECT_EQ(f.board->CellIndexAt(f.board->CellWorldPosition(i)), i);
        EXPECT_EQ(board.CellX(i), view->PixelX()) << i;
        EXPECT_EQ(board.CellY(i), view->PixelY()) << i;
        EXPECT_EQ(board.ColorOf(i), view->GetColor()) << i;
        EXPECT_EQ(f.board->CellGrey(i), view->Grayscale()) << i;
        EXPECT_EQ(f.board->CellLabel(i), view->Number()->GetSprite()) << i;
        // The label is also checked against the colour bar by way of the palette index, so the
        // symbol on a cell is the one its palette entry shows.
        const size_t position = static_cast<size_t>(board.PaletteIndexOf(i));
        EXPECT_EQ(f.board->CellLabel(i), f.colorsPanel->LabelSprite(position)) << i;
    }
    // Cell 3 is unstitched, so the tint shows on its image at once. Resetting has to bring back
    // both halves of the look, the cell's own grey and a label fade of 1.
    const Color tint{0.2f, 0.4f, 0.9f, 1};
    f.board->SetUnstitchedLook(3, tint, 0.5f);
    EXPECT_EQ(f.board->Pixels()[3]->PixelImage()->GetColor(), tint);
    EXPECT_EQ(f.board->UnstitchedColor(3), tint);
    EXPECT_EQ(f.board->LabelFade(3), 0.5f);
    f.board->ResetUnstitchedLook(3);
    EXPECT_EQ(f.board->UnstitchedColor(3), f.board->CellGrey(3));
    EXPECT_EQ(f.board->LabelFade(3), 1);
    // Indices off the board reach nothing.
    for (int off : {-1, 5, 1000}) {
        // The three values cover below the range, the first index past the five cells, and far
        // beyond. Setters must ignore them, and getters answer with a zero position or a null
        // label.
        f.board->SetUnstitchedLook(off, tint, 0);
        f.board->SetCellLabel(off, nullptr);
        f.board->StitchCell(off, RED, 0.3f);
        f.board->UnstitchCell(off);
        EXPECT_EQ(f.board->CellWorldPosition(off), (Vec3{0, 0, 0}));
        EXPECT_EQ(f.board->CellLabel(off), nullptr);
    }
    // RED is a colour of this picture, so a stitch that slipped through to a real cell could have
    // been counted here.
    EXPECT_EQ(f.board->PixelsReady(), 0);
}

// The pool is moved before the level opens, and the picture must still come out centred on the
// world origin, with corner cells of the 3 x 3 picture at -1 and 1.
TEST(BoardLayoutTest, PoolParentsPlaceDoesNotMoveThePicture) {
    BoardFixture f({.levels = {Solid(3, 3)}});
    f.pool->GetTransform().localPosition = {5, -7, 2};
    f.OpenLevel(0);
    EXPECT_EQ(WorldPosition(f.board->CellAt(0, 0)), (Vec3{-1, -1, 0}));
    EXPECT_EQ(WorldPosition(f.board->CellAt(2, 2)), (Vec3{1, 1, 0}));
}

// The picture's width and height in cells.
struct OpaqueCase {
    int w, h;
};

class FullyOpaqueRunsTest : public ::testing::TestWithParam<OpaqueCase> {};

// With no clear pixels, each row is one run from 0 to w and each column one run from 0 to h. A 4 x
// 3 picture gives 3 + 1 horizontal and 4 + 1 vertical runs; a single cell gives two of each, its
// four sides.
TEST_P(FullyOpaqueRunsTest, OneRunPerRowAndColumnPlusBorderCopies) {
    const auto [w, h] = GetParam();
    BoardFixture f({.levels = {Solid(w, h)}});
    f.OpenLevel(0);
    Runs horizontals, verticals;
    for (int y = 0; y < h; ++y) {
        horizontals.push_back({0, w, y});
    }
    // The border copy goes in last, on the line just past the final row. The vectors are compared
    // element by element, so the order of the runs counts as well as their content.
    horizontals.push_back({0, w, h});
    for (int x = 0; x < w; ++x) {
        verticals.push_back({0, h, x});
    }
    verticals.push_back({0, h, w});
    EXPECT_EQ(f.board->Horizontals(), horizontals);
    EXPECT_EQ(f.board->Verticals(), verticals);
    EXPECT_EQ(f.board->PixelCount(), w * h);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullyOpaqueRunsTest,
                         ::testing::Values(OpaqueCase{1, 1}, OpaqueCase{4, 3}, OpaqueCase{3, 5}),
                         [](const ::testing::TestParamInfo<OpaqueCase>& param) {
                             // GoogleTest accepts letters, digits and underscores in a parameter's
                             // name, and names must differ within a suite. Joining the two sizes
                             // with an x meets both, as in "4x3".
                             return std::to_string(param.param.w) + "x" +
                                    std::to_string(param.param.h);
                         });

TEST(BoardLayoutTest, SeparateStretchesAndHolesGiveSeparateRuns) {
    BoardFixture f({.levels = {Picture({"###", "#.#", "##."}, {{'#', RED}})}});
    f.OpenLevel(0);
    // Row 1 (the middle) has two stretches; column 1 is broken by the hole, column 2 by the
    // missing bottom-right pixel.
    EXPECT_EQ(f.board->Horizontals(),
              (Runs{{0, 2, 0}, {0, 1, 1}, {2, 3, 1}, {0, 3, 2}, {0, 3, 3}}));
    // Runs are ordered by line and then by start, so column 1 gives {0, 1, 1} before {2, 3, 1}.
    // The right border repeats column 2 with its gap: {1, 3, 3} starts at row 1 because the
    // bottom-right pixel is clear.
    EXPECT_EQ(f.board->Verticals(), (Runs{{0, 3, 0}, {0, 1, 1}, {2, 3, 1}, {1, 3, 2}, {1, 3, 3}}));
}

// The image is loaded first so that the data has a current level to write to. The stitches then go
// into the model without the board, and LEVEL_SELECTED makes the board build itself from them. Two
// of eight cells is 0.25, which matches the fraction passed along.
TEST(BoardLayoutTest, SavedStitchesShowExactlyThoseCells) {
    BoardFixture f({.levels = {Solid(4, 2)}});
    f.model->LoadLevelImage(0);
    f.model->Data().SetPixelInCurrentLevel(0, true, 0.25f);
    f.model->Data().SetPixelInCurrentLevel(5, true, 0.25f);
    f.Raise(Events::LEVEL_SELECTED);

    EXPECT_EQ(f.board->PixelsReady(), 2);
    for (int i = 0; i < 8; ++i) {
        PixelCross* cell = f.board->Pixels()[static_cast<size_t>(i)];
        // In a 4 x 2 picture, index 0 is cell (0, 0) and index 5 is cell (1, 1), so the restore is
        // tested in both rows.
        bool stitched = i == 0 || i == 5;
        EXPECT_EQ(cell->Status(), stitched ? PixelStatus::Filled : PixelStatus::Empty) << i;
        EXPECT_EQ(cell->PixelImage()->GetSprite(), stitched ? f.art->Cross() : f.art->Square());
        EXPECT_EQ(cell->IsNumberShown(), !stitched) << i;
    }
    EXPECT_EQ(f.progressBar->Text(), "25%");
    EXPECT_FLOAT_EQ(f.gamePanel->RestartProgress(), 0.25f);
    // Restoring is not stitching: nothing was announced.
    EXPECT_TRUE(f.BoardEvents().empty());
}

// A side of 5 gives a pool of 25 cells. The first picture wakes 16 of them, and the second must
// switch ten off again, keeping the first six of the pool active.
TEST(BoardLayoutTest, ASecondSmallerPictureLeavesTheRestOfThePoolInactive) {
    BoardFixture f({.levels = {Solid(4, 4), Solid(2, 3, BLUE)}, .dimension = 5});
    f.OpenLevel(0);
    EXPECT_EQ(f.ActiveCells(), 16);
    f.OpenLevel(1);
    EXPECT_EQ(f.ActiveCells(), 6);
    for (size_t i = 0; i < f.board->Pixels().size(); ++i) {
        EXPECT_EQ(f.board->Pixels()[i]->Object().ActiveSelf(), i < 6) << i;
    }
    EXPECT_EQ(f.board->PixelCount(), 6);
    // (3, 3) was a cell of the 4 x 4 picture. A coordinate lookup not rebuilt for the new picture
    // would still answer with it.
    EXPECT_EQ(f.board->CellAt(3, 3), nullptr);
    EXPECT_EQ(f.board->Pixels()[5]->GetColor(), BLUE);
    // The pool was made once: the same cells serve every picture.
    EXPECT_EQ(f.board->Pixels().size(), 25u);
}

// A one-row picture, one letter per pixel, and the palette it must produce. The letters are mapped
// to colours in the test body.
struct PaletteCase {
    const char* name;
    std::string row;
    std::vector<Color> expected;
};

class PaletteOrderTest : public ::testing::TestWithParam<PaletteCase> {};

// The sort by hue has to be stable. In "BgRKGWrR" the five hue-zero colours keep their order g, R,
// K, W, r, then green follows, and blue comes last although it was seen first. The second R adds
// no entry, so eight pixels give seven colours.
TEST_P(PaletteOrderTest, HueOrderWithEqualHuesInOrderOfFirstAppearance) {
    const PaletteCase& c = GetParam();
    const Color darkRed = Rgb(128, 0, 0);
    const Color grey = Rgb(128, 128, 128);
    const auto picture = Picture({c.row}, {{'R', RED},
                                           {'W', WHITE},
                                           {'B', BLUE},
                                           {'G', GREEN},
                                           {'r', darkRed},
                                           {'g', grey},
                                           {'K', BLACK}});
    BoardFixture f({.levels = {picture}});
    f.OpenLevel(0);
    EXPECT_EQ(f.board->PaletteColors(), c.expected);
    // The printed chart numbers its symbols in the same order, so both show one symbol.
    EXPECT_EQ(Utils::PaletteOrder(*picture), c.expected);
    // An ASSERT, because the loop below asks the bar for an entry at each expected position and
    // must not run past its end.
    ASSERT_EQ(f.colorsPanel->EntryCount(), c.expected.size());
    for (size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_EQ(f.colorsPanel->Entry(k)->GetColor(), c.expected[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PaletteOrderTest,
    ::testing::Values(
        PaletteCase{"RedWhiteBlue", "RWB", {RED, WHITE, BLUE}},
        PaletteCase{"WhiteRedBlue", "BWR", {WHITE, RED, BLUE}},
        // Red, dark red, grey, black and white all have hue 0; green and blue come after.
        PaletteCase{"HueZeroKeepsFirstAppearance",
                    "BgRKGWrR",
                    {Rgb(128, 128, 128), RED, BLACK, WHITE, Rgb(128, 0, 0), GREEN, BLUE}}),
    [](const ::testing::TestParamInfo<PaletteCase>& param) {
        return std::string(param.param.name);
    });

// Alpha is part of a colour's identity. Both reds have the same hue, so first appearance decides
// their order, and each palette entry owns a cell of its own.
TEST(BoardLayoutTest, TwoAlphasOfOneColourAreTwoPaletteColours) {
    const Color halfRed = Rgb(255, 0, 0, 128);
    const auto picture = Picture({"Rr"}, {{'R', RED}, {'r', halfRed}});
    BoardFixture f({.levels = {picture}});
    f.OpenLevel(0);
    EXPECT_EQ(f.board->PaletteColors(), (std::vector<Color>{RED, halfRed}));
    EXPECT_EQ(Utils::PaletteOrder(*picture), (std::vector<Color>{RED, halfRed}));
    EXPECT_EQ(f.board->PixelCount(), 2);  // a half-clear pixel is still a cell
    EXPECT_EQ(f.board->GetBoard().CellListOf(0), (std::vector<int32_t>{0}));
    EXPECT_EQ(f.board->GetBoard().CellListOf(1), (std::vector<int32_t>{1}));
    // Red, green and blue agree here and the alpha alone differs, which is enough to make the
    // stitch a wrong one: the cell warns and the count stays at zero.
    f.StitchWith(0, 1, 0);  // the opaque red on the half-clear cell
    EXPECT_EQ(f.board->CellAt(1, 0)->Status(), PixelStatus::Warning);
    EXPECT_EQ(f.board->PixelsReady(), 0);
}

struct PointCase {
    const char* name;
    Vec3 point;
    int x, y;  // the cell hit; x = -1 for none
};

class GetPixelRoundingTest : public ::testing::TestWithParam<PointCase> {};

// The point is shifted by 1.5, half the span between the outer centres, and rounded, ties going to
// the even number: 0.5 gives 0, while 1.5 and 2.5 both give 2. Rounding ties upwards would send
// the first to column 1 and the last to column 3.
TEST_P(GetPixelRoundingTest, AHalfwayPointGoesToTheEvenCell) {
    const PointCase& c = GetParam();
    // Cell centres at -1.5, -0.5, 0.5 and 1.5 on both axes.
    BoardFixture f({.levels = {Picture({"####", "####", "####", "###."}, {{'#', RED}})}});
    f.OpenLevel(0);
    // The picture has a single colour, so entry 0 is right wherever the point lands, and a hit
    // shows as Filled instead of Warning.
    f.colorsPanel->SetColorPalette(0);
    f.board->DrawPixel(c.point);
    int filled = 0;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            PixelCross* cell = f.board->CellAt(x, y);
            // The null check is for the clear pixel at (3, 0). Scanning the whole board catches a
            // stitch in the wrong place too: for a point that should miss, x is -1 and no column
            // can equal it.
            if (cell && cell->Status() == PixelStatus::Filled) {
                ++filled;
                EXPECT_EQ(x, c.x);
                EXPECT_EQ(y, c.y);
            }
        }
    }
    EXPECT_EQ(filled, c.x < 0 ? 0 : 1);
}

// No int can hold 1e30 or NaN, and converting either to int is undefined in C++, so a hit test has
// to reject them while they are still floating point. NaN also fails every ordered comparison, so
// a check such as "x < 0 or x >= width" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Points, GetPixelRoundingTest,
    ::testing::Values(PointCase{"HalfwayToColumn0", {-1, -1.5f, 0}, 0, 0},     // shifted 0.5
                      PointCase{"HalfwayToColumn2", {0, -1.5f, 0}, 2, 0},      // shifted 1.5
                      PointCase{"HalfwayDownToColumn2", {1, -1.5f, 0}, 2, 0},  // shifted 2.5
                      PointCase{"PastTheRightEdge", {2.1f, -1.5f, 0}, -1, 0},  // shifted 3.6: 4
                      PointCase{"MinusHalfRoundsToZero", {-2, -1.5f, 0}, 0, 0},
                      PointCase{"PastTheLeftEdge", {-2.6f, 0, 0}, -1, 0},
                      PointCase{"HalfwayToRow2", {0.5f, 0, 0}, 2, 2},  // shifted (2, 1.5)
                      PointCase{"OverAClearPixel", {1.5f, -1.5f, 0}, -1, 0},
                      PointCase{"FarAway", {0, 1e30f, 0}, -1, 0},
                      PointCase{"NotANumber", {std::nanf(""), 0, 0}, -1, 0}),
    [](const ::testing::TestParamInfo<PointCase>& param) { return std::string(param.param.name); });

TEST(BoardPaintingTest, LastStitchAnnouncesRecordsAndCompletesBeforeTheCrossShows) {
    BoardFixture f({.levels = {Solid(2, 1)}});
    f.OpenLevel(0);
    PixelCross* last = f.board->CellAt(1, 0);
    // Set by the handler and expected at the end. Without it the test would pass with none of the
    // handler's checks run if LEVEL_COMPLETED were never raised.
    bool checked = false;
    // The handler runs while the last stitch is still in progress, which is how the test sees the
    // state between steps. By LEVEL_COMPLETED the count, the progress display and the save must be
    // up to date, because a listener may read any of them.
    f.journal->onEvent = [&](std::string_view event) {
        if (event != Events::LEVEL_COMPLETED) {
            return;
        }
        checked = true;
        EXPECT_EQ(f.board->PixelsReady(), 2);
        EXPECT_EQ(f.progressBar->Text(), "100%");
        EXPECT_FLOAT_EQ(f.gamePanel->RestartProgress(), 1);
        // A failing ASSERT returns from the lambda alone, not from the test. It protects the two
        // dereferences that follow.
        ASSERT_NE(f.Record(0), nullptr);
        EXPECT_EQ(f.Record(0)->Percentage, 1);
        EXPECT_TRUE(f.Record(0)->GetPixel(1));
        EXPECT_NE(last->Status(), PixelStatus::Filled);  // still its old look
    };
    f.StitchRight(0, 0);
    // The first of two stitches leaves a cell open, so no LEVEL_COMPLETED appears between the two
    // events. Clearing the journal afterwards keeps these events out of the second list.
    EXPECT_EQ(f.BoardEvents(), (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "FILL_CROSS"}));
    f.journal->raised.clear();
    f.StitchRight(1, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.BoardEvents(),
              (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "LEVEL_COMPLETED", "FILL_CROSS"}));
    EXPECT_EQ(last->Status(), PixelStatus::Filled);
    // Stitching a stitched cell again announces nothing.
    f.journal->raised.clear();
    f.StitchRight(1, 0);
    EXPECT_TRUE(f.BoardEvents().empty());
}

TEST(BoardPaintingTest, AWrongStitchRaisesAndRecordsNothing) {
    BoardFixture f({.levels = {Picture({"RB"}, {{'R', RED}, {'B', BLUE}})}});
    f.OpenLevel(0);
    f.journal->raised.clear();
    // Red has hue zero and comes before blue, so palette entry 1 is blue and cell (0, 0) is red.
    f.StitchWith(1, 0, 0);  // blue on the red cell
    EXPECT_EQ(f.board->CellAt(0, 0)->Status(), PixelStatus::Warning);
    EXPECT_TRUE(f.BoardEvents().empty());
    EXPECT_EQ(f.board->PixelsReady(), 0);
    EXPECT_EQ(*f.Record(0)->Pixels, (std::vector<bool>{false, false}));
    EXPECT_EQ(f.Record(0)->Percentage, 0);
}

// The clear goes through the same event as the player's confirmation, and is tested on a complete
// picture, so that both the full count and the saved percentage of 1 have to be taken back.
TEST(BoardPaintingTest, ClearingACompletePictureErasesAndRecordsEveryCell) {
    BoardFixture f({.levels = {Picture({"RRBBB", "RRRBB"}, {{'R', RED}, {'B', BLUE}})}});
    f.OpenLevel(0);
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 2; ++y) {
            f.StitchRight(x, y);
        }
    }
    ASSERT_EQ(f.board->PixelsReady(), 10);
    ASSERT_EQ(f.Record(0)->Percentage, 1);
    f.journal->raised.clear();
    f.Raise(Events::CLICK_CLEAR_YES);

    EXPECT_EQ(f.board->PixelsReady(), 0);
    EXPECT_EQ(*f.Record(0)->Pixels, std::vector<bool>(10, false));
    EXPECT_EQ(f.Record(0)->Percentage, 0);
    // Ten cells are erased but the change is announced once for the whole clear, not once per
    // cell.
    EXPECT_EQ(f.BoardEvents(), (std::vector<std::string>{"PIXELS_LEFT_CHANGED"}));
    for (int i = 0; i < 10; ++i) {
        PixelCross* cell = f.board->Pixels()[static_cast<size_t>(i)];
        EXPECT_EQ(cell->Status(), PixelStatus::Empty);
        EXPECT_TRUE(cell->IsNumberShown());
        EXPECT_EQ(cell->PixelImage()->GetColor(), cell->Grayscale());
    }
    EXPECT_EQ(f.progressBar->Text(), "0%");
    // The picture can be stitched again from the start.
    f.StitchRight(0, 0);
    EXPECT_EQ(f.board->PixelsReady(), 1);
}

// Says whether the model is already marked as being in the tutorial when the help button is
// clicked.
struct TutorialCase {
    const char* name;
    bool tutorialMarksItself;
};

class TutorialStitchesTest : public ::testing::TestWithParam<TutorialCase> {};

// The tutorial picture has the same 3 x 1 size as level 0. Stitches recorded under the wrong
// picture would therefore fit level 0's record and show up in the final comparison.
TEST_P(TutorialStitchesTest, CountAndAnnounceButStayOutOfTheSave) {
    BoardFixture f({.levels = {Solid(3, 1)}, .tutorial = Solid(3, 1, GREEN)});
    const LevelImage before = *f.Record(0);
    f.model->IsTutorial = GetParam().tutorialMarksItself;
    f.Raise(Events::CLICK_HELP);
    ASSERT_EQ(f.board->PixelCount(), 3);
    // The palette starts off with nothing selected: nothing can be stitched yet.
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), nullptr);
    EXPECT_FALSE(f.colorsPanel->IsEnabled());
    f.board->DrawPixel(f.WorldOf(0, 0));
    EXPECT_EQ(f.board->PixelsReady(), 0);

    // Until this call no entry is selected, which is why the DrawPixel above stitched nothing.
    // Afterwards, StitchWith can pick entry 0, the tutorial's one colour.
    f.colorsPanel->EnablePalette();
    for (int x = 0; x < 3; ++x) {
        f.StitchWith(0, x, 0);
    }
    EXPECT_EQ(f.board->PixelsReady(), 3);
    // Tutorial stitches raise the same events as others: three changes of the count and one
    // completion. Keeping them out of the save must not be done by silencing the board.
    EXPECT_EQ(f.journal->Count(Events::PIXELS_LEFT_CHANGED), 3);
    EXPECT_EQ(f.journal->Count(Events::LEVEL_COMPLETED), 1);
    EXPECT_EQ(*f.Record(0), before);
}

INSTANTIATE_TEST_SUITE_P(Marks, TutorialStitchesTest,
                         ::testing::Values(TutorialCase{"Marked", true},
                                           // Even if the tutorial has not marked itself yet,
                                           // the picture without a record records nothing.
                                           TutorialCase{"NotMarked", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(BoardLayoutTest, APictureWithoutOpaquePixelsHasProgressZeroAndNoSelectedEntry) {
    BoardFixture f(
        {.levels = {Picture({"RB"}, {{'R', RED}, {'B', BLUE}}), Picture({"...", "..."}, {})}});
    f.OpenLevel(0);
    // Makes sure the first picture left a selected entry behind. Without one, the null checks
    // after the second picture would prove nothing.
    ASSERT_NE(f.colorsPanel->CurrentColorPalette(), nullptr);
    f.OpenLevel(1);

    EXPECT_EQ(f.board->PixelCount(), 0);
    EXPECT_EQ(f.board->Progress(), 0);
    // A division of 0 by 0 would give NaN, which compares unequal to 0, so this check would catch
    // it.
    EXPECT_EQ(f.gamePanel->RestartProgress(), 0);  // not 0 / 0
    EXPECT_EQ(f.progressBar->Text(), "0%");
    EXPECT_EQ(f.progressBar->Value(), 0);
    EXPECT_TRUE(f.board->PaletteColors().empty());
    EXPECT_TRUE(f.board->Horizontals().empty());
    EXPECT_TRUE(f.board->Verticals().empty());
    EXPECT_EQ(f.ActiveCells(), 0);
    // The old entries are destroyed at the end of the frame; the bar must not point at one.
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), nullptr);
    // The selection is checked before and after the step, since the old entries go away in
    // between. With nothing selected, the bar reports opaque white.
    f.Step();
    EXPECT_EQ(f.colorsPanel->CurrentColorPalette(), nullptr);
    EXPECT_EQ(f.colorsPanel->SelectedColor(), (Color{1, 1, 1, 1}));
    // Selecting entry 0 of an empty bar and then drawing at the picture's centre must both pass
    // without effect.
    f.colorsPanel->SetColorPalette(0);
    f.board->DrawPixel({0, 0, 0});
    EXPECT_EQ(f.board->PixelsReady(), 0);
}

TEST(BoardLayoutTest, APictureWithMoreCellsThanThePoolIsRefused) {
    // A pool of 2 x 2 cells and a tutorial picture of 6.
    BoardFixture f({.levels = {Solid(2, 2)}, .tutorial = Solid(3, 2), .dimension = 2});
    // Drops whatever was logged during setup, so the count of 1 below belongs to opening the
    // tutorial.
    f.log.Clear();
    f.OpenTutorial();
    EXPECT_EQ(
        f.log.Count(LogLevel::Error, "Picture 'picture' has 6 cells; the board holds at most 4"),
        1);
    EXPECT_EQ(f.board->PixelCount(), 0);
    EXPECT_EQ(f.ActiveCells(), 0);
    EXPECT_TRUE(f.board->PaletteColors().empty());
    // No check follows directly: drawing on a board that refused its picture has to find no cell
    // and return normally.
    f.board->DrawPixel({0, 0, 0});
    // A picture that fits still opens afterwards.
    f.OpenLevel(0);
    EXPECT_EQ(f.board->PixelCount(), 4);
    EXPECT_EQ(f.ActiveCells(), 4);
}

// The pool grows at start to the catalogue's largest picture, within the scene's limit; a
// picture the model still lets through beyond the pool (the tutorial here) is refused whole.
TEST(BoardLayoutTest, ThePoolGrowsToTheLargestPictureOfTheCatalogueUpToItsLimit) {
    // The side of the largest catalogue picture, the scene's limit, and the side the pool should
    // end up with, starting from 4.
    struct Case {
        int largestSide;
        int maxDimension;
        int wantedSide;
    };
    // A picture of side 3 leaves the pool at 4, since it does not shrink. Sides 6 and 7 lie within
    // the limit of 8 and enlarge it. A limit of 0 allows no growth, so the pool stays at 4
    // although the picture has side 5.
    for (const Case c : {Case{3, 8, 4}, Case{6, 8, 6}, Case{7, 8, 7}, Case{5, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.largestSide << " in " << c.maxDimension);
        // The largest picture is the second level, so a pool sized by the first one, 2 x 2, would
        // come out too small.
        BoardFixture f({.levels = {Solid(2, 2), Solid(c.largestSide, c.largestSide, BLUE)},
                        .tutorial = Solid(9, 9),
                        .dimension = 4,
                        .maxDimension = c.maxDimension});
        EXPECT_EQ(f.board->Dimension(), c.wantedSide);
        EXPECT_EQ(f.board->Pixels().size(), static_cast<size_t>(c.wantedSide * c.wantedSide));
        f.OpenLevel(1);
        // What counts is the number of cells, not the sides. The last case is the one that fails:
        // 25 cells against a pool of 16.
        const int fits = c.largestSide * c.largestSide <= c.wantedSide * c.wantedSide;
        EXPECT_EQ(f.board->PixelCount(), fits ? c.largestSide * c.largestSide : 0);
        f.log.Clear();
        // The tutorial's 81 cells exceed even the largest pool here, 49. In the first three cases
        // a picture is already on the board, and the refusal must leave no cells of it behind.
        f.OpenTutorial();
        EXPECT_EQ(f.board->PixelCount(), 0);
        EXPECT_EQ(f.log.Count(LogLevel::Error,
                              "Picture 'picture' has 81 cells; the board holds at most " +
                                  std::to_string(c.wantedSide * c.wantedSide)),
                  1);
    }
}

TEST(BoardLayoutTest, ReachingTheMenuHidesTheBoardAndReopeningRestoresFromTheSave) {
    BoardFixture f({.levels = {Solid(3, 1)}});
    f.OpenLevel(0);
    EXPECT_TRUE(f.pool->ActiveSelf());
    EXPECT_TRUE(f.grid->Grids()->ActiveSelf());
    f.StitchRight(1, 0);
    f.Raise(Events::REACH_MENU);
    EXPECT_FALSE(f.pool->ActiveSelf());
    EXPECT_FALSE(f.grid->Grids()->ActiveSelf());
    // ActiveInHierarchy takes the parents into account, so a cell counts as hidden when the pool
    // above it is switched off.
    EXPECT_FALSE(f.board->CellAt(0, 0)->Object().ActiveInHierarchy());

    f.OpenLevel(0);
    EXPECT_TRUE(f.pool->ActiveSelf());
    EXPECT_TRUE(f.grid->Grids()->ActiveSelf());
    // The one stitch made before the menu comes back from the save, at the same cell, with no
    // further stitching.
    EXPECT_EQ(f.board->PixelsReady(), 1);
    EXPECT_EQ(f.board->CellAt(0, 0)->Status(), PixelStatus::Empty);
    EXPECT_EQ(f.board->CellAt(1, 0)->Status(), PixelStatus::Filled);
}

TEST(BoardLayoutTest, LabelAlphaFollowsTheZoomOnlyOnceAPictureIsOn) {
    BoardFixture f({.levels = {Solid(2, 1), Solid(3, 3, BLUE)}});
    // With no picture open, the alpha must be ignored and stay at 0.
    f.board->SetPixelsAlpha(0.5f);
    EXPECT_EQ(f.board->NumberAlpha(), 0);

    f.OpenLevel(0);
    f.StitchRight(1, 0);
    f.board->SetPixelsAlpha(0.5f);
    EXPECT_EQ(f.board->NumberAlpha(), 0.5f);
    PixelCross* open = f.board->CellAt(0, 0);
    PixelCross* stitched = f.board->CellAt(1, 0);
    // NumberColor carries the alpha that was asked for, while the label image may be drawn more
    // opaque. Hence an exact comparison here and a lower bound for the drawn value.
    EXPECT_EQ(open->NumberColor().a, 0.5f);
    const float drawn = open->Number()->GetColor().a;  // lifted to stay legible
    EXPECT_GE(drawn, 0.5f);
    // A stitched cell's label stays hidden whatever the zoom.
    EXPECT_EQ(stitched->Number()->GetColor().a, 0);

    // The next picture's labels, on reused and on newly woken cells, carry the same alpha.
    f.OpenLevel(1);
    // The 3 x 3 picture takes over the two cells of the 2 x 1 one and wakes seven more. Cell (1,
    // 0) is the pool cell that was just stitched with its label hidden, so its label has to become
    // visible again.
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            PixelCross* cell = f.board->CellAt(x, y);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->NumberColor().a, 0.5f) << x << "," << y;
            EXPECT_GE(cell->Number()->GetColor().a, 0.5f) << x << "," << y;
        }
    }
}

TEST(BoardDrawTest, TheWholeBoardDrawsInAFewCallsAndIdleFramesRebuildNothing) {
    // 64 x 64 cells in 16 colours: cells, labels and the four grid meshes.
    std::vector<std::string> rows(64, std::string(64, 'a'));
    std::map<char, Color> palette;
    for (int k = 0; k < 16; ++k) {
        // The red channel alone, k * 16, differs for each k from 0 to 15, so the palette really
        // has 16 colours.
        palette[static_cast<char>('a' + k)] = Rgb(k * 16, 255 - k * 16, (k * 53) % 256);
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                static_cast<char>('a' + (x / 4 + y / 16) % 16);
        }
    }
    BoardFixture f({.levels = {Picture(rows, palette)}, .dimension = 64});
    f.camera->SetZoom(40);
    f.OpenLevel(0);
    f.board->SetPixelsAlpha(1);
    f.Step();
    // Kept as a reference, so each LastFrame() below reads the counters of the step just before
    // it.
    const WorldRenderer& world = f.backend.GetFrameRenderer().World();
    EXPECT_EQ(world.LastFrame().drawCalls, 6u);
    // Each cell has two quads, its square and its label: 64 * 64 * 4 * 2 = 32768 vertices. The
    // grid adds (128 + 128 + 2) * 2 = 516.
    EXPECT_EQ(world.LastFrame().vertices, 64u * 64u * 4u * 2u + (2u * 64u + 2u * 64u + 2u) * 2u);

    // Nothing changes between the two steps, so the second must reuse all the quads and the order
    // built by the first.
    f.Step();
    EXPECT_EQ(world.LastFrame().spriteRebuilds, 0u);
    EXPECT_EQ(world.LastFrame().sorts, 0u);

    // A stitch rebuilds its own quads and keeps the draw order.
    f.StitchRight(10, 10);
    f.Step();
    // A stitch changes the cell's image and its label, hence at most two rebuilds among 8192
    // quads.
    EXPECT_LE(world.LastFrame().spriteRebuilds, 2u);
    EXPECT_EQ(world.LastFrame().sorts, 0u);
    EXPECT_EQ(world.LastFrame().drawCalls, 6u);
}

}  // namespace

// A segment stitches every cell it passes through with the cell rules of a single stitch: right
// colour crossed, another colour warned, a stitched cell left alone; outside the picture nothing.
TEST(PixelsControllerLine, StitchesEachCellOnTheSegmentByTheCellRules) {
    // Stitching (4, 1) beforehand leaves red selected and puts one finished cell in the path of
    // the line.
    BoardFixture f(
        {.levels = {Picture({"RRRRRR", "RRBBRR", "RRRRRR"}, {{'R', RED}, {'B', BLUE}})}});
    f.OpenLevel(0);
    f.StitchRight(4, 1);
    f.journal->raised.clear();
    // From far left of the picture to far right along the middle row (red selected last).
    const Vec3 left{-20, f.WorldOf(0, 1).y, 0};
    const Vec3 right{20, f.WorldOf(0, 1).y, 0};
    f.board->DrawLine(left, right);
    const PixelStatus expected[6] = {PixelStatus::Filled,  PixelStatus::Filled,
                                     PixelStatus::Warning, PixelStatus::Warning,
                                     PixelStatus::Filled,  PixelStatus::Filled};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(f.board->CellAt(x, 1)->Status(), expected[x]) << x;
        EXPECT_EQ(f.board->CellAt(x, 0)->Status(), PixelStatus::Empty) << x;
        EXPECT_EQ(f.board->CellAt(x, 2)->Status(), PixelStatus::Empty) << x;
    }
    // Red is right for columns 0, 1 and 5. Columns 2 and 3 are blue and only warn, and column 4
    // was stitched before the journal was cleared, which leaves three crosses.
    int crosses = 0;
    for (const std::string& e : f.BoardEvents()) {
        crosses += e == Events::FILL_CROSS ? 1 : 0;
    }
    EXPECT_EQ(crosses, 3) << "the cell stitched before is not stitched again";

    // A diagonal walks a path of side-by-side cells: 5 columns and 2 rows on, 8 cells.
    BoardFixture g({.levels = {Picture({"RRRRRR", "RRRRRR", "RRRRRR"}, {{'R', RED}})}});
    g.OpenLevel(0);
    g.colorsPanel->SetColorPalette(0);
    g.board->DrawLine(g.WorldOf(0, 0), g.WorldOf(5, 2));
    // Moving one side at a time takes 5 + 2 steps from the first cell, so 8 cells. A line that
    // stepped diagonally would touch just 6, one per column, and leave cells that meet at corners.
    EXPECT_EQ(g.board->PixelsReady(), 8);
    EXPECT_EQ(g.board->CellAt(0, 0)->Status(), PixelStatus::Filled);
    EXPECT_EQ(g.board->CellAt(5, 2)->Status(), PixelStatus::Filled);
    // The two other corners lie well away from the segment, so filling the whole rectangle between
    // the end points would fail here.
    EXPECT_EQ(g.board->CellAt(5, 0)->Status(), PixelStatus::Empty);
    EXPECT_EQ(g.board->CellAt(0, 2)->Status(), PixelStatus::Empty);
}
