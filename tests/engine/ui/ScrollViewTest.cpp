/*
 * Checks scrolling by finger, wheel and inertia, and how a ScrollView shares the pointer with the
 * buttons inside it. A press goes to the tile first; once the finger has moved past a threshold
 * the view takes the pointer over, releases the tile and moves the content. A Step has to follow
 * queued input before its effect is read. Inertia is switched off in the shared setup, and the
 * glide test turns it on again.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"

namespace {
// A 1000 x 1000 viewport at the bottom of the screen over a grid of 20 tiles (two columns of
// 500 x 200), 2000 tall: tile 0 fills the upper-left cell, x 0..500, y 800..1000.
struct TileList : UiFixture {
    Journal j;
    int clicks = 0;
    RectTransform* viewport = Box("Viewport", 0, 0, 1000, 1000);
    ScrollView* scroll = viewport->Object().AddComponent<ScrollView>();
    RectTransform* content = RectTransform::Create(&viewport->Object(), "Content");
    UiButton* first = nullptr;

    // The content stretches across the viewport's top edge with its pivot there, so its width is
    // the viewport's 1000 and it grows downwards. The fitter sets the height from the grid, 10
    // rows of 200. The tiles' own 10 x 10 is replaced by the cell size, and the final Step does
    // the layout before a test reads it.
    TileList() {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* grid = content->Object().AddComponent<GridLayout>();
        grid->SetCellSize({500, 200});
        grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, 2);
        content->Object().AddComponent<ContentSizeFitter>();
        scroll->SetContent(content);
        // With no glide, the content's position depends on the finger's path alone and can be
        // compared exactly.
        scroll->SetInertia(false);
        int ignored = 0;
        first = Button("Tile0", 0, 0, 10, 10, j, clicks, content);
        for (int i = 1; i < 20; ++i) {
            Button("Tile" + std::to_string(i), 0, 0, 10, 10, j, ignored, content);
        }
        Step();
    }
    // It is 0 at the top of the list and grows as the content moves up, to 2000 - 1000 = 1000 at
    // the last row.
    float ContentY() const { return content->AnchoredPosition().y; }
};
}  // namespace

// Five rows of 200 fill the viewport, which makes ten tiles of the twenty. The remaining rows lie
// below the screen area of the view and must not count as quads.
TEST(ScrollView, ContentIsLaidOutAndClippedToTheViewport) {
    TileList f;
    EXPECT_FLOAT_EQ(f.content->Rect().height, 2000);
    UiRect tile = RectTransform::Find(f.first->Object())->ScreenRect();
    EXPECT_FLOAT_EQ(tile.x, 0);
    EXPECT_FLOAT_EQ(tile.y, 800);
    // Rows below the viewport are neither drawn nor hit.
    EXPECT_EQ(f.ui->QuadCount(), 1u + 10u) << "the viewport's image and the five visible rows";
    EXPECT_EQ(f.ui->HitTest({250, 1100}), nullptr) << "above the viewport: nothing";
    ASSERT_EQ(f.backend.GetRenderer().LastFrame().drawCalls, 2u) << "viewport, then the clip";
}

TEST(ScrollView, SmallWobbleStillClicks) {
    TileList f;
    f.backend.FingerDown(1, {250, 900});
    f.Step();
    f.backend.FingerMove(1, {255, 905});
    f.Step();
    f.backend.FingerUp(1, {255, 905});
    f.Step();
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FLOAT_EQ(f.ContentY(), 0) << "below the threshold nothing scrolls";

    // On a dense screen the threshold grows with the density: 20 pixels at 480 dpi is a wobble.
    f.backend.SetDpi(480);
    f.backend.FingerDown(1, {250, 900});
    f.Step();
    f.backend.FingerMove(1, {250, 920});
    f.Step();
    f.backend.FingerUp(1, {250, 920});
    f.Step();
    EXPECT_EQ(f.clicks, 2);
    EXPECT_FLOAT_EQ(f.ContentY(), 0);
}

TEST(ScrollView, DragPastTheThresholdScrollsAndCancelsTheClick) {
    TileList f;
    f.backend.FingerDown(1, {250, 900});
    f.Step();
    f.backend.FingerMove(1, {250, 950});
    f.Step();
    EXPECT_TRUE(f.scroll->IsDragging());
    EXPECT_FALSE(f.first->IsPressed()) << "the drag took the pointer and released the tile";
    // The finger moved from y 900 to 950 in one frame, and the content follows by the full 50, not
    // just by the part beyond the threshold.
    EXPECT_FLOAT_EQ(f.ContentY(), 50) << "the way to the threshold counts";
    f.backend.FingerMove(1, {250, 1000});
    f.Step();
    EXPECT_FLOAT_EQ(f.ContentY(), 100);
    // Back over the tile's new place: still no click, the press is gone.
    f.backend.FingerMove(1, {250, 950});
    f.Step();
    f.backend.FingerUp(1, {250, 950});
    f.Step();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_FALSE(f.scroll->IsDragging());
    EXPECT_FLOAT_EQ(f.ContentY(), 50);
    // The first three entries and the counts are compared here, not the whole list, so hover calls
    // made during the drag do not matter.
    EXPECT_EQ(f.j.entries.front(), "Tile0.enter");
    EXPECT_EQ(f.j.entries[1], "Tile0.down");
    EXPECT_EQ(f.j.entries[2], "Tile0.up") << "released as the drag began, over nothing";
    EXPECT_EQ(std::count(f.j.entries.begin(), f.j.entries.end(), "Tile0.click"), 0);
    EXPECT_EQ(std::count(f.j.entries.begin(), f.j.entries.end(), "Tile0.up"), 1)
        << "one release only";
}

// Moving the finger down by 400 would put the content at -400 and is held at 0. Moving it up to
// 1900 asks for 1400 and stops at 1000, although the finger has left the viewport by then.
TEST(ScrollView, ContentStaysWithinItsRange) {
    TileList f;
    // Dragging down at the top does nothing; dragging far up stops at the last row.
    f.backend.FingerDown(1, {250, 500});
    f.Step();
    f.backend.FingerMove(1, {250, 100});
    f.Step();
    EXPECT_FLOAT_EQ(f.ContentY(), 0);
    f.backend.FingerMove(1, {250, 1900});
    f.Step();
    EXPECT_FLOAT_EQ(f.ContentY(), 1000);
    f.backend.FingerUp(1, {250, 1900});
    f.Step();
    // The normalised position runs the other way from ContentY: 0 is the end of the list and 1 its
    // top.
    EXPECT_FLOAT_EQ(f.scroll->VerticalNormalizedPosition(), 0);
    f.scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(f.ContentY(), 0);
}

TEST(ScrollView, WheelScrollsTheViewUnderTheMouse) {
    TileList f;
    f.backend.MouseMove({500, 500});
    f.backend.Wheel(-2);  // towards the player: further down the list
    f.Step();
    // Two notches move the content by 120, so one is worth 60. Five notches back would reach -180
    // and are clamped.
    EXPECT_FLOAT_EQ(f.ContentY(), 120);
    f.backend.Wheel(5);
    f.Step();
    EXPECT_FLOAT_EQ(f.ContentY(), 0) << "clamped at the top";
    f.backend.MouseMove({500, 1500});
    f.backend.Wheel(-1);
    f.Step();
    EXPECT_FLOAT_EQ(f.ContentY(), 0) << "the wheel outside the view does not scroll it";
}

TEST(ScrollView, ReleasedWhileMovingItGlidesAndSlowsDown) {
    TileList f;
    // The finger then moves 40 pixels a frame up to its release, which leaves the view with a
    // speed to glide on.
    f.scroll->SetInertia(true);
    f.backend.FingerDown(1, {250, 100});
    f.Step();
    for (int i = 1; i <= 5; ++i) {
        f.backend.FingerMove(1, {250, 100 + 40.0f * i});
        f.Step();
    }
    f.backend.FingerUp(1, {250, 300});
    f.Step();
    float atRelease = f.ContentY();
    f.Step();
    float next = f.ContentY();
    EXPECT_GT(next, atRelease);
    // These 600 frames give the glide time to die out; the speed has to reach zero, and the
    // content must not pass the end at 1000.
    for (int i = 0; i < 600; ++i) {
        f.Step();
    }
    EXPECT_GT(f.ContentY(), next);
    EXPECT_LE(f.ContentY(), 1000);
    EXPECT_FLOAT_EQ(f.scroll->Velocity().y, 0) << "comes to rest";

    // A finger on a gliding list stops it.
    f.scroll->SetVerticalNormalizedPosition(1);
    f.backend.FingerDown(1, {250, 100});
    f.Step();
    for (int i = 1; i <= 5; ++i) {
        f.backend.FingerMove(1, {250, 100 + 40.0f * i});
        f.Step();
    }
    f.backend.FingerUp(1, {250, 300});
    f.Step();
    f.backend.FingerDown(2, {700, 500});
    f.Step();
    // Read after the frame in which finger 2 lands, so the ten frames that follow must not move
    // the content at all.
    float held = f.ContentY();
    f.Steps(10);
    EXPECT_FLOAT_EQ(f.ContentY(), held);
}
