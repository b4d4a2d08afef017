// The player aids' costs on a whole board: choosing another colour with the highlight on
// (only the cells of the old and the new colour change) against marking the whole board
// (a colour chosen when none was), on fully opaque pictures of 64 x 64, 128 x 128 and 256 x 256
// cells in 16 colours.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "aids/AidsController.h"
#include "aids/BoardAids.h"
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

struct AidsBoard {
    QuietLog quiet;
    TempFolder assets;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    std::unique_ptr<BoardArt> art;
    ModelController* model = nullptr;
    ColorsPanel* colorsPanel = nullptr;
    PixelsController* board = nullptr;
    AidsController* aids = nullptr;
    BoardAids* boardAids = nullptr;
    int side;
    int next = 0;  // the next cell a stitch benchmark stitches

    AidsBoard(int pictureSide, int poolSide, int colours) : side(pictureSide) {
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
        SceneObject* holder = scene.CreateObject("Aids", nullptr, false);
        aids = holder->AddComponent<AidsController>();
        boardAids = holder->AddComponent<BoardAids>();
        boardAids->Wire({.aidsController = aids,
                         .pixelsController = board,
                         .colorsPanel = colorsPanel,
                         .gridMesh = grid,
                         .art = art.get()});
        holder->SetActive(true);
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
};

constexpr int COLOURS = 16;

// Picks the colours in turn: each choice re-marks the old and the new colour's cells.
void BM_HighlightChooseColour(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    AidsBoard b(side, side, COLOURS);
    b.OpenAndSettle();
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % COLOURS;
        b.colorsPanel->SetColorPalette(k);
    }
    state.counters["cells"] = side * side;
}
BENCHMARK(BM_HighlightChooseColour)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// The whole board marked, for comparison: from no choice (every cell plain) to a colour.
void BM_HighlightWholeBoard(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    AidsBoard b(side, side, COLOURS);
    b.OpenAndSettle();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.colorsPanel->SetTutorial();  // no choice: the marks go
        b.colorsPanel->EnablePalette();
        k = (k + 1) % COLOURS;
        state.ResumeTiming();
        b.colorsPanel->SetColorPalette(k);
    }
    state.counters["cells"] = side * side;
}
BENCHMARK(BM_HighlightWholeBoard)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
