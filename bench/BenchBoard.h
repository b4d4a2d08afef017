// The board as the benchmarks build it on the headless backend: the model, the palette bar, the
// progress bar and the grid lines wired as the game wires them, over a temporary assets folder
// with two fully opaque pictures of one size in other colours. Shared by the board's and the
// player aids' benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "aids/SymbolArt.h"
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
#include "support/BoardRig.h"
#include "support/TempFolder.h"

namespace bench {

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
inline Texture Opaque(int side, int colours, int shift = 0) {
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

struct BenchBoard : BoardRig {
    QuietLog quiet;
    TempFolder assets;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    std::unique_ptr<BoardArt> art;
    int side;
    int next = 0;  // the next cell a stitch benchmark stitches

    // `picture`, when given, draws the two pictures (its argument is the shift, 0 and 1) in
    // place of Opaque(pictureSide, colours, shift). `withSurface`: the board surface draws
    // pictures larger than the pool, up to 500 x 500.
    BenchBoard(int pictureSide, int poolSide, int colours,
               const std::function<Texture(int shift)>& picture = nullptr, bool withSurface = false)
        : side(pictureSide) {
        backend.SetScreenSize(1080, 1920);
        backend.GetRenderer().CheckBatches(false);
        std::filesystem::create_directories(assets / "collections/01-bench");
        std::string error;
        for (int shift : {0, 1}) {
            Texture t = picture ? picture(shift) : Opaque(pictureSide, colours, shift);
            t.name = std::to_string(shift + 1);
            PngWriter::Write(assets / ("collections/01-bench/" + t.name + ".png"), t, error);
        }
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU(),
                                         SymbolArt::Painter());
        BoardRigOptions rig;
        rig.collection = "collections/01-bench";
        rig.dimension = poolSide;
        // The whole picture in view, with a cell of margin.
        rig.zoom = pictureSide * 0.5f / (1080.0f / 1920.0f) + 1;
        rig.surface = withSurface;
        if (withSurface) {
            rig.maxCells = 500 * 500;
        }
        BuildBoard(scene, *art, rig);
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

}  // namespace bench
