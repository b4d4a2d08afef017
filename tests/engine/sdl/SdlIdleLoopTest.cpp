// The window's real-time loop standing still: it sleeps between timers instead of running
// frames, draws nothing while nothing changes, and draws again for an exposed window and for a
// change a timer makes; the clock keeps to real time across the sleeps.
#include <gtest/gtest.h>

#include <chrono>

#include "SdlFixture.h"
#include "engine/Scene.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "support/TempFolder.h"

namespace {

// Shared between the test and its timed sequence: the test fills in the pointers, the sequence
// stores the draw counts, and the test compares them once Run has returned. It sits on the test's
// stack, so the sequence must not use it after that.
struct Timeline {
    SdlBackend* backend = nullptr;
    SpriteRenderer* sprite = nullptr;
    uint64_t drawnBeforeExpose = 0;
    uint64_t drawnAfterExpose = 0;
    uint64_t drawnAfterChange = 0;
    uint64_t framesBeforeExpose = 0;
};

class Host : public Component {};

Sequence Play(Timeline* t) {
    FrameRenderer& frames = t->backend->GetFrameRenderer();
    co_await WaitRealtime{0.4f};
    t->drawnBeforeExpose = frames.FrameCount();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    // Nothing in the scene changes here, so a higher count after the next wait can only be owed to
    // this event.
    SDL_PushEvent(&e);
    co_await WaitRealtime{0.3f};
    t->drawnAfterExpose = frames.FrameCount();
    t->sprite->SetColor({1, 0, 0, 1});
    co_await WaitRealtime{0.3f};
    t->drawnAfterChange = frames.FrameCount();
    // Run goes on until a quit is requested; without this line the test would hang.
    t->backend->GetQuit().Request("the test is over");
}

}  // namespace

TEST(SdlIdleLoop, SleepsBetweenTimersAndDrawsOnlyWhatChanged) {
    UseHeadlessSdlDrivers();
    auto wallStart = std::chrono::steady_clock::now();
    LogCapture log;
    TempFolder folder;
    Scene scene;
    SdlBackendOptions options;
    options.width = 270;
    options.height = 480;
    options.dataDir = folder.Path();
    options.text = false;
    options.audio = false;
    SdlBackend backend(scene, options);
    ASSERT_TRUE(backend.IsReady()) << backend.Error();
    SceneObject* cameraObject = scene.CreateObject("Camera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    cameraObject->AddComponent<Camera>();
    Timeline t;
    t.backend = &backend;
    t.sprite = scene.CreateObject("cell")->AddComponent<SpriteRenderer>(
        std::make_shared<Sprite>(Sprite::Whole(0, 4, 4)));
    auto* host = scene.CreateObject("host")->AddComponent<Host>();
    backend.Frame(1.0f / 60);
    host->StartSequence(Play(&t));

    EXPECT_EQ(backend.Run(), 0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The game's clock is real time: the three waits (1 s in all) each waited their full length,
    // and the clock never ran ahead of the wall clock by more than the first frame's step, which
    // the test gave by hand. A busy machine may wake the loop late, so the run may take longer
    // than a second, but never less.
    EXPECT_GE(scene.Time().realtimeSinceStartup, 1.0 - 1e-3);
    EXPECT_LE(scene.Time().realtimeSinceStartup, wall + 1.0 / 60 + 1e-3);
    EXPECT_LE(scene.Time().frameCount, 30u) << "a loop running every frame would run 60";
    EXPECT_LE(t.drawnBeforeExpose, 3u) << "nothing is drawn while nothing changes";
    EXPECT_GT(t.drawnAfterExpose, t.drawnBeforeExpose) << "an exposed window is drawn again";
    EXPECT_GT(t.drawnAfterChange, t.drawnAfterExpose) << "a timer's change is drawn";
}
