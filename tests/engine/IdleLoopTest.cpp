// The idle rules of the real-time loop, run on the headless backend's copy of it: a still game
// draws nothing and runs frames only for its timers; every kind of change draws the next frame;
// timers keep to real time while the loop sleeps; animations and held pointers keep frames coming.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiFixture.h"

namespace {

class Host : public Component {};

// Like the screen watcher: looks every `seconds` and changes nothing.
Sequence Poll(int* looks, float seconds) {
    RealtimeWait wait(seconds);
    for (;;) {
        co_await wait;
        *looks += 1;
    }
}

Sequence After(float seconds, std::function<void()> then) {
    co_await WaitRealtime{seconds};
    then();
}

Sequence Slide(SceneObject* object, int frames) {
    for (int i = 0; i < frames; ++i) {
        object->GetTransform().localPosition.x += 0.05f;
        co_await NextFrame{};
    }
}

// A camera, a sprite, a UI box and a watcher that looks twice a second.
struct IdleGame : UiFixture {
    SpriteAtlas atlas{&backend.GetRenderer()};
    SpritePtr picture;
    SpriteRenderer* sprite = nullptr;
    UiImage* image = nullptr;
    Host* host = nullptr;
    int looks = 0;

    IdleGame() {
        SceneObject* cameraObject = scene.CreateObject("Camera");
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>()->SetZoom(5);
        picture = atlas.Add(SolidPicture("cell", 4, 4, {1, 1, 1, 1}));
        atlas.Build();
        sprite = scene.CreateObject("cell")->AddComponent<SpriteRenderer>(picture);
        image = Box("Card", 100, 100, 300, 200)->Object().GetComponent<UiImage>();
        host = scene.CreateObject("host")->AddComponent<Host>();
        Step();
        host->StartSequence(Poll(&looks, 0.5f));
        backend.RunIdleLoop(1);  // settles
    }

    uint64_t Drawn() { return backend.GetFrameRenderer().FrameCount(); }
};

}  // namespace

TEST(IdleLoop, AStillGameDrawsNothingAndWakesOnlyForItsTimers) {
    IdleGame g;
    uint64_t drawn = g.Drawn();
    size_t ended = g.backend.GetRenderer().FramesEnded();
    int looks = g.looks;
    int frames = g.backend.RunIdleLoop(10);
    EXPECT_EQ(g.Drawn(), drawn) << "no frame is drawn while nothing changes";
    EXPECT_EQ(g.backend.GetRenderer().FramesEnded(), ended) << "nor presented";
    EXPECT_EQ(g.looks - looks, 20) << "the watcher still looks twice a second";
    EXPECT_LE(frames, 21) << "frames run only for the watcher's looks";
    EXPECT_NEAR(g.scene.Time().realtimeSinceStartup, 11, 0.05);
}

TEST(IdleLoop, EachKindOfChangeDrawsTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(IdleGame&)> change;
        double runFor;    // simulated seconds after the change
        double quietFor;  // of these, the first ones in which nothing may be drawn yet
    };
    const Case cases[] = {
        {"mouse moved",
         [](IdleGame& g) {
             g.backend.MouseMove({500, 500});
         },
         0.1, 0},
        {"tap",
         [](IdleGame& g) {
             g.backend.FingerDown(1, {500, 500});
             g.backend.FingerUp(1, {500, 500});
         },
         0.1, 0},
        {"key", [](IdleGame& g) { g.backend.KeyDown(Key::A); }, 0.1, 0},
        {"wheel", [](IdleGame& g) { g.backend.Wheel(1); }, 0.1, 0},
        {"resize", [](IdleGame& g) { g.backend.SetScreenSize(800, 1200); }, 0.1, 0},
        {"expose", [](IdleGame& g) { g.backend.Expose(); }, 0.1, 0},
        {"sequence", [](IdleGame& g) { g.host->StartSequence(Slide(&g.sprite->Object(), 10)); },
         0.5, 0},
        {"UI change on a timer",
         [](IdleGame& g) {
             UiImage* image = g.image;
             g.host->StartSequence(After(3, [image] { image->SetColor({1, 0, 0, 1}); }));
         },
         3.2, 2.9},
        {"world change on a timer",
         [](IdleGame& g) {
             SpriteRenderer* sprite = g.sprite;
             g.host->StartSequence(After(2, [sprite] { sprite->SetColor({0, 1, 0, 1}); }));
         },
         2.2, 1.9},
        {"texture change on a timer",
         [](IdleGame& g) {
             Renderer* renderer = &g.backend.GetRenderer();
             TextureId texture = g.picture->texture;
             g.host->StartSequence(After(1, [renderer, texture] {
                 renderer->UpdateTexture(texture, SolidPicture("cell", 4, 4, {0, 0, 1, 1}));
             }));
         },
         1.2, 0.9},
    };
    for (const Case& c : cases) {
        IdleGame g;
        uint64_t drawn = g.Drawn();
        c.change(g);
        if (c.quietFor > 0) {
            g.backend.RunIdleLoop(c.quietFor);
            EXPECT_EQ(g.Drawn(), drawn) << c.name << ": nothing before the timer";
        }
        g.backend.RunIdleLoop(c.runFor - c.quietFor);
        EXPECT_GT(g.Drawn(), drawn) << c.name;
        // Then it stands still again.
        g.backend.RunIdleLoop(1);
        uint64_t settled = g.Drawn();
        g.backend.RunIdleLoop(5);
        EXPECT_EQ(g.Drawn(), settled) << c.name << ": idle again afterwards";
    }
}

TEST(IdleLoop, TimersKeepToRealTimeWhileTheLoopSleeps) {
    // The autosave's shape: a reusable 30 s wait awaited again and again.
    IdleGame g;
    int saves = 0;
    double start = g.scene.Time().realtimeSinceStartup;
    g.host->StartSequence(Poll(&saves, 30));
    g.backend.RunIdleLoop(95);
    EXPECT_EQ(saves, 3);
    EXPECT_NEAR(g.scene.Time().realtimeSinceStartup - start, 95, 0.05);
    EXPECT_LE(g.scene.Time().unscaledDeltaTime, 1.0f / 60.0f + 1e-6f)
        << "the frame after a sleep is one frame long";
}

TEST(IdleLoop, AnAnimationAndAHeldPointerRunAtTheFrameRate) {
    IdleGame g;
    uint64_t drawn = g.Drawn();
    g.host->StartSequence(Slide(&g.sprite->Object(), 60));
    int frames = g.backend.RunIdleLoop(1);
    EXPECT_GE(frames, 59);
    EXPECT_GE(g.Drawn() - drawn, 59u) << "every step of the slide is drawn";

    // Press and hold: nothing moves, but the game counts how long the pointer is held, so
    // frames keep coming while it is down; after it goes up the loop sleeps again.
    g.backend.RunIdleLoop(1);
    g.backend.MouseMove({500, 500});
    g.backend.MouseDown();
    uint64_t beforeHold = g.Drawn();
    EXPECT_GE(g.backend.RunIdleLoop(1), 59);
    EXPECT_LE(g.Drawn() - beforeHold, 2u) << "a pointer held still draws nothing new";
    g.backend.MouseUp();
    g.backend.RunIdleLoop(0.5);
    EXPECT_LE(g.backend.RunIdleLoop(2), 5);
}

TEST(IdleLoop, AComponentWaitingForItsFirstFrameGetsIt) {
    IdleGame g;
    struct Starter : Component {
        bool started = false;
        void OnFirstFrame() override { started = true; }
    };
    auto* starter = g.scene.CreateObject("late")->AddComponent<Starter>();
    EXPECT_TRUE(g.scene.WantsFrameNow());
    g.backend.RunIdleLoop(0.05);
    EXPECT_TRUE(starter->started);
}
