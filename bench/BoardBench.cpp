// The board's costs on the headless backend, with the model, the palette bar, the progress bar
// and the grid lines wired as the game wires them: laying out a fully opaque picture (64 x 64 in
// the default pool, 128 x 128 and 256 x 256 in pools raised to match), opening a picture with
// the frame that first draws it, one stitch through DrawPixel with every handler it reaches, a
// 1,000-cell drag, and whole frames (per-frame calls, sequences, UI layout and building what is
// drawn, recorded by the headless renderer) with the whole board in view, idle and with one
// stitch per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/PngWriter.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "localization/LocalizationController.h"
#include "screens/GamePanel.h"
#include "support/TempFolder.h"

namespace {

class QuietLog final : public LogSink {
public:
    QuietLog() : _previous(Log::SetSink(this)) {}
    ~QuietLog() override { Log::SetSink(_previous); }
    void Write(LogLevel, std::string_view) override {}

private:
    LogSink* _previous;
};

// A fully opaque `side` x `side` picture in `colours` colours laid out in stripes; `shift`
// moves the stripes, so that two pictures of one size differ in every cell's colour.
Texture Opaque(int side, int colours, int shift = 0) {
    Texture t;
    t.name = std::to_string(shift + 1);
    t.width = side;
    t.height = side;
    t.pixels.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int k = (x / 4 + y / 8 + shift) % colours;
            t.pixels[static_cast<size_t>(y * side + x)] =
                Color::FromBytes(static_cast<uint8_t>(k * 15), static_cast<uint8_t>(255 - k * 15),
                                 static_cast<uint8_t>((k * 53) % 256), 255);
        }
    }
    return t;
}

struct Board {
    QuietLog quiet;
    TempFolder assets;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    std::unique_ptr<BoardArt> art;
    ModelController* model = nullptr;
    ColorsPanel* colorsPanel = nullptr;
    PixelsController* board = nullptr;
    int side;
    int next = 0;  // the next cell a stitch benchmark stitches

    Board(int pictureSide, int poolSide, int colours) : side(pictureSide) {
        backend.SetScreenSize(1080, 1920);
        backend.GetRenderer().CheckBatches(false);
        std::filesystem::create_directories(assets / "collections/01-bench");
        std::string error;
        PngWriter::Write(assets / "collections/01-bench/1.png", Opaque(pictureSide, colours),
                         error);
        PngWriter::Write(assets / "collections/01-bench/2.png", Opaque(pictureSide, colours, 1),
                         error);
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU());

        SceneObject* root = scene.CreateObject("Model");
        root->AddComponent<EventManager>();
        model = root->AddComponent<ModelController>();
        auto* localization = root->AddComponent<LocalizationController>();
        localization->SetNumberSprites(art->NumbersEN(), art->NumbersRU());
        scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        Canvas* canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, 0);
        RectTransform* panel = RectTransform::Create(&canvas->Object(), "GamePanel");
        panel->StretchToParent();
        auto* gamePanel = panel->Object().AddComponent<GamePanel>();
        BoardBuilder::ColorsPanelParts palette = BoardBuilder::MakeColorsPanel(panel, {});
        palette.wiring.localizationController = localization;
        palette.wiring.canvas = canvas;
        palette.colorsPanel->Wire(palette.wiring);
        colorsPanel = palette.colorsPanel;
        BoardBuilder::ProgressBarParts bar = BoardBuilder::MakeProgressBar(panel, {});
        GridMesh* grid = BoardBuilder::MakeGridMesh(scene);
        SceneObject* pool = scene.CreateObject("Pool");
        board = scene.CreateObject("Board")->AddComponent<PixelsController>();
        bar.wiring.localizationController = localization;
        bar.wiring.pixelsController = board;
        bar.progressBar->Wire(bar.wiring);

        PixelsController::Wiring wiring;
        wiring.dimension = poolSide;
        wiring.modelController = model;
        wiring.gamePanel = gamePanel;
        wiring.progressBar = bar.progressBar;
        wiring.colorsPanel = colorsPanel;
        wiring.templatePixel = &BoardBuilder::MakePixelCross;
        wiring.parentPool = pool;
        wiring.gridMesh = grid;
        wiring.cross = art->Cross();
        wiring.square = art->Square();
        board->Wire(std::move(wiring));

        ModelController::Wiring modelWiring;
        modelWiring.progressBar = bar.progressBar;
        modelWiring.collections = {"collections/01-bench"};
        modelWiring.maxCellCount = poolSide * poolSide;
        model->Wire(std::move(modelWiring));

        SceneObject* camera = scene.CreateObject("Camera");
        camera->GetTransform().localPosition = {0, 0, -10};
        // The whole picture in view, with a cell of margin.
        camera->AddComponent<Camera>()->SetZoom(pictureSide * 0.5f / (1080.0f / 1920.0f) + 1);
        backend.Step();
    }

    // Opens picture `index` of the collection (0 and 1 are the same size, in other colours).
    void Open(int index = 0) {
        model->LoadLevelImage(index);
        EventManager::TriggerEvent(Events::LEVEL_SELECTED);
    }
    // Opens the picture, shows the labels and settles the first frames.
    void OpenAndSettle() {
        Open();
        board->SetPixelsAlpha(1);
        backend.Steps(3);
    }
    Vec3 WorldOf(int index) const {
        int x = index % side;
        int y = index / side;
        return {static_cast<float>(x) - (side - 1) * 0.5f,
                static_cast<float>(y) - (side - 1) * 0.5f, 0};
    }
    // Stitches the next cell with its own colour (selecting its entry first, outside the
    // measured part when `state` is given).
    void StitchNext(benchmark::State* state) {
        if (next >= side * side - 1) {
            // Stop one short of completion (which writes the save files) and start over.
            if (state)
                state->PauseTiming();
            EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
            backend.Steps(2, 0.25f);
            next = 0;
            if (state)
                state->ResumeTiming();
        }
        board->DrawPixel(WorldOf(next));
        ++next;
    }
    // Selects the entry of the cell `index` will stitch; not part of a stitch.
    void SelectFor(int index) {
        PixelCross* cell = board->Pixels()[static_cast<size_t>(index)];
        const auto& palette = board->PaletteColors();
        for (size_t k = 0; k < palette.size(); ++k) {
            if (palette[k] == cell->GetColor() && colorsPanel->SelectedColor() != palette[k]) {
                colorsPanel->SetColorPalette(static_cast<int>(k));
            }
        }
    }
};

// The board sides every board benchmark runs at, in microseconds.
void Sides(benchmark::internal::Benchmark* b) {
    b->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);
}
// The same, each without (0) and with (1) the benchmark's variant as its second argument.
void SidesWithAndWithout(benchmark::internal::Benchmark* b) {
    for (int side : {64, 128, 256}) {
        b->Args({side, 0})->Args({side, 1});
    }
    b->Unit(benchmark::kMicrosecond);
}

// Range 0: picture side (the pool is as large); range 1: 1 when the board comes back from the
// menu (hidden pool), as when the player opens a picture, 0 when the same board is laid out again.
void BM_LayoutOpaque(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool fromMenu = state.range(1) != 0;
    Board b(side, side, 16);
    b.Open();
    for (auto _ : state) {
        if (fromMenu) {
            state.PauseTiming();
            EventManager::TriggerEvent(Events::REACH_MENU);
            state.ResumeTiming();
        }
        b.Open();
        state.PauseTiming();
        b.backend.Step();  // the old palette entries go
        state.ResumeTiming();
    }
    state.counters["cells"] = b.board->PixelCount();
}
BENCHMARK(BM_LayoutOpaque)->Apply(SidesWithAndWithout);

// What a player waits for when a picture opens: the layout of the other picture of the same size
// (every cell changes colour) and the frame that first draws it. Range 1: 1 when the board comes
// back from the menu, which was shown for a frame with the board hidden; 0 when the board is
// laid out again while shown.
void BM_OpenAndFirstFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool fromMenu = state.range(1) != 0;
    Board b(side, side, 16);
    b.OpenAndSettle();
    int picture = 0;
    for (auto _ : state) {
        if (fromMenu) {
            state.PauseTiming();
            EventManager::TriggerEvent(Events::REACH_MENU);
            b.backend.Step();
            state.ResumeTiming();
        }
        picture = 1 - picture;
        b.Open(picture);
        b.backend.Step();
    }
    const WorldFrameStats& world = b.backend.GetFrameRenderer().World().LastFrame();
    state.counters["cells"] = b.board->PixelCount();
    state.counters["rebuilds"] = static_cast<double>(world.spriteRebuilds);
}
BENCHMARK(BM_OpenAndFirstFrame)->Apply(SidesWithAndWithout);

// One right stitch: the cell, the board's count and save record, "PIXELS_LEFT_CHANGED" (the
// progress bar's text and pop), the cross and "FILL_CROSS". Range 0: picture side.
void BM_Stitch(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Board b(side, side, 1);
    b.OpenAndSettle();
    int sinceFrame = 0;
    for (auto _ : state) {
        b.StitchNext(&state);
        if (++sinceFrame == 256) {
            // Let the crosses settle so running sequences do not pile up.
            state.PauseTiming();
            b.backend.Steps(2, 0.25f);
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Stitch)->Apply(Sides);

// A drag over 1,000 cells, one DrawPixel per cell, as pointer input sends it. Range 0: picture
// side.
void BM_Drag1000(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Board b(side, side, 1);
    b.OpenAndSettle();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            b.board->DrawPixel(b.WorldOf(i));
        }
        state.PauseTiming();
        EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
        b.backend.Steps(2, 0.25f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Drag1000)->Apply(Sides);

// Whole frames with the whole board in view: idle (range 1 = 0) or one stitch per frame.
void BM_Frame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool stitching = state.range(1) != 0;
    Board b(side, side, 16);
    b.OpenAndSettle();
    for (auto _ : state) {
        if (stitching) {
            state.PauseTiming();
            b.SelectFor(b.next);
            state.ResumeTiming();
            b.StitchNext(&state);
        }
        b.backend.Step();
    }
    const WorldFrameStats& world = b.backend.GetFrameRenderer().World().LastFrame();
    state.counters["draw_calls"] = static_cast<double>(world.drawCalls);
    state.counters["sprites"] = static_cast<double>(world.drawables);
    state.counters["rebuilds"] = static_cast<double>(world.spriteRebuilds);
}
BENCHMARK(BM_Frame)->Apply(SidesWithAndWithout);

// The same frames as the window runs them, skipping what would show the screen unchanged: a
// frame a timer wakes while the board stands still (range 1 = 0: gathered, fingerprinted, not
// drawn) and a stitch per frame (drawn). The drawn counter is the share of frames drawn.
void BM_FrameSkippingUnchanged(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool stitching = state.range(1) != 0;
    Board b(side, side, 16);
    b.OpenAndSettle();
    FrameRenderer& frames = b.backend.GetFrameRenderer();
    frames.SetSkipUnchangedFrames(true);
    b.backend.Steps(2);
    const uint64_t drawnBefore = frames.FrameCount();
    for (auto _ : state) {
        if (stitching) {
            state.PauseTiming();
            b.SelectFor(b.next);
            state.ResumeTiming();
            b.StitchNext(&state);
        }
        b.backend.Step();
    }
    state.counters["drawn"] = static_cast<double>(frames.FrameCount() - drawnBefore) /
                              static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameSkippingUnchanged)->Apply(SidesWithAndWithout);

}  // namespace
