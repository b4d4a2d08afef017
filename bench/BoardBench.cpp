// The board's costs on the headless backend, with the model, the palette bar, the progress bar
// and the grid lines wired as the game wires them: laying out a fully opaque picture (64 x 64 in
// the default pool, 128 x 128 and 256 x 256 in pools raised to match), opening a picture with
// the frame that first draws it, one stitch through DrawPixel with every handler it reaches, a
// 1,000-cell drag, and whole frames (per-frame calls, sequences, UI layout and building what is
// drawn, recorded by the headless renderer) with the whole board in view, idle and with one
// stitch per frame.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"

namespace {

using Board = bench::BenchBoard;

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

// The game screen while the palette bar glides: its content moves every frame, so the palette
// entries are built again and drawn while the board's cells stay as they were. Range 0: side.
void BM_FramePaletteScrolling(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Board b(side, side, 16);
    b.OpenAndSettle();
    FrameRenderer& frames = b.backend.GetFrameRenderer();
    frames.SetSkipUnchangedFrames(true);
    b.backend.Steps(2);
    RectTransform* content = RectTransform::Find(*b.colorsPanel->Object().Child(0));
    const uint64_t drawnBefore = frames.FrameCount();
    int frame = 0;
    for (auto _ : state) {
        content->SetAnchoredPosition({-static_cast<float>(frame % 200), 0});
        b.backend.Step();
        ++frame;
    }
    state.counters["drawn"] = static_cast<double>(frames.FrameCount() - drawnBefore) /
                              static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePaletteScrolling)->Apply(Sides);

}  // namespace
