/*
 * Checks how a frame is put together: the clear, the world, then the overlays by rising order
 * number. It also checks that a FrameRenderer enters itself in the scene's services and takes
 * itself out when destroyed. The overlays write to a shared log as they draw, and the headless
 * renderer's record supplies the clear colour, draw calls and textures to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FrameRenderer.h"

namespace {

// Logs its name and the screen width, then draws one triangle, so that it adds a draw call to the
// record. The log is held by reference and shared, which shows the order across recorders; it must
// outlive them.
struct Recorder : OverlayDrawer {
    Recorder(std::vector<std::string>& into, std::string called)
        : log(into), name(std::move(called)) {}
    void DrawOverlay(Renderer& renderer, const ScreenInfo& screen) override {
        log.push_back(name + ":" + std::to_string(screen.width));
        DrawBatch batch;
        Vertex v[3]{};
        uint32_t i[3]{0, 1, 2};
        batch.vertices = v;
        batch.vertexCount = 3;
        batch.indices = i;
        batch.indexCount = 3;
        renderer.Draw(batch);
        if (then) {
            then();
        }
    }
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> then;
};

using Frames = RenderFixture;

}  // namespace

TEST_F(Frames, ClearsDrawsTheWorldThenTheOverlaysInTheirOrder) {
    SpriteAtlas atlas(&backend.GetRenderer());
    SpritePtr s = atlas.Add(SolidPicture("s", 4, 4, {1, 1, 1, 1}));
    atlas.Build();
    AddSprite(s, {});
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
    std::vector<std::string> log;
    Recorder top(log, "top"), canvas(log, "canvas"), second(log, "second");
    FrameRenderer& frame = backend.GetFrameRenderer();
    // The one named top is added first but has the highest number, so it draws last; canvas and
    // second tie at 0 and keep the order in which they were added.
    frame.AddOverlay(&top, 10);
    frame.AddOverlay(&canvas, 0);
    frame.AddOverlay(&second, 0);
    const auto& record = Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"canvas:540", "second:540", "top:540"}));
    EXPECT_EQ(record.clear, (Color{0.2f, 0.4f, 0.6f, 1})) << "the camera's background";
    ASSERT_EQ(record.drawCalls, 4u);
    EXPECT_EQ(record.textures[0], s->texture) << "the world first";
    EXPECT_EQ(backend.GetRenderer().FramesEnded(), 1u);

    // An overlay that takes another out while drawing: the other is skipped from then on.
    log.clear();
    canvas.then = [&] { frame.RemoveOverlay(&second); };
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"canvas:540", "top:540"}));
    frame.RemoveOverlay(&canvas);
    frame.RemoveOverlay(&canvas);  // twice is fine
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"top:540"}));
}

TEST_F(Frames, WithoutACameraTheFrameIsClearedToItsOwnColour) {
    camera->Object().SetActive(false);
    backend.GetFrameRenderer().SetClearColor({1, 0, 0, 1});
    EXPECT_EQ(Frame().clear, (Color{1, 0, 0, 1}));
}

TEST(FrameRendererServices, InstallsItselfAndLeavesTheSceneCleanWhenItGoes) {
    Scene scene;
    HeadlessRenderer renderer;
    {
        // The inner scope ends the FrameRenderer before the scene and the renderer it refers to.
        // The scene frame after it would raise FramesEnded to 2 if a render stage were still
        // installed.
        FrameRenderer frame(scene, renderer);
        EXPECT_EQ(scene.GetServices().frame, &frame);
        EXPECT_EQ(scene.GetServices().world, &frame.World());
        EXPECT_EQ(scene.GetServices().renderer, &renderer);
        scene.Frame(0.016f);
        EXPECT_EQ(renderer.FramesEnded(), 1u);
    }
    EXPECT_EQ(scene.GetServices().frame, nullptr);
    EXPECT_EQ(scene.GetServices().world, nullptr);
    scene.Frame(0.016f);
    EXPECT_EQ(renderer.FramesEnded(), 1u) << "no render stage left behind";
}

// It asserts nothing itself: the sanitizer build fails it on a use after free.
TEST(FrameRendererServices, DrawablesOutlivingTheRendererLeaveTheSanitizersNothingToFind) {
    // The app's order: the scene is made first and goes last.
    Scene scene;
    auto renderer = std::make_unique<HeadlessRenderer>();
    auto frame = std::make_unique<FrameRenderer>(scene, *renderer);
    SceneObject* object = scene.CreateObject("cell");
    object->AddComponent<SpriteRenderer>(std::make_shared<Sprite>());
    object->AddComponent<Camera>();
    scene.Frame(0.016f);
    // The frame renderer goes before the renderer it was built on, while the sprite and camera
    // live on in the scene.
    frame.reset();
    renderer.reset();
    object->SetActive(false);  // unregisters from a renderer that is gone
    scene.Frame(0.016f);
}
