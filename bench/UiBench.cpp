// Frame cost of the UI toolkit on a menu-sized canvas: 100 tiles in a grid, each with four images
// from one atlas texture and two texts (400 images, 200 texts). Idle frames lay out the canvas and
// find every graphic's kept quads still good; the busy variants change 1% of the elements every
// frame (two texts are rendered again, four images change colour), one tile's colours, or scroll
// the whole grid (every graphic built again). The Unchanged/Skipping variants run the frame as the
// window does, fingerprinting it and drawing only what changed. The text engine is a cheap fake, so
// the figures are the toolkit's own work; drawing goes to the headless renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace {

// Every text a solid box of its size.
class BoxTextEngine final : public TextEngine {
public:
    TextImage Render(std::string_view, const TextStyle&, int boxW, int boxH) override {
        TextImage image;
        image.width = boxW > 0 ? boxW : 1;
        image.height = boxH > 0 ? boxH : 1;
        image.pixels.assign(static_cast<size_t>(image.width * image.height) * 4, 255);
        image.lineCount = 1;
        return image;
    }
    Vec2 Measure(std::string_view utf8, const TextStyle& style, int) override {
        return {static_cast<float>(utf8.size() * style.fontSizePx) * 0.5f,
                static_cast<float>(style.fontSizePx)};
    }
};

struct MenuCanvas {
    static constexpr int TILES = 100;

    Scene scene;
    HeadlessBackend backend{scene, "", ""};
    BoxTextEngine engine;
    UiSystem* ui = nullptr;
    std::vector<UiText*> texts;
    std::vector<UiImage*> images;

    RectTransform* content = nullptr;

    MenuCanvas() {
        backend.SetScreenSize(1080, 1920);
        backend.GetRenderer().CheckBatches(false);
        scene.GetServices().text = &engine;
        ui = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        Canvas* canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, 0.5f);
        content = RectTransform::Create(&canvas->Object(), "Content");
        content->SetAnchors({0, 0}, {1, 1});
        content->SetSizeDelta({0, 0});
        auto* grid = content->Object().AddComponent<GridLayout>();
        grid->SetCellSize({108, 192});
        grid->SetConstraint(GridLayout::Constraint::FixedColumnCount, 10);
        auto atlas = std::make_shared<Sprite>(Sprite::Whole(1, 1024, 1024));
        for (int i = 0; i < TILES; ++i) {
            RectTransform* tile = RectTransform::Create(&content->Object(), "Tile");
            for (int k = 0; k < 4; ++k) {
                RectTransform* r = RectTransform::Create(&tile->Object(), "Image");
                r->SetAnchors({0, 0}, {1, 1});
                r->SetSizeDelta({-8.0f * k, -8.0f * k});
                auto* image = r->Object().AddComponent<UiImage>();
                image->SetSprite(atlas);
                images.push_back(image);
            }
            for (int k = 0; k < 2; ++k) {
                RectTransform* r = RectTransform::Create(&tile->Object(), "Text");
                r->SetAnchors({0, 0}, {1, 0});
                r->SetPivot({0.5f, 0});
                r->SetAnchoredPosition({0, 4.0f + k});
                r->SetSizeDelta({0, 40});
                auto* text = r->Object().AddComponent<UiText>();
                text->SetFontSize(28);
                text->SetText(std::to_string(i) + "%");
                texts.push_back(text);
            }
        }
        backend.Step();
    }
    ~MenuCanvas() { scene.GetServices().text = nullptr; }
};

void Report(benchmark::State& state, const MenuCanvas& m, uint64_t rebuiltBefore = 0) {
    state.counters["drawCalls"] = static_cast<double>(m.ui->DrawCallCount());
    state.counters["quads"] = static_cast<double>(m.ui->QuadCount());
    state.counters["rebuilt"] = static_cast<double>(m.ui->GraphicsRebuiltTotal() - rebuiltBefore) /
                                static_cast<double>(state.iterations());
}

// The layout pass and the walk that places every rectangle (what pointer dispatch needs).
void BM_UiIdleLayoutOnly(benchmark::State& state) {
    MenuCanvas m;
    for (auto _ : state) {
        m.ui->UpdateLayout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UiIdleLayoutOnly)->Unit(benchmark::kMicrosecond);

// Layout pass and geometry build of an unchanged canvas.
void BM_UiIdleLayoutAndGeometry(benchmark::State& state) {
    MenuCanvas m;
    for (auto _ : state) {
        m.ui->LayoutAndBuildGeometry();
        benchmark::ClobberMemory();
    }
    Report(state, m);
}
BENCHMARK(BM_UiIdleLayoutAndGeometry)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the idle canvas: pointer dispatch, layout, geometry and drawing.
void BM_UiIdleFrame(benchmark::State& state) {
    MenuCanvas m;
    for (auto _ : state) {
        m.backend.Step();
    }
    Report(state, m);
}
BENCHMARK(BM_UiIdleFrame)->Unit(benchmark::kMicrosecond);

// A whole frame with 1% of the elements changed: two new texts and four new colours.
void BM_UiFrameOnePercentChanged(benchmark::State& state) {
    MenuCanvas m;
    size_t frame = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < 2; ++k) {
            size_t i = (frame * 2 + k) % m.texts.size();
            m.texts[i]->SetText(std::to_string(frame) + "%");
        }
        for (size_t k = 0; k < 4; ++k) {
            size_t i = (frame * 4 + k) % m.images.size();
            m.images[i]->SetColor({1, 1, 1, (frame % 2) ? 0.5f : 1.0f});
        }
        m.backend.Step();
        ++frame;
    }
    Report(state, m);
}
BENCHMARK(BM_UiFrameOnePercentChanged)->Unit(benchmark::kMicrosecond);

// A whole frame, as the window runs it, of the unchanged canvas: nothing rebuilt, nothing drawn.
void BM_UiFrameUnchangedSkipping(benchmark::State& state) {
    MenuCanvas m;
    m.backend.GetFrameRenderer().SetSkipUnchangedFrames(true);
    m.backend.Steps(2);
    const uint64_t before = m.ui->GraphicsRebuiltTotal();
    for (auto _ : state) {
        m.backend.Step();
    }
    Report(state, m, before);
}
BENCHMARK(BM_UiFrameUnchangedSkipping)->Unit(benchmark::kMicrosecond);

// The same with one tile recoloured every frame (its four images built again, the frame drawn).
void BM_UiFrameOneTileChangedSkipping(benchmark::State& state) {
    MenuCanvas m;
    m.backend.GetFrameRenderer().SetSkipUnchangedFrames(true);
    m.backend.Steps(2);
    const uint64_t before = m.ui->GraphicsRebuiltTotal();
    size_t frame = 0;
    for (auto _ : state) {
        const size_t tile = frame % MenuCanvas::TILES;
        for (size_t k = 0; k < 4; ++k) {
            m.images[tile * 4 + k]->SetColor({1, 1, 1, (frame % 2) ? 0.5f : 1.0f});
        }
        m.backend.Step();
        ++frame;
    }
    Report(state, m, before);
}
BENCHMARK(BM_UiFrameOneTileChangedSkipping)->Unit(benchmark::kMicrosecond);

// The whole grid scrolled every frame: every graphic moves, so every one is built again.
void BM_UiFrameScrolledSkipping(benchmark::State& state) {
    MenuCanvas m;
    m.backend.GetFrameRenderer().SetSkipUnchangedFrames(true);
    m.backend.Steps(2);
    const uint64_t before = m.ui->GraphicsRebuiltTotal();
    size_t frame = 0;
    for (auto _ : state) {
        m.content->SetAnchoredPosition({0, static_cast<float>(frame % 64)});
        m.backend.Step();
        ++frame;
    }
    Report(state, m, before);
}
BENCHMARK(BM_UiFrameScrolledSkipping)->Unit(benchmark::kMicrosecond);

}  // namespace
