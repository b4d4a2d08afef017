// The board camera's keeper: the zoom limits it publishes for a picture on a screen, how it
// frames levels and the tutorial, the completion zoom, and what a minimised window or a new
// picture in the middle of an animation does to it.
#include <gtest/gtest.h>

#include "input/InputFixture.h"

namespace {

using namespace input_test;

struct LimitsCase {
    const char* name;
    int level;
    int screenW, screenH;
    float progress;
    float defaultZoom, maxZoom, minZoom, minZoomScroll, maxZoomScroll, openZoom;
};

class MainCameraLimits : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(MainCameraLimits, PublishesTheLimitsOfThePictureOnThisScreenAndOpensAtItsZoom) {
    const LimitsCase& c = GetParam();
    InputFixture f;
    f.backend.SetScreenSize(c.screenW, c.screenH);
    f.Step();
    f.OpenLevel(c.level, c.progress);

    const MainCamera& m = *f.mainCamera;
    EXPECT_NEAR(m.DefaultZoom(), c.defaultZoom, 1e-3);
    EXPECT_NEAR(m.MaxZoom(), c.maxZoom, 1e-3);
    EXPECT_NEAR(m.MinZoom(), c.minZoom, 1e-3);
    EXPECT_NEAR(m.MinZoomScroll(), c.minZoomScroll, 1e-3);
    EXPECT_NEAR(m.MaxZoomScroll(), c.maxZoomScroll, 1e-3);
    EXPECT_EQ(m.MinZoomAppear(), 11);
    EXPECT_EQ(m.MaxZoomAppear(), 18);
    EXPECT_NEAR(f.Zoom(), c.openZoom, 1e-3);
    EXPECT_EQ(f.input->TargetZoom(), f.Zoom()) << "zooming aims at the framing zoom";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MainCameraLimits,
    ::testing::Values(
        // The width decides on a portrait phone, the height in landscape.
        LimitsCase{"Portrait10", InputFixture::LEVEL_10, 1080, 1920, 0, 10.6667f, 20, 4.4444f,
                   2.2222f, 25, 12.8f},
        LimitsCase{"Landscape10", InputFixture::LEVEL_10, 1920, 1080, 0, 6, 20, 2.5f, 1.25f, 25,
                   7.2f},
        LimitsCase{"Portrait64", InputFixture::LEVEL_64, 1080, 1920, 0, 58.6667f, 93.8667f, 4.4444f,
                   2.2222f, 117.3333f, 70.4f},
        // A square screen counts as portrait: 2.5 / aspect, which is 2.5 too.
        LimitsCase{"Square10", InputFixture::LEVEL_10, 1000, 1000, 0, 6, 20, 2.5f, 1.25f, 25, 7.2f},
        // 30 x 6 in landscape: the width still needs more than the height.
        LimitsCase{"LandscapeWide", InputFixture::LEVEL_WIDE, 1920, 1080, 0, 9, 20, 2.5f, 1.25f, 25,
                   10.8f},
        // A finished picture opens whole; one just short of it at the working zoom.
        LimitsCase{"Complete", InputFixture::LEVEL_10, 1080, 1920, 1, 10.6667f, 20, 4.4444f,
                   2.2222f, 25, 20},
        LimitsCase{"AlmostComplete", InputFixture::LEVEL_10, 1080, 1920, 0.999f, 10.6667f, 20,
                   4.4444f, 2.2222f, 25, 12.8f}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

TEST(MainCamera, LevelFramingCentresThePictureAboveThePaletteBarAndFadesAtTheNextFrame) {
    InputFixture f;
    f.Step();
    f.SetCameraPos(7, 7);
    f.OpenLevel(InputFixture::LEVEL_10);
    // Half the 300-pixel bar at 12.8 world units per 960 pixels: 150 * 25.6 / 1920 = 2.
    EXPECT_NEAR(f.CameraPos().x, 0, 1e-5);
    EXPECT_NEAR(f.CameraPos().y, -2, 1e-4);
    EXPECT_EQ(f.CameraPos().z, -10) << "the camera's depth never changes";
    EXPECT_TRUE(f.mainCamera->alphas.empty()) << "the fade waits for the next frame";
    f.Step();
    ASSERT_EQ(f.mainCamera->alphas.size(), 1u);
    EXPECT_NEAR(f.mainCamera->alphas[0], 1 - (12.8f - 11) / 7, 1e-4);

    f.OpenLevel(InputFixture::LEVEL_64);  // opens at 70.4: labels hidden
    f.Step();
    EXPECT_EQ(f.mainCamera->alphas.back(), 0);
}

TEST(MainCamera, ClampExtentsFollowTheCurrentZoom) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_10);
    f.camera->SetZoom(8);
    EXPECT_NEAR(f.mainCamera->GetClampX(), 8 * 0.5625f * 0.5f + 5, 1e-4);
    EXPECT_NEAR(f.mainCamera->GetClampY(), 8 * 0.5f + 5, 1e-4);
}

TEST(MainCamera, FadeShowsLabelsUpToElevenAndHidesThemFromEighteen) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_10);
    EXPECT_EQ(f.mainCamera->FadeAlpha(11), 1);
    EXPECT_NEAR(f.mainCamera->FadeAlpha(14.5f), 0.5f, 1e-6);
    EXPECT_EQ(f.mainCamera->FadeAlpha(18), 0);
    EXPECT_EQ(f.mainCamera->FadeAlpha(90), 0);
    EXPECT_EQ(MainCamera::FadeAlpha(5, 7, 7), 1) << "equal limits: always shown";
    EXPECT_EQ(MainCamera::FadeAlpha(9, 7, 7), 1);
}

// Labels read or hide: below a legible cell size they are hidden at any zoom, whatever the
// window; on the portrait screen the zoom fade alone decides.
TEST(MainCamera, LabelsHideWhereCellsAreTooSmallToReadThem) {
    InputFixture f;
    struct Case {
        int height;
        float zoom;
        float alpha;
    };
    const Case cases[] = {
        {1920, 11, 1},
        {1920, 14.5f, 0.5f},       // 87 and 66 pixel cells: the zoom decides
        {200, 12, 0},              // 8 pixels: no smudges
        {200, 5, 1},               // 20 pixels
        {200, 200.0f / 22, 0.5f},  // 11 pixels: half way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        f.backend.SetScreenSize(c.height, c.height);
        EXPECT_NEAR(f.mainCamera->FadeAlpha(c.zoom), c.alpha, 1e-4) << c.zoom;
    }
}

TEST(MainCamera, BeforeAnyFramingALevelCompletionZoomsToAUsableView) {
    InputFixture f;
    f.Step();
    f.log.Clear();
    f.Raise(Events::LEVEL_COMPLETED);
    f.Steps(40);
    EXPECT_EQ(f.Zoom(), 20);
    EXPECT_EQ(f.log.Count(LogLevel::Warning), 0);
}

struct TutorialCase {
    int screenW, screenH;
    float zoom;
};

class MainCameraTutorial : public ::testing::TestWithParam<TutorialCase> {};

TEST_P(MainCameraTutorial, FramesTheTutorialPictureByAspect) {
    const TutorialCase& c = GetParam();
    InputFixture f;
    f.backend.SetScreenSize(c.screenW, c.screenH);
    f.Step();
    f.Raise(Events::CLICK_HELP);
    EXPECT_NEAR(f.Zoom(), c.zoom, 1e-3);
    EXPECT_NEAR(f.CameraPos().y, 1.3f, 1e-6);
    EXPECT_EQ(f.CameraPos().x, 0);
    EXPECT_EQ(f.input->TargetZoom(), f.Zoom());
    // Limits for the 13 x 12 tutorial picture.
    EXPECT_NEAR(f.mainCamera->GetImageZoom(), f.mainCamera->DefaultZoom(), 1e-6);
    EXPECT_GE(f.mainCamera->MaxZoom(), 20);
}

INSTANTIATE_TEST_SUITE_P(Aspects, MainCameraTutorial,
                         ::testing::Values(TutorialCase{1080, 1920, 10.08f},  // 5.67 / 0.5625
                                           TutorialCase{1200, 1600, 12.2f},   // 0.75
                                           TutorialCase{630, 1000, 9.0f}));   // exactly 0.63

TEST(MainCamera, CompletionZoomEndsWholeAndCentredAlsoWhenFramesOvershoot) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_10);
    f.SetCameraPos(3, -4);
    f.camera->SetZoom(5);
    f.Raise(Events::LEVEL_COMPLETED);
    EXPECT_GT(f.Zoom(), 5) << "the first step runs at once";
    f.Steps(4, 0.2f);  // 0.2 s frames: past the half second in the third
    EXPECT_EQ(f.Zoom(), f.mainCamera->MaxZoom());
    EXPECT_EQ(f.CameraPos(), (Vec3{0, 0, -10}));
    EXPECT_EQ(f.input->TargetZoom(), f.mainCamera->MaxZoom());
    EXPECT_EQ(f.mainCamera->alphas.back(), 0) << "labels fade out as the view widens";
}

TEST(MainCamera, CompletionZoomIsLinearOverHalfASecond) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_10);
    f.SetCameraPos(4, 2);
    f.camera->SetZoom(10);
    f.Raise(Events::LEVEL_COMPLETED);  // first step: 1/60 s
    f.Steps(14);                       // 15/60 s = halfway
    EXPECT_NEAR(f.Zoom(), 15, 1e-3);
    EXPECT_NEAR(f.CameraPos().x, 2, 1e-4);
    EXPECT_NEAR(f.CameraPos().y, 1, 1e-4);
}

// A minimised window reports a zero side; framing then keeps to the last real screen.
class MainCameraNoArea : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MainCameraNoArea, FramingOnAScreenWithoutAreaKeepsTheLastScreensLimits) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_10);
    const float maxZoom = f.mainCamera->MaxZoom();
    const float minZoom = f.mainCamera->MinZoom();
    f.backend.SetScreenSize(GetParam().first, GetParam().second);
    f.log.Clear();
    f.OpenLevel(InputFixture::LEVEL_10);
    EXPECT_EQ(f.mainCamera->MaxZoom(), maxZoom);
    EXPECT_EQ(f.mainCamera->MinZoom(), minZoom);
    EXPECT_TRUE(std::isfinite(f.mainCamera->MaxZoomScroll()));
    EXPECT_TRUE(std::isfinite(f.mainCamera->GetClampX()));
    EXPECT_TRUE(std::isfinite(f.Zoom()) && f.Zoom() > 0);
    EXPECT_NEAR(f.CameraPos().y, -2, 1e-4) << "placed as on the last real screen";
    EXPECT_EQ(f.log.Count(LogLevel::Warning), 1);
    f.Steps(3);
}

TEST_P(MainCameraNoArea, FramingBeforeAnyRealScreenUsesASquareOne) {
    InputFixture f;
    f.backend.SetScreenSize(GetParam().first, GetParam().second);
    f.Step();
    f.Raise(Events::CLICK_HELP);
    EXPECT_EQ(f.mainCamera->MinZoom(), 2.5f);
    EXPECT_EQ(f.mainCamera->DefaultZoom(), 7.0f);  // 12 high plus margins on a square
    EXPECT_EQ(f.Zoom(), 12.2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, MainCameraNoArea,
                         ::testing::Values(std::pair{0, 1920}, std::pair{1080, 0},
                                           std::pair{0, 0}));

TEST(MainCamera, FramingANewPictureStopsTheRunningCompletionZoom) {
    InputFixture f;
    f.Step();
    f.OpenLevel(InputFixture::LEVEL_64);  // MaxZoom 93.9
    f.Raise(Events::LEVEL_COMPLETED);
    f.Steps(5);
    f.OpenLevel(InputFixture::LEVEL_10);
    const float framed = f.Zoom();
    const Vec3 position = f.CameraPos();
    f.Steps(40);
    EXPECT_EQ(f.Zoom(), framed);
    EXPECT_EQ(f.CameraPos(), position);
}

// Leaving the tutorial switches board input off without stopping its slides; a picture framed
// right after must not be pulled away by them.
class MainCameraFramingStopsSlides : public ::testing::TestWithParam<bool> {};

TEST_P(MainCameraFramingStopsSlides, FramingANewPictureStopsTheInputsClampSlides) {
    const bool zoomSlide = GetParam();
    InputFixture f;
    f.Play(InputFixture::LEVEL_64);
    if (zoomSlide) {
        // Squeezed past the farthest zoom: on release it glides back to MaxZoom.
        f.backend.FingerDown(1, {40, 1000});
        f.backend.FingerDown(2, {1040, 1000});
        f.Step();
        f.backend.FingerMove(1, {490, 1000});
        f.backend.FingerMove(2, {590, 1000});
        f.Step();
        f.backend.FingerUp(1, {490, 1000});
        f.backend.FingerUp(2, {590, 1000});
    } else {
        // Dragged far off: on release it slides back inside the clamp extents.
        f.Raise(Events::CLICK_HAND);
        f.backend.FingerDown(1, {540, 1000});
        f.Step();
        f.backend.FingerMove(1, {-2000, 1000});
        f.Step();
        f.backend.FingerUp(1, {-2000, 1000});
    }
    f.Step();
    f.Raise(Events::CLICK_HELP_SKIP);
    ASSERT_FALSE(f.input->IsActive());
    f.OpenLevel(InputFixture::LEVEL_10);
    const float framed = f.Zoom();
    const Vec3 position = f.CameraPos();
    f.Steps(60);
    EXPECT_EQ(f.Zoom(), framed);
    EXPECT_EQ(f.CameraPos(), position);
}

INSTANTIATE_TEST_SUITE_P(Slides, MainCameraFramingStopsSlides, ::testing::Bool());

}  // namespace
