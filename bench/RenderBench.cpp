// Frame cost of the world renderer with a board's worth of sprites on screen: one whole scene
// frame (per-frame calls, the placement sweep, vertex rebuilds, sorting and batch submission) on
// the headless renderer, which records but does not raster. Idle, with 1% of the sprites
// recoloured every frame (stitches), and with 1% moved by direct transform writes; and the
// render stage alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {

Texture Solid(const char* name, Color color) {
    Texture t;
    t.name = name;
    t.width = 16;
    t.height = 16;
    t.pixels.assign(256, color);
    return t;
}

// `count` cells of one atlas in a 100-wide grid, as the board lays them out, all on screen;
// with `labels`, every cell also has a label sprite one order above (the board's two layers).
struct Board {
    Scene scene;
    HeadlessBackend backend{scene, "/nonexistent/data", "/nonexistent/assets"};
    std::unique_ptr<SpriteAtlas> atlas;
    std::vector<SpriteRenderer*> cells;

    Board(int count, bool labels) {
        backend.GetRenderer().CheckBatches(false);
        backend.SetScreenSize(1080, 1920);
        atlas = std::make_unique<SpriteAtlas>(&backend.GetRenderer());
        SpritePtr square = atlas->Add(Solid("square", {1, 1, 1, 1}), 16);
        SpritePtr label = atlas->Add(Solid("label", {0, 0, 0, 1}), 32);
        atlas->Build();
        SceneObject* camera = scene.CreateObject("camera");
        camera->GetTransform().localPosition = {0, 0, -10};
        camera->AddComponent<Camera>()->SetZoom(100);
        SceneObject* board = scene.CreateObject("board");
        int cellCount = labels ? count / 2 : count;
        for (int i = 0; i < cellCount; ++i) {
            SceneObject* cell = scene.CreateObject("cell", board);
            cell->GetTransform().localPosition = {static_cast<float>(i % 100) - 50,
                                                  static_cast<float>(i / 100) - 25, 0};
            cells.push_back(
                cell->AddComponent<SpriteRenderer>(square, Color{0.5f, 0.5f, 0.5f, 1}, 0));
            if (labels) {
                SceneObject* number = scene.CreateObject("number", cell);
                number->AddComponent<SpriteRenderer>(label, Color{0, 0, 0, 1}, 1);
            }
        }
        backend.Steps(2);  // start-up and the first full build
    }
};

void BM_RenderIdle(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        board.backend.Step();
    }
    const auto& frame = board.backend.GetRenderer().LastFrame();
    state.counters["draw_calls"] = static_cast<double>(frame.drawCalls);
    state.counters["vertices"] = static_cast<double>(frame.vertices);
    state.counters["rebuilds"] =
        static_cast<double>(board.backend.GetFrameRenderer().World().LastFrame().spriteRebuilds);
}
BENCHMARK(BM_RenderIdle)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMicrosecond);

// The render stage alone (the world renderer's sweep and submission), without the scene's
// per-frame calls to every component.
void BM_RenderStageIdle(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), false);
    FrameRenderer& frame = board.backend.GetFrameRenderer();
    for (auto _ : state) {
        frame.RenderFrame();
    }
}
BENCHMARK(BM_RenderStageIdle)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_RenderOnePercentRecoloured(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), false);
    size_t changed = board.cells.size() / 100;
    size_t next = 0;
    float shade = 0;
    for (auto _ : state) {
        shade = shade > 0.9f ? 0.1f : shade + 0.01f;
        for (size_t i = 0; i < changed; ++i) {
            board.cells[next]->SetColor({shade, 0.2f, 0.4f, 1});
            next = (next + 97) % board.cells.size();
        }
        board.backend.Step();
    }
    state.counters["rebuilds"] =
        static_cast<double>(board.backend.GetFrameRenderer().World().LastFrame().spriteRebuilds);
    state.counters["sorts"] =
        static_cast<double>(board.backend.GetFrameRenderer().World().LastFrame().sorts);
}
BENCHMARK(BM_RenderOnePercentRecoloured)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RenderOnePercentMoved(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), false);
    size_t changed = board.cells.size() / 100;
    size_t next = 0;
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 0.4f ? 0.0f : shift + 0.01f;
        for (size_t i = 0; i < changed; ++i) {
            Vec3& p = board.cells[next]->Object().GetTransform().localPosition;
            p.x = static_cast<float>(next % 100) - 50 + shift;
            next = (next + 97) % board.cells.size();
        }
        board.backend.Step();
    }
    state.counters["rebuilds"] =
        static_cast<double>(board.backend.GetFrameRenderer().World().LastFrame().spriteRebuilds);
}
BENCHMARK(BM_RenderOnePercentMoved)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
