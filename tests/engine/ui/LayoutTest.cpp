/*
 * Checks where a GridLayout puts its children and what size a ContentSizeFitter gives its object.
 * The tests build a small tree under the fixture's root, set up the components, run a frame with
 * Step and then read the rectangles back, so the setters have to come before the Step whose result
 * is read. The fitter test uses three separate scenes, in which the size comes from a grid, from
 * plain children and from a text.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiText.h"

namespace {
// A grid filling the canvas's width from its upper-left corner, with n children.
struct Grid : UiFixture {
    RectTransform* content = RectTransform::Create(&root->Object(), "Content");
    GridLayout* grid = content->Object().AddComponent<GridLayout>();
    std::vector<RectTransform*> cells;

    // Anchors and pivot both sit at the parent's upper-left corner, so the content covers the top
    // 400 pixels of the screen and the expected corners are plain distances from the screen's
    // corner. The cells get no size here; the grid supplies it.
    explicit Grid(int n) {
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({1000, 400});
        for (int i = 0; i < n; ++i) {
            cells.push_back(RectTransform::Create(&content->Object(), "Cell" + std::to_string(i)));
        }
    }
    // The cell's upper-left corner in pixels from the screen's upper-left corner (y down).
    Vec2 Corner(int i) {
        // The rectangle's y is its lower edge, counted upwards. On the 2000-pixel screen a cell
        // with y 1880 and height 100 has its top at 1980, which gives 2000 - 1980 = 20.
        UiRect r = cells[static_cast<size_t>(i)]->ScreenRect();
        return {r.x, SCREEN_H - (r.y + r.height)};
    }
};

struct GridCase {
    const char* name;
    GridLayout::Constraint constraint;
    int count;
    GridLayout::Corner corner;
    GridLayout::Axis axis;
    Vec2 alignment;
    std::vector<Vec2> corners;  // expected upper-left corners of the cells 0..4
};
}  // namespace

// Columns are 300 + 15 = 315 apart and rows 100 + 5 = 105, hence x 10, 325, 640 and y 20, 125.
// Three columns take 930 of the 980 between the paddings: a fourth does not fit in the flexible
// case, and centring shifts the block by half of the spare 50, from 10 to 35. The single row does
// not wrap and runs past the content's width.
TEST(GridLayout, PlacesChildrenInOrderWithPaddingSpacingCornerAndAlignment) {
    // Padding 10 / 10 / 20 / 30, cells 300 x 100, spacing 15 x 5, five children.
    const GridCase cases[] = {
        {"three columns",
         GridLayout::Constraint::FixedColumnCount,
         3,
         GridLayout::Corner::UpperLeft,
         GridLayout::Axis::Horizontal,
         {0, 1},
         {{10, 20}, {325, 20}, {640, 20}, {10, 125}, {325, 125}}},
        {"as many as fit",
         GridLayout::Constraint::Flexible,
         0,
         GridLayout::Corner::UpperLeft,
         GridLayout::Axis::Horizontal,
         {0, 1},
         {{10, 20}, {325, 20}, {640, 20}, {10, 125}, {325, 125}}},
        {"from the right",
         GridLayout::Constraint::FixedColumnCount,
         3,
         GridLayout::Corner::UpperRight,
         GridLayout::Axis::Horizontal,
         {0, 1},
         {{640, 20}, {325, 20}, {10, 20}, {640, 125}, {325, 125}}},
        {"centred block",
         GridLayout::Constraint::FixedColumnCount,
         3,
         GridLayout::Corner::UpperLeft,
         GridLayout::Axis::Horizontal,
         {0.5f, 1},
         {{35, 20}, {350, 20}, {665, 20}, {35, 125}, {350, 125}}},
        {"columns first",
         GridLayout::Constraint::FixedRowCount,
         2,
         GridLayout::Corner::UpperLeft,
         GridLayout::Axis::Vertical,
         {0, 1},
         {{10, 20}, {10, 125}, {325, 20}, {325, 125}, {640, 20}}},
        {"one row",
         GridLayout::Constraint::FixedRowCount,
         1,
         GridLayout::Corner::UpperLeft,
         GridLayout::Axis::Horizontal,
         {0, 1},
         {{10, 20}, {325, 20}, {640, 20}, {955, 20}, {1270, 20}}},
    };
    for (const GridCase& c : cases) {
        Grid f(5);
        f.grid->SetPadding({10, 10, 20, 30});
        f.grid->SetCellSize({300, 100});
        f.grid->SetSpacing({15, 5});
        f.grid->SetConstraint(c.constraint, c.count);
        f.grid->SetStartCorner(c.corner);
        f.grid->SetStartAxis(c.axis);
        f.grid->SetChildAlignment(c.alignment);
        f.Step();
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(f.Corner(i).x, c.corners[static_cast<size_t>(i)].x, 1e-3)
                << c.name << " cell " << i;
            EXPECT_NEAR(f.Corner(i).y, c.corners[static_cast<size_t>(i)].y, 1e-3)
                << c.name << " cell " << i;
            EXPECT_FLOAT_EQ(f.cells[static_cast<size_t>(i)]->Rect().width, 300) << c.name;
        }
    }
}

// Moving cell 3 to the front makes the sibling order 3, 0, 1, 2. Cell 1 is inactive and leaves no
// gap, so 3, 0 and 2 stand at 0, 100 and 200.
TEST(GridLayout, SkipsInactiveChildrenAndFollowsChildOrder) {
    Grid f(4);
    f.grid->SetCellSize({100, 100});
    f.grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, 4);
    f.cells[1]->Object().SetActive(false);
    f.cells[3]->Object().SetSiblingIndex(0);
    f.Step();
    EXPECT_FLOAT_EQ(f.Corner(3).x, 0);
    EXPECT_FLOAT_EQ(f.Corner(0).x, 100);
    EXPECT_FLOAT_EQ(f.Corner(2).x, 200);
}

TEST(ContentSizeFitter, SizesToTheGridToTheChildrenOrToTheText) {
    {
        Grid f(7);
        f.grid->SetPadding({10, 10, 20, 30});
        f.grid->SetCellSize({300, 100});
        f.grid->SetSpacing({15, 5});
        f.grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, 3);
        f.content->Object().AddComponent<ContentSizeFitter>();
        f.Step();
        // Seven cells in three columns need three rows, the last holding one cell: 50 of padding,
        // 300 of cells and 10 of spacing make 360, replacing the 400 set in the constructor.
        EXPECT_FLOAT_EQ(f.content->Rect().height, 20 + 30 + 3 * 100 + 2 * 5);
        EXPECT_FLOAT_EQ(f.content->Rect().width, 1000) << "only the vertical axis is fitted";

        // A strip of one row that grows sideways, as the palette bar's content.
        f.grid->SetConstraint(GridLayout::Constraint::FixedRowCount, 1);
        f.content->Object().GetComponent<ContentSizeFitter>()->SetHorizontalFit(
            ContentSizeFitter::Fit::PreferredSize);
        f.Step();
        EXPECT_FLOAT_EQ(f.content->Rect().width, 10 + 10 + 7 * 300 + 6 * 15);
        EXPECT_FLOAT_EQ(f.content->Rect().height, 20 + 30 + 100);
    }
    {
        UiFixture f;
        RectTransform* box = RectTransform::Create(&f.root->Object(), "Box");
        box->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::PreferredSize,
                                                      ContentSizeFitter::Fit::PreferredSize);
        RectTransform* a = RectTransform::Create(&box->Object(), "A");
        a->SetSizeDelta({100, 50});
        RectTransform* b = RectTransform::Create(&box->Object(), "B");
        b->SetAnchoredPosition({200, 100});
        b->SetSizeDelta({50, 50});
        f.Step();
        // Both children are placed from the box's centre. A spans x -50..50 and y -25..25, B spans
        // x 175..225 and y 75..125; the area around both is 275 x 150.
        EXPECT_FLOAT_EQ(box->Rect().width, 275);
        EXPECT_FLOAT_EQ(box->Rect().height, 150);
    }
    {
        UiFixture f;
        CountingTextEngine engine;
        f.scene.GetServices().text = &engine;
        RectTransform* label = RectTransform::Create(&f.root->Object(), "Label");
        auto* text = label->Object().AddComponent<UiText>();
        text->SetWrap(false);
        text->SetFontSize(40);
        text->SetText("twelve bytes");
        label->Object().AddComponent<ContentSizeFitter>(ContentSizeFitter::Fit::PreferredSize,
                                                        ContentSizeFitter::Fit::PreferredSize);
        f.Step();
        // A byte counts for half the font size in width, so 12 bytes at size 40 make 240. With
        // wrapping off they stay on one line, 40 high.
        EXPECT_FLOAT_EQ(label->Rect().width, 12 * 20);
        EXPECT_FLOAT_EQ(label->Rect().height, 40);
        // The engine is declared after the fixture and so is destroyed before it; clearing the
        // pointer keeps the scene from holding a dead engine during its own teardown.
        f.scene.GetServices().text = nullptr;
    }
}
