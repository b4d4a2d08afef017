// The fill tool's tap over a large patch: 10,100 cells of one colour on a 101 x 101 board (its
// last column another colour, so the fill does not finish the picture), with every handler a
// stitch has in the game: the board's count and save record, "PIXELS_LEFT_CHANGED" with the
// progress bar, the crosses, the undo history, the player aids' counts and highlight, and the
// one stitch sound. The flood alone is measured beside it.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "aids/AidsController.h"
#include "aids/BoardAids.h"
#include "aids/UndoController.h"
#include "core/FillRegion.h"

namespace {

constexpr int SIDE = 101;

// A picture of one colour with its right column in another.
Texture Patch() {
    Texture t = bench::Opaque(SIDE, 1);
    for (int y = 0; y < SIDE; ++y) {
        t.pixels[static_cast<size_t>(y * SIDE + SIDE - 1)] = Color::FromBytes(20, 40, 200, 255);
    }
    return t;
}

}  // namespace

void BM_FillTenThousandCells(benchmark::State& state) {
    bench::BenchBoard b(SIDE, SIDE, 1);
    std::string error;
    PngWriter::Write(b.assets / "collections/01-bench/1.png", Patch(), error);
    SceneObject* holder = b.scene.CreateObject("Aids", nullptr, false);
    auto* undo = holder->AddComponent<UndoController>();
    undo->Wire({.pixelsController = b.board, .modelController = b.model});
    auto* aids = holder->AddComponent<AidsController>();
    auto* boardAids = holder->AddComponent<BoardAids>();
    boardAids->Wire({.aidsController = aids,
                     .pixelsController = b.board,
                     .colorsPanel = b.colorsPanel,
                     .gridMesh = b.grid,
                     .art = b.art.get()});
    holder->SetActive(true);
    b.backend.Step();
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Open();
        b.backend.Steps(2, 0.25f);
        b.SelectFor(0);
        state.ResumeTiming();
        b.board->FillAt(b.WorldOf(0));
        filled = b.board->PixelsReady();
        state.PauseTiming();
        undo->EndStroke();
        b.backend.Steps(2, 0.25f);                            // the crosses settle
        EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);  // the next open starts unstitched
        state.ResumeTiming();
    }
    state.counters["cells"] = filled;
}
BENCHMARK(BM_FillTenThousandCells)->Unit(benchmark::kMillisecond);

// The walk alone, over a plain grid.
void BM_FillRegionWalk(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::vector<uint8_t> grid(static_cast<size_t>(side) * static_cast<size_t>(side), 1);
    for (auto _ : state) {
        auto region = FillRegion::Cells(0, 0, side, side, [&](int x, int y) {
            return grid[static_cast<size_t>(y) * static_cast<size_t>(side) +
                        static_cast<size_t>(x)] != 0;
        });
        benchmark::DoNotOptimize(region.data());
    }
}
BENCHMARK(BM_FillRegionWalk)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
