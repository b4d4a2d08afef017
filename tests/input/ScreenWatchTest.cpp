// The screen watcher and the tiled background: when "SCREEN_SIZE_CHANGED" is raised (a
// minimised window is no size), and how the background is fitted to the view and the world.
#include <gtest/gtest.h>

#include <limits>

#include "input/InputFixture.h"

namespace {

using namespace input_test;

int SizeChanges(const InputFixture& f) {
    return f.events->Count(Events::SCREEN_SIZE_CHANGED);
}

TEST(CameraFitter, AnnouncesTheSizeAtTheFirstFrameAndEachChangeWithinHalfASecond) {
    InputFixture f;
    f.Step();
    EXPECT_EQ(SizeChanges(f), 1);
    f.backend.RunFor(2);
    EXPECT_EQ(SizeChanges(f), 1) << "a steady screen is announced once";
    f.backend.SetScreenSize(1920, 1080);
    f.backend.RunFor(0.5);
    EXPECT_EQ(SizeChanges(f), 2);
    EXPECT_EQ(f.fitter->LastWidth(), 1920);
    EXPECT_EQ(f.fitter->LastHeight(), 1080);
}

TEST(CameraFitter, ScreenWithAZeroSideIsPassedOver) {
    InputFixture f;
    f.Step();
    f.log.Clear();
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 1920}, std::pair{1080, 0}}) {
        f.backend.SetScreenSize(w, h);
        f.backend.RunFor(1);
        f.background->UpdateSize();  // what a zoom change would do meanwhile
        const Vec2 tiling = f.background->Tiling();
        EXPECT_TRUE(std::isfinite(tiling.x) && std::isfinite(tiling.y));
        EXPECT_TRUE(std::isfinite(f.background->OffsetPos().x));
    }
    EXPECT_EQ(SizeChanges(f), 1);
    EXPECT_EQ(f.fitter->LastWidth(), 1080);
    EXPECT_EQ(f.log.Count(LogLevel::Info), 1) << "one line for the whole minimised stretch";

    f.backend.SetScreenSize(1080, 1920);  // restored as it was: no change to announce
    f.backend.RunFor(1);
    EXPECT_EQ(SizeChanges(f), 1);
    f.backend.SetScreenSize(1200, 1920);
    f.backend.RunFor(1);
    EXPECT_EQ(SizeChanges(f), 2);
}

TEST(CameraFitter, GameStartedMinimisedAnnouncesTheFirstRealSize) {
    InputFixture f;
    f.backend.SetScreenSize(0, 0);
    f.Step();
    EXPECT_EQ(SizeChanges(f), 0);
    f.backend.SetScreenSize(1080, 1920);
    f.backend.RunFor(0.5);
    EXPECT_EQ(SizeChanges(f), 1);
}

TEST(BackgroundMover, RotationRefitsTheBackgroundAtTheNextPoll) {
    InputFixture f;
    f.Step();
    f.camera->SetZoom(10);
    f.backend.SetScreenSize(1920, 1080);
    f.backend.RunFor(0.5);
    const Vec3 scale = f.quad->Object().GetTransform().localScale;
    EXPECT_NEAR(scale.x, 20 * 1920.0f / 1080, 1e-3);
    EXPECT_NEAR(scale.y, 20, 1e-5);
}

struct FitCase {
    int screenW, screenH;
    float zoom;
    Vec2 camera;
    Vec2 tiling, offsetLoupe, offset;
};

class BackgroundFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(BackgroundFit, CoversTheViewWithOneTilePerUnitCentredOnWholeCoordinates) {
    const FitCase& c = GetParam();
    InputFixture f;
    f.backend.SetScreenSize(c.screenW, c.screenH);
    f.Step();
    f.camera->SetZoom(c.zoom);
    f.SetCameraPos(c.camera.x, c.camera.y);
    f.background->UpdateSize();
    ExpectNear(f.background->Tiling(), c.tiling, 1e-4f);
    ExpectNear(f.background->OffsetLoupe(), c.offsetLoupe, 1e-4f);
    ExpectNear(f.background->OffsetPos(), c.offset, 1e-4f);
    ExpectNear(f.quad->TextureScale(), c.tiling, 1e-4f);
    ExpectNear(f.quad->TextureOffset(), c.offset, 1e-4f);
    const Vec3 scale = f.quad->Object().GetTransform().localScale;
    EXPECT_NEAR(scale.x, c.tiling.x, 1e-4);
    EXPECT_NEAR(scale.y, c.tiling.y, 1e-4);
    EXPECT_EQ(scale.z, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Views, BackgroundFit,
    ::testing::Values(
        // 3.2 tiles across: three whole ones (odd) and 0.2 split on both sides.
        FitCase{1000, 1000, 1.6f, {0, 0}, {3.2f, 3.2f}, {0.9f, 0.9f}, {0.9f, 0.9f}},
        // 4 tiles: an even count needs half a tile of shift; a negative position keeps its
        // sign in the remainder.
        FitCase{1000, 1000, 2, {0.25f, -0.75f}, {4, 4}, {0.5f, 0.5f}, {0.75f, -0.25f}},
        // The opened 10 x 10 picture on a phone: 14.4 x 25.6 tiles.
        FitCase{1080, 1920, 12.8f, {0, -2}, {14.4f, 25.6f}, {0.3f, 0.7f}, {0.3f, 0.7f}}));

}  // namespace

// The browser's way: no timer that would wake an idle page; the size is looked at in each frame
// that runs, and a resize wakes one.
TEST(CameraFitter, WithoutPollingItKeepsNoTimerAndSeesAResizeInTheNextFrame) {
    InputFixture f;
    f.fitter->SetPolling(false);
    f.Step();
    EXPECT_EQ(SizeChanges(f), 1);
    EXPECT_EQ(f.scene.NextDueTime(), std::numeric_limits<double>::infinity())
        << "nothing waits to wake the loop";
    f.backend.SetScreenSize(1920, 1080);
    f.Step();
    EXPECT_EQ(SizeChanges(f), 2);
    EXPECT_EQ(f.fitter->LastWidth(), 1920);
    f.backend.RunFor(2);
    EXPECT_EQ(SizeChanges(f), 2) << "a steady screen is announced once";
}
