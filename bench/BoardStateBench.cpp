// The board's state and every handler that follows it, wired as the game wires them (the model
// and its save record, the palette bar, the progress bar, the player aids' counts and the undo
// history): one right stitch through DrawPixel on a 128 x 128 picture, each its own undo step;
// a fill of a 100 x 100 square of one colour (10,000 cells as one stroke, the picture not
// finished); and taking that fill back and doing it again through the undo history.
#include <benchmark/benchmark.h>

#include <functional>

#include "BenchBoard.h"
#include "aids/AidsController.h"
#include "aids/BoardAids.h"
#include "aids/UndoController.h"

namespace {

// The benchmarks' board with the aids and the undo history, wired as the game wires them.
struct HandledBoard : bench::BenchBoard {
    AidsController* aids = nullptr;
    BoardAids* boardAids = nullptr;
    UndoController* undo = nullptr;

    HandledBoard(int pictureSide, int colours,
                 const std::function<Texture(int shift)>& picture = nullptr)
        : BenchBoard(pictureSide, pictureSide, colours, picture) {
        SceneObject* holder = scene.CreateObject("Aids", nullptr, false);
        aids = holder->AddComponent<AidsController>();
        boardAids = holder->AddComponent<BoardAids>();
        boardAids->Wire({.aidsController = aids,
                         .pixelsController = board,
                         .colorsPanel = colorsPanel,
                         .gridMesh = grid,
                         .art = art.get()});
        undo = holder->AddComponent<UndoController>();
        undo->Wire({.pixelsController = board, .modelController = model});
        holder->SetActive(true);
        backend.Step();
    }
};

// One right stitch: the board's state, the cell's cross, the count, the save record,
// "PIXELS_LEFT_CHANGED" (the progress bar), the palette entry's count, the undo step and
// "FILL_CROSS".
void BM_StitchThroughEveryHandler(benchmark::State& state) {
    HandledBoard b(128, 1);
    b.OpenAndSettle();
    int sinceFrame = 0;
    for (auto _ : state) {
        b.StitchNext(&state);
        b.undo->EndStroke();
        if (++sinceFrame == 256) {
            state.PauseTiming();
            b.backend.Steps(2, 0.25f);
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["cells"] = b.board->PixelCount();
}
BENCHMARK(BM_StitchThroughEveryHandler)->Unit(benchmark::kMicrosecond);

// A 101 x 101 picture: a 100 x 100 square of one colour in the lower left, the last row and
// column in another, so that a fill of the square does not finish the picture (finishing writes
// the save files).
Texture SquareWithBorder(int shift) {
    constexpr int SIDE = 101;
    Texture t;
    t.width = SIDE;
    t.height = SIDE;
    t.pixels.resize(static_cast<size_t>(SIDE) * SIDE);
    const Color square = Color::FromBytes(shift ? 40 : 200, 90, 60, 255);
    const Color border = Color::FromBytes(20, 60, shift ? 120 : 220, 255);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            t.pixels[static_cast<size_t>(y * SIDE + x)] =
                x < SIDE - 1 && y < SIDE - 1 ? square : border;
        }
    }
    return t;
}

// The world point of cell (x, y) of a 101 x 101 picture.
Vec3 SquareCell(int x, int y) {
    return {static_cast<float>(x) - 50, static_cast<float>(y) - 50, 0};
}

// A board of SquareWithBorder with the square's colour selected.
struct SquareBoard : HandledBoard {
    SquareBoard() : HandledBoard(101, 2, SquareWithBorder) {
        OpenAndSettle();
        SelectFor(0);
    }
};

// A fill of the 10,000 cells of the square from its middle: one stroke, every cell recorded
// and shown, the aids' count, the count and the sound once, the undo step.
void BM_Fill10000(benchmark::State& state) {
    SquareBoard b;
    b.OpenAndSettle();
    for (auto _ : state) {
        b.board->FillAt(SquareCell(50, 50));
        state.PauseTiming();
        if (b.board->PixelsReady() != 10000) {
            state.SkipWithError("the fill did not stitch every cell");
            break;
        }
        b.backend.Steps(2, 0.25f);  // the crosses settle
        EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
        b.backend.Steps(2, 0.25f);
        state.ResumeTiming();
    }
    state.counters["cells"] = b.board->PixelCount();
}
BENCHMARK(BM_Fill10000)->Unit(benchmark::kMicrosecond);

// Taking a 10,000-cell fill back (range 0 = 1) or doing it again (0) through the undo history.
void BM_UndoFill10000(benchmark::State& state) {
    const bool undo = state.range(0) != 0;
    SquareBoard b;
    b.board->FillAt(SquareCell(50, 50));
    if (b.board->PixelsReady() != 10000) {
        state.SkipWithError("the fill did not stitch every cell of the square");
    }
    b.backend.Steps(2, 0.25f);
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            b.undo->Undo();
            b.backend.Steps(1, 0.25f);
            state.ResumeTiming();
        }
        const bool done = undo ? b.undo->Undo() : b.undo->Redo();
        state.PauseTiming();
        if (!done) {
            state.SkipWithError("no step to take");
            break;
        }
        b.backend.Steps(2, 0.25f);
        if (undo) {
            b.undo->Redo();
            b.backend.Steps(1, 0.25f);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoFill10000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
