// The player aids' costs on a whole board: choosing another colour with the highlight on
// (only the cells of the old and the new colour change) against marking the whole board
// (a colour chosen when none was), on fully opaque pictures of 64 x 64, 128 x 128 and 256 x 256
// cells in 16 colours.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "aids/AidsController.h"
#include "aids/BoardAids.h"

namespace {

// The benchmarks' board with the aids on, wired as the game wires them.
struct AidsBoard : bench::BenchBoard {
    AidsController* aids = nullptr;
    BoardAids* boardAids = nullptr;

    AidsBoard(int pictureSide, int poolSide, int colours)
        : BenchBoard(pictureSide, poolSide, colours) {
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
