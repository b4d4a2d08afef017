// The fill's walk over a grid: which cells join the tapped one (four neighbours, never a
// diagonal), where it stops (refused cells, the grid's edge), and that it asks about each cell
// once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/FillRegion.h"

namespace {

// Rows top first; '#' cells are accepted. Returns the region of (x, y) as the rows with the
// region's cells as '*'.
std::vector<std::string> Fill(std::vector<std::string> rows, int x, int y) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    auto accepts = [&](int cx, int cy) {
        return rows[static_cast<size_t>(h - 1 - cy)][static_cast<size_t>(cx)] == '#';
    };
    for (const FillRegion::Cell& c : FillRegion::Cells(x, y, w, h, accepts)) {
        rows[static_cast<size_t>(h - 1 - c.y)][static_cast<size_t>(c.x)] = '*';
    }
    return rows;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FillToolRegion : public ::testing::TestWithParam<Case> {};

TEST_P(FillToolRegion, fill_tool_TakesTheJoinedCellsOnly) {
    const Case& c = GetParam();
    EXPECT_EQ(Fill(c.rows, c.x, c.y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FillToolRegion,
    ::testing::Values(
        // Other colours wall the region in; a diagonal neighbour is not joined.
        Case{"StopsAtOtherCells", {"##.#", "#..#", "..#."}, 0, 2, {"**.#", "*..#", "..#."}},
        // The region runs to the grid's edges and round corners, and no further.
        Case{"RunsToTheEdges", {"####", "#..#", "####"}, 3, 0, {"****", "*..*", "****"}},
        Case{"OneCell", {".#.", "#.#", ".#."}, 1, 1, {".#.", "#.#", ".#."}},
        Case{"RefusedStart", {"#.#"}, 1, 0, {"#.#"}}, Case{"StartOutside", {"##"}, 2, 0, {"##"}},
        Case{"NegativeStart", {"##"}, -1, 0, {"##"}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(FillToolRegionWalk, fill_tool_AsksEachCellOnceAndStartsWithTheTappedCell) {
    std::multiset<std::pair<int, int>> asked;
    auto all = [&](int x, int y) {
        asked.insert({x, y});
        return (x + y) % 5 != 0;  // a few refused cells inside
    };
    const std::vector<FillRegion::Cell> region = FillRegion::Cells(3, 4, 20, 10, all);
    ASSERT_FALSE(region.empty());
    EXPECT_EQ(region.front(), (FillRegion::Cell{3, 4}));
    for (const auto& cell : asked) {
        EXPECT_EQ(asked.count(cell), 1u) << cell.first << "," << cell.second;
    }
    std::set<std::pair<int, int>> unique;
    for (const FillRegion::Cell& c : region) {
        EXPECT_TRUE(unique.insert({c.x, c.y}).second) << "twice: " << c.x << "," << c.y;
    }
    EXPECT_TRUE(FillRegion::Cells(0, 0, 0, 5, all).empty());
    EXPECT_TRUE(FillRegion::Cells(0, 0, 5, 5, nullptr).empty());
}

}  // namespace
