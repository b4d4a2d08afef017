// The grid lines over real layouts: every cell edge is drawn (inner edges twice, outer edges
// once, the top and right borders twice) and nothing is drawn where there are no cells; one
// segment per run and mesh; the fade; a new picture replaces every line; showing and hiding with
// the board; and the lines drawn over the cells and labels.
#include <gtest/gtest.h>

#include <map>

#include "board/BoardFixture.h"
#include "engine/headless/HeadlessRenderer.h"
#include "engine/render/LineMesh.h"
#include "engine/render/WorldSpace.h"

namespace {

using namespace board_test;

// How many segments of the four meshes cover each unit edge of the picture's lattice, in grid
// coordinates (cell (x, y) spans x .. x + 1, y .. y + 1).
struct Coverage {
    std::map<std::pair<int, int>, int> horizontal;  // edge from (x, y) to (x + 1, y)
    std::map<std::pair<int, int>, int> vertical;    // edge from (x, y) to (x, y + 1)
};

Coverage Measure(const GridMesh& grid, int w, int h) {
    Coverage c;
    const Vec3 origin = WorldSpace::Of(grid.Object()).position;
    for (LineMesh* mesh :
         {grid.HRenderer(), grid.HRenderer2(), grid.VRenderer(), grid.VRenderer2()}) {
        const WorldPlacement placement = WorldSpace::Of(mesh->Object());
        const auto& v = mesh->MeshVertices();
        const auto& idx = mesh->MeshIndices();
        for (size_t i = 0; i + 1 < idx.size(); i += 2) {
            Vec3 a = placement.ToWorld(v[idx[i]]) - origin;
            Vec3 b = placement.ToWorld(v[idx[i + 1]]) - origin;
            EXPECT_EQ(a.z, 0);
            if (a.y == b.y) {
                for (int x = 0; x < w; ++x) {
                    if (a.x <= x && x + 1 <= b.x) {
                        c.horizontal[{x, static_cast<int>(a.y)}] += 1;
                    }
                }
            } else {
                EXPECT_EQ(a.x, b.x);
                for (int y = 0; y < h; ++y) {
                    if (a.y <= y && y + 1 <= b.y) {
                        c.vertical[{static_cast<int>(a.x), y}] += 1;
                    }
                }
            }
        }
    }
    return c;
}

struct GridCase {
    const char* name;
    std::vector<std::string> rows;
};

class GridCoverageTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridCoverageTest, EveryCellEdgeIsDrawnAndNothingElse) {
    const GridCase& c = GetParam();
    auto picture = Picture(c.rows, {{'#', RED}});
    const int w = picture->width;
    const int h = picture->height;
    BoardFixture f({.levels = {picture}});
    f.OpenLevel(0);
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && f.board->CellAt(x, y) != nullptr;
    };
    // The grid's corner is the outer corner of the bottom-left cell, half a unit in front.
    EXPECT_EQ(WorldSpace::Of(f.grid->Object()).position,
              (Vec3{-0.5f - (w - 1) * 0.5f, -0.5f - (h - 1) * 0.5f, -0.5f}));

    Coverage got = Measure(*f.grid, w, h);
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x < w; ++x) {
            int expected = opaque(x, y) + opaque(x, y - 1) + (y == h && opaque(x, h - 1));
            int drawn = got.horizontal.count({x, y}) ? got.horizontal[{x, y}] : 0;
            EXPECT_EQ(drawn, expected) << "horizontal edge at x " << x << ", y " << y;
        }
    }
    for (int x = 0; x <= w; ++x) {
        for (int y = 0; y < h; ++y) {
            int expected = opaque(x, y) + opaque(x - 1, y) + (x == w && opaque(w - 1, y));
            int drawn = got.vertical.count({x, y}) ? got.vertical[{x, y}] : 0;
            EXPECT_EQ(drawn, expected) << "vertical edge at x " << x << ", y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GridCoverageTest,
                         ::testing::Values(GridCase{"Single", {"#"}},
                                           GridCase{"Solid", {"####", "####", "####"}},
                                           GridCase{"Hole", {"###", "#.#", "###"}},
                                           GridCase{"Stairs", {"..#", ".##", "###"}},
                                           GridCase{"Gaps", {"#.#.", ".#.#", "##.."}}),
                         [](const ::testing::TestParamInfo<GridCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(GridMeshTest, OneSegmentPerRunAndMesh) {
    BoardFixture f({.levels = {Solid(1, 1), Solid(5, 3)}});
    f.OpenLevel(1);
    size_t total = f.grid->HRenderer()->SegmentCount() + f.grid->HRenderer2()->SegmentCount() +
                   f.grid->VRenderer()->SegmentCount() + f.grid->VRenderer2()->SegmentCount();
    EXPECT_EQ(total, 2u * 3 + 2u * 5 + 2);

    // A second, smaller picture replaces all four meshes.
    f.OpenLevel(0);
    EXPECT_EQ(f.grid->HRenderer()->SegmentCount(), 2u);   // bottom and top border
    EXPECT_EQ(f.grid->HRenderer2()->SegmentCount(), 1u);  // top
    EXPECT_EQ(f.grid->VRenderer()->SegmentCount(), 2u);   // left and right border
    EXPECT_EQ(f.grid->VRenderer2()->SegmentCount(), 1u);  // right
    EXPECT_EQ(f.grid->HRenderer2()->Object().GetTransform().localPosition, (Vec3{0, 1, 0}));
    EXPECT_EQ(f.grid->VRenderer2()->Object().GetTransform().localPosition, (Vec3{1, 0, 0}));
}

TEST(GridMeshTest, FadingKeepsTheLineColour) {
    BoardFixture f({.levels = {Solid(2, 2)}});
    f.grid->Wire({.color = {0.2f, 0.3f, 0.4f, 1},
                  .grids = f.grid->Grids(),
                  .hRenderer = f.grid->HRenderer(),
                  .hRenderer2 = f.grid->HRenderer2(),
                  .vRenderer = f.grid->VRenderer(),
                  .vRenderer2 = f.grid->VRenderer2()});
    f.OpenLevel(0);
    f.grid->SetAlpha(0);
    for (LineMesh* mesh :
         {f.grid->HRenderer(), f.grid->HRenderer2(), f.grid->VRenderer(), f.grid->VRenderer2()}) {
        EXPECT_EQ(mesh->GetColor(), (Color{0.2f, 0.3f, 0.4f, 0}));
    }
    f.grid->SetAlpha(0.5f);
    EXPECT_EQ(f.grid->VRenderer2()->GetColor(), (Color{0.2f, 0.3f, 0.4f, 0.5f}));
    // A new picture keeps the fade.
    f.OpenLevel(0);
    EXPECT_EQ(f.grid->HRenderer()->GetColor().a, 0.5f);
}

TEST(GridMeshTest, ShownWithAPictureAndHiddenInTheMenu) {
    BoardFixture f({.levels = {Solid(2, 2)}});
    EXPECT_FALSE(f.grid->Grids()->ActiveSelf());
    f.OpenLevel(0);
    EXPECT_TRUE(f.grid->Grids()->ActiveSelf());
    f.Raise(Events::REACH_MENU);
    EXPECT_FALSE(f.grid->Grids()->ActiveSelf());
    f.OpenTutorial();
    EXPECT_TRUE(f.grid->Grids()->ActiveSelf());
}

TEST(GridMeshTest, LinesAreDrawnOverCellsAndLabels) {
    BoardFixture f({.levels = {Solid(3, 3)}});
    f.backend.GetRenderer().KeepBatches(true);
    f.OpenLevel(0);
    f.board->SetPixelsAlpha(1);
    f.Step();
    const auto& batches = f.backend.GetRenderer().LastFrame().batches;
    int lastSprite = -1;
    int firstLine = -1;
    int lines = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        if (batches[i].texture == f.art->Square()->texture &&
            batches[i].primitive == Primitive::Triangles) {
            lastSprite = static_cast<int>(i);
        }
        if (batches[i].primitive == Primitive::Lines) {
            lines += 1;
            if (firstLine < 0) {
                firstLine = static_cast<int>(i);
            }
        }
    }
    EXPECT_EQ(lines, 4);
    ASSERT_GE(lastSprite, 1);  // the cells' and the labels' batches
    EXPECT_GT(firstLine, lastSprite);
}

}  // namespace
