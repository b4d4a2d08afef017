/*
 * Checks how rectangles are placed from anchors, pivot, offset, size and scale, and how a canvas
 * derives its scale from the screen. Screen rectangles are in pixels with y up from the lower-left
 * corner. Most checks read a value straight after setting its inputs, with no Step between, so the
 * geometry has to be up to date on every read and must not wait for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiFixture.h"

namespace {
// The tolerance of 1e-3 absorbs float rounding, and the text names the failing case in tests that
// loop over a table.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}
}  // namespace

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect screen;       // expected, in pixels on the 1000 x 2000 screen at scale 1
    Vec2 localPosition;  // the pivot relative to the canvas's centre
};

// The size is the distance between the anchors plus sizeDelta, and the pivot lies at its anchor
// point plus the position. For the top bar the width is 1000 + 0 and the height 0 + 129; the pivot
// is at y 2000 - 10 = 1990, so the lower edge is 1990 - 129 = 1861, and the local position is 1990
// - 1000 = 990 above the centre.
TEST(RectTransformMaths, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {450, 975, 100, 50},
         {0, 0}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {10, 1930, 100, 50},
         {-490, 980}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 980, 1960},
         {0, 0}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 129}, {0, 1861, 1000, 129}, {0, 990}},
        {"bottom-right pivot",
         {1, 0},
         {1, 0},
         {1, 0},
         {-5, 5},
         {40, 30},
         {955, 5, 40, 30},
         {495, -995}},
        {"half-width span",
         {0.25f, 0.5f},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {0, 100},
         {0, 100},
         {250, 1050, 500, 100},
         {0, 100}},
    };
    for (const AnchorCase& c : cases) {
        UiFixture f;
        RectTransform* r = RectTransform::Create(&f.root->Object(), c.name);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.position);
        r->SetSizeDelta(c.sizeDelta);
        ExpectRect(r->ScreenRect(), c.screen, c.name);
        // The root canvas has scale 1 here, so canvas units and pixels agree; the scaled canvas
        // further down tells the two apart.
        ExpectRect(r->CanvasRect(), c.screen, c.name);
        EXPECT_NEAR(r->LocalPosition().x, c.localPosition.x, 1e-3) << c.name;
        EXPECT_NEAR(r->LocalPosition().y, c.localPosition.y, 1e-3) << c.name;

        // Moving the pivot by local position lands the rectangle where the anchored position
        // would have put it.
        r->SetLocalPosition({c.localPosition.x + 7, c.localPosition.y - 3});
        EXPECT_NEAR(r->AnchoredPosition().x, c.position.x + 7, 1e-3) << c.name;
        EXPECT_NEAR(r->AnchoredPosition().y, c.position.y - 3, 1e-3) << c.name;
    }
}

// The parent's pivot is at the screen's centre, (500, 1000). The child's offset of 10 becomes 20
// and its size 10 becomes 20, so its centre is at x 520 and its left edge at 510.
TEST(RectTransformMaths, ParentScaleScalesTheChildAboutTheParentPivot) {
    UiFixture f;
    RectTransform* parent = RectTransform::Create(&f.root->Object(), "parent");
    parent->SetLocalScale({2, 2, 1});
    RectTransform* child = RectTransform::Create(&parent->Object(), "child");
    child->SetAnchoredPosition({10, 0});
    child->SetSizeDelta({10, 10});
    ExpectRect(child->ScreenRect(), {510, 990, 20, 20}, "scaled parent");
    ExpectRect(child->Rect(), {-5, -5, 10, 10}, "own units stay unscaled");
}

TEST(RectTransformMaths, NegativeScaleMirrorsTheRectangleAndItsLocalPoints) {
    UiFixture f;
    // Pivot on the left edge: mirrored, the rectangle reaches left of the pivot instead.
    RectTransform* r = f.Box("mirrored", 500, 990, 100, 20);
    r->SetLocalScale({-1, 1, 1});
    ExpectRect(r->ScreenRect(), {400, 990, 100, 20}, "mirrored");
    Vec2 local;
    ASSERT_TRUE(r->ScreenPointToLocal({450, 1000}, local));
    // The point lies 50 pixels left of the pivot at x 500; dividing by the scale of -1 gives +50,
    // which is inside the rectangle's own 0..100.
    EXPECT_FLOAT_EQ(local.x, 50);
    EXPECT_FLOAT_EQ(local.y, 10);

    f.Step();
    EXPECT_EQ(f.ui->HitTest({450, 1000}), &r->Object());
    EXPECT_EQ(f.ui->HitTest({550, 1000}), nullptr) << "hits follow the mirrored drawing";

    // A scale of 0 cannot be undone, so there is no local point to return and the call reports
    // failure.
    r->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(r->ScreenPointToLocal({450, 1000}, local)) << "a squashed rectangle has no points";
}

struct ScalerCase {
    Vec2 screen, reference;
    float match;
    float scale;
};

TEST(CanvasScalerMaths, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    const ScalerCase cases[] = {
        {{1080, 1920}, {1080, 1920}, 0, 1},
        {{540, 960}, {1080, 1920}, 0.5f, 0.5f},
        {{1080, 2400}, {1080, 1920}, 0, 1},
        {{1080, 2400}, {1080, 1920}, 1, 1.25f},
        {{1080, 2400}, {1080, 1920}, 0.5f, std::sqrt(1.25f)},
        {{2160, 1920}, {1080, 1920}, 0.5f, std::sqrt(2.0f)},
        {{1920, 1080},
         {1080, 1920},
         0.25f,
         std::exp2(0.75f * std::log2(1920.0f / 1080) + 0.25f * std::log2(1080.0f / 1920))},
        {{1080, 1920}, {1080, 1920}, 7, 1},  // match is clamped to 0..1
        {{0, 1920}, {1080, 1920}, 0, 1},     // no screen: neutral
        {{1080, 1920}, {0, 0}, 0, 1},        // no reference: neutral
    };
    for (const ScalerCase& c : cases) {
        EXPECT_NEAR(CanvasScaler::Scale(c.screen, c.reference, c.match), c.scale, 1e-5)
            << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x" << c.reference.y
            << " m " << c.match;
    }
}

TEST(CanvasScalerMaths, RootRectangleIsTheScreenDividedByTheScaleAndFollowsTheScreenAtOnce) {
    UiFixture f;
    Canvas* scaled = Canvas::Create(f.scene, "Scaled", {1080, 1920}, 0);
    f.backend.SetScreenSize(540, 1200);
    // Match 0 uses the width alone: 540 / 1080 = 0.5. Dividing the screen by it gives 1080 x 2400
    // units, so the height exceeds the reference height of 1920.
    EXPECT_FLOAT_EQ(scaled->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(scaled->Size().x, 1080);
    EXPECT_FLOAT_EQ(scaled->Size().y, 2400);
    EXPECT_FLOAT_EQ(scaled->Rect()->Rect().height, 2400);

    // A child at the top edge, 100 canvas units tall, is 50 pixels tall.
    RectTransform* bar = RectTransform::Create(&scaled->Object(), "bar");
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 100});
    ExpectRect(bar->ScreenRect(), {0, 1150, 540, 50}, "bar");
    ExpectRect(bar->CanvasRect(), {0, 2300, 1080, 100}, "bar in canvas units");

    f.backend.SetScreenSize(1080, 1920);  // no frame in between
    EXPECT_FLOAT_EQ(scaled->ScaleFactor(), 1);
    ExpectRect(bar->ScreenRect(), {0, 1820, 1080, 100}, "bar after resize");
}
