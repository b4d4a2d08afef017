// The choice of the next cell: the nearest unstitched cell of the selected colour, ties to the
// lower row and then the left, any colour once the selected one is done, nothing once the
// picture is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aids/NextCellFinder.h"

namespace {

// A board from rows of characters, top row first: 's' a stitched cell of the selected colour,
// 'S' an unstitched one, 'o' a stitched cell of another colour, 'O' an unstitched one; '.' is
// no cell.
std::vector<NextCellFinder::Cell> Board(const std::vector<std::string>& rows) {
    std::vector<NextCellFinder::Cell> cells;
    const int h = static_cast<int>(rows.size());
    for (int y = 0; y < h; ++y) {
        const std::string& row = rows[static_cast<size_t>(h - 1 - y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<size_t>(x)];
            if (c != '.') {
                cells.push_back({x, y, c == 's' || c == 'o', c == 's' || c == 'S'});
            }
        }
    }
    return cells;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    Vec2 centre;
    std::optional<std::pair<int, int>> expected;  // column, row
};

class FindNextChoice : public ::testing::TestWithParam<Case> {};

TEST_P(FindNextChoice, find_next_Choice_GoesToTheRightCell) {
    const Case& c = GetParam();
    const std::optional<NextCellFinder::Cell> got = NextCellFinder::Choose(Board(c.rows), c.centre);
    if (!c.expected) {
        EXPECT_FALSE(got.has_value());
        return;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->x, c.expected->first);
    EXPECT_EQ(got->y, c.expected->second);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindNextChoice,
    ::testing::Values(
        // The selected colour's nearest cell, though a cell of another colour is nearer.
        Case{"NearestOfTheSelectedColour", {"S...O.S", "....O.."}, {4, 0}, {{6, 1}}},
        Case{
            "DistanceIsStraightLine", {"S....", ".....", ".....", "....S"}, {1.2f, 1.2f}, {{0, 3}}},
        // Two cells at the same distance: the lower row wins.
        Case{"TieGoesToTheLowerRow", {".S.", "...", ".S."}, {1, 1}, {{1, 0}}},
        // Same row and distance: the one further left.
        Case{"TieInOneRowGoesLeft", {"S.S"}, {1, 0}, {{0, 0}}},
        // Stitched cells of the selected colour are passed over.
        Case{"StitchedCellsAreSkipped", {"Sss"}, {2, 0}, {{0, 0}}},
        // The selected colour is done: the nearest cell of any colour.
        Case{"ColourDoneGoesToAnyColour", {"s.O..O", "ss...."}, {1, 0}, {{2, 1}}},
        // Nothing selected counts as the selected colour being done.
        Case{"NothingSelectedGoesToAnyColour", {"O...O"}, {3.4f, 0}, {{4, 0}}},
        Case{"FinishedPictureGivesNothing", {"so", "os"}, {0, 0}, std::nullopt},
        Case{"NoCellsGiveNothing", {"..."}, {1, 0}, std::nullopt},
        // A centre far off the picture still finds the nearest edge cell.
        Case{"CentreOffThePicture", {"SS", "SS"}, {-40, 0.4f}, {{0, 0}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
