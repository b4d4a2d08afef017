// A resized window lays the game screen out exactly as a fresh start at that size: the same UI
// scale, palette bar height, zoom limits and framing of the open picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board/ColorsPanel.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "input/InputController.h"
#include "input/MainCamera.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

// Builds the whole game twice inside one test, once at the target window size and once at 540 x
// 960, then resizes the second and compares the numbers read from both. Each launch owns its log,
// data folder, scene and backend, and starts the game only after its screen size is set. The
// frames run between the resize and the readings are what let the new size take effect.
struct Size {
    const char* name;
    int width, height;
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.name;
}

// What the layout of the open picture comes to.
struct Layout {
    float scale, palette, minZoom, maxZoom, defaultZoom, zoom;
    Vec3 position;
};

struct Launch {
    LogCapture log;
    TempFolder data;
    GameLaunch launch;
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    Launch(int width, int height)
        : launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                 GameLaunch::ScreenOf(width, height)) {
        game->OpenOnStart(2, 4);
        backend.RunFor(1.5);
    }
    Layout Now() {
        const MainCamera& m = *game->mainCamera;
        return {game->colorsPanel->Height() / 200.0f,  // the strip is 200 canvas units high
                game->colorsPanel->Height(),
                m.MinZoom(),
                m.MaxZoom(),
                m.DefaultZoom(),
                game->camera->Zoom(),
                game->camera->Object().GetTransform().localPosition};
    }
};

class Resize : public ::testing::TestWithParam<Size> {};

}  // namespace

TEST_P(Resize, LaysOutAsAFreshStartAtTheNewSize) {
    const Size& s = GetParam();
    Launch fresh(s.width, s.height);
    Launch resized(540, 960);
    resized.backend.SetScreenSize(s.width, s.height);
    resized.backend.RunFor(1.0);  // the screen watcher looks every half second
    const Layout a = fresh.Now();
    const Layout b = resized.Now();
    EXPECT_NEAR(b.scale, a.scale, 1e-4);
    EXPECT_NEAR(b.palette, a.palette, 0.01f);
    EXPECT_NEAR(b.minZoom, a.minZoom, 1e-3);
    EXPECT_NEAR(b.maxZoom, a.maxZoom, 1e-3);
    EXPECT_NEAR(b.defaultZoom, a.defaultZoom, 1e-3);
    EXPECT_NEAR(b.zoom, a.zoom, 1e-3) << "the picture framed as at a fresh start";
    EXPECT_NEAR(b.position.x, a.position.x, 1e-3);
    EXPECT_NEAR(b.position.y, a.position.y, 1e-3);
    EXPECT_EQ(resized.log.Count(LogLevel::Error), 0);
}

// None of these is 540 x 960, so every case really changes the size; desktop and uhd share one
// shape and differ threefold in size.
INSTANTIATE_TEST_SUITE_P(windows, Resize,
                         ::testing::Values(Size{"narrow", 300, 1000}, Size{"tall", 320, 1280},
                                           Size{"wide", 1600, 300}, Size{"wide4", 1280, 320},
                                           Size{"desktop", 1280, 720}, Size{"square", 800, 800},
                                           Size{"phone", 720, 1600}, Size{"uhd", 3840, 2160}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });
