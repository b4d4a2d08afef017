// The large board's surface on the headless backend at 1920 x 1080, with pictures of 100 colours:
// opening a picture (the Board value from its pixels, the surface's layout and the frame that
// first draws the whole picture in view), frames while the view pans zoomed out (one texel per
// cell) and at label zoom (chunks of cell quads), frames with nothing changed as the window runs
// them (fingerprinted and skipped), one stitch's update of the surface, and the process memory a
// board and its surface add. The cell pool's own figures are BoardBench's.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "BenchBoard.h"
#include "board/Board.h"
#include "board/BoardSurface.h"
#include "core/LevelImage.h"
#include "menu/LevelThumbnails.h"

namespace {

constexpr int SCREEN_W = 1920;
constexpr int SCREEN_H = 1080;
// The zoom of the whole picture in view, and one where labels show (30 cells over the height).
float FitZoom(int side) {
    return static_cast<float>(side) * 0.5f + 1;
}
constexpr float LABEL_ZOOM = 15;

struct SurfaceBoard {
    bench::QuietLog quiet;
    TempFolder folder;
    Scene scene;
    HeadlessBackend backend{scene, folder.Path(), folder.Path()};
    std::unique_ptr<BoardArt> art;
    Texture pictures[2];
    Board value;
    BoardSurface* surface = nullptr;
    Camera* camera = nullptr;
    std::vector<SpritePtr> labels;
    int side;

    explicit SurfaceBoard(int pictureSide) : side(pictureSide) {
        backend.SetScreenSize(SCREEN_W, SCREEN_H);
        backend.GetRenderer().CheckBatches(false);
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU());
        pictures[0] = bench::Opaque(side, 100);
        pictures[1] = bench::Opaque(side, 100, 1);
        for (size_t k = 0; k < 100; ++k) {
            labels.push_back(art->NumbersEN()[k % art->NumbersEN().size()]);
        }
        surface = scene.CreateObject("Surface")->AddComponent<BoardSurface>();
        surface->Wire({art->Square(), art->Cross(), {0, 0, 0, 1}});
        SceneObject* eye = scene.CreateObject("Camera");
        eye->GetTransform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
        camera->SetZoom(FitZoom(side));
        backend.Step();
    }
    // What opening picture `index` costs the board value and the surface.
    void Open(int index) {
        const Texture& t = pictures[index];
        value = Board::FromPixels(t.width, t.height, t.pixels);
        surface->SetBoard(&value);
        surface->SetLabelSprites(labels);
    }
    void LookAt(float x, float y) { camera->Object().GetTransform().localPosition = {x, y, -10}; }
};

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Heap bytes in use: unlike the resident size, not hidden by memory the allocator kept.
double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

void Sides(benchmark::internal::Benchmark* b) {
    b->Arg(128)->Arg(256)->Arg(500)->Unit(benchmark::kMillisecond);
}

// Opening a picture of the same size in other colours (every cell changes) and the first frame
// with the whole picture in view. Range 0: side.
void BM_SurfaceOpenAndFirstFrame(benchmark::State& state) {
    SurfaceBoard b(static_cast<int>(state.range(0)));
    b.Open(0);
    b.backend.Step();
    int picture = 0;
    for (auto _ : state) {
        picture = 1 - picture;
        b.Open(picture);
        b.backend.Step();
    }
    state.counters["cells"] = b.value.CellCount();
}
BENCHMARK(BM_SurfaceOpenAndFirstFrame)->Apply(Sides);

// Frames while the view pans across a picture, zoomed out with the whole picture in view (range
// 1 = 0: the texture) or at label zoom (1: the chunks in view, built as they come in). Range 0:
// side.
void BM_SurfacePanFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    SurfaceBoard b(side);
    b.Open(0);
    b.surface->SetLabelAlpha(labels ? 1.0f : 0.0f);
    b.camera->SetZoom(labels ? LABEL_ZOOM : FitZoom(side));
    b.backend.Steps(2);
    // Back and forth over the picture, a few cells a frame, as a drag pans it.
    const float reach = static_cast<float>(side) * 0.5f - 40;
    float x = -reach;
    float step = 3.5f;
    for (auto _ : state) {
        x += step;
        if (x > reach || x < -reach) {
            step = -step;
        }
        b.LookAt(x, x * 0.5f);
        b.backend.Step();
    }
    state.counters["quads"] = static_cast<double>(b.surface->QuadsDrawn());
    state.counters["chunks"] = static_cast<double>(b.surface->ChunksHeld());
    state.counters["draw_calls"] =
        static_cast<double>(b.backend.GetFrameRenderer().World().LastFrame().drawCalls);
}
BENCHMARK(BM_SurfacePanFrame)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMicrosecond);

// Frames as the window runs them with nothing changed: gathered, fingerprinted and not drawn.
// Range 1: 0 zoomed out, 1 at label zoom.
void BM_SurfaceFrameUnchanged(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    SurfaceBoard b(side);
    b.Open(0);
    b.surface->SetLabelAlpha(labels ? 1.0f : 0.0f);
    b.camera->SetZoom(labels ? LABEL_ZOOM : FitZoom(side));
    FrameRenderer& frames = b.backend.GetFrameRenderer();
    frames.SetSkipUnchangedFrames(true);
    b.backend.Steps(3);
    const uint64_t drawnBefore = frames.FrameCount();
    for (auto _ : state) {
        b.backend.Step();
    }
    state.counters["drawn"] = static_cast<double>(frames.FrameCount() - drawnBefore) /
                              static_cast<double>(state.iterations());
}
BENCHMARK(BM_SurfaceFrameUnchanged)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({128, 1})
    ->Unit(benchmark::kMicrosecond);

// One stitch as the surface takes it: the Board value's stitch and the surface's update of the
// cell (its texel, and its quads when its chunk is built). Range 1: 0 zoomed out, 1 at label
// zoom with the stitched cells in view.
void BM_SurfaceStitch(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    SurfaceBoard b(side);
    b.Open(0);
    b.surface->SetLabelAlpha(labels ? 1.0f : 0.0f);
    b.camera->SetZoom(labels ? LABEL_ZOOM : FitZoom(side));
    b.backend.Steps(2);
    // The cells around the middle, in view at either zoom.
    const int middle = side / 2;
    std::vector<int> cells;
    for (int y = middle - 10; y < middle + 10; ++y) {
        for (int x = middle - 20; x < middle + 20; ++x) {
            cells.push_back(b.value.CellAt(x, y));
        }
    }
    size_t next = 0;
    for (auto _ : state) {
        if (next == cells.size()) {
            state.PauseTiming();
            b.value.Clear();
            b.surface->AllCellsChanged();
            b.backend.Step();
            next = 0;
            state.ResumeTiming();
        }
        const int cell = cells[next++];
        b.value.Stitch(cell, b.value.ColorOf(cell), 0.5f);
        b.surface->CellChanged(cell);
    }
}
BENCHMARK(BM_SurfaceStitch)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kNanosecond);

// The same with the frame that shows it (the texel sent up, or the chunk drawn again).
void BM_SurfaceStitchFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool labels = state.range(1) != 0;
    SurfaceBoard b(side);
    b.Open(0);
    b.surface->SetLabelAlpha(labels ? 1.0f : 0.0f);
    b.camera->SetZoom(labels ? LABEL_ZOOM : FitZoom(side));
    b.backend.Steps(2);
    int next = 0;
    const int middle = side / 2;
    for (auto _ : state) {
        const int cell = b.value.CellAt(middle - 20 + next % 40, middle - 10 + (next / 40) % 20);
        ++next;
        if (b.value.IsStitched(cell)) {
            b.value.Unstitch(cell);
        } else {
            b.value.Stitch(cell, b.value.ColorOf(cell), 0.5f);
        }
        b.surface->CellChanged(cell);
        b.backend.Step();
    }
}
BENCHMARK(BM_SurfaceStitchFrame)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMicrosecond);

// The resident memory a picture adds to the process: its Board value, the surface's layout and
// texels, the frames zoomed out and at label zoom, panned across. Measured once; range 0: side.
void BM_SurfaceMemory(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SurfaceBoard b(side);
        b.backend.Steps(2);
        const long before = ResidentBytes();
        const double heapBefore = HeapBytes();
        b.Open(0);
        b.backend.Step();
        b.surface->SetLabelAlpha(1);
        b.camera->SetZoom(LABEL_ZOOM);
        for (int i = 0; i < 60; ++i) {
            b.LookAt(static_cast<float>(i * 4 - 120), 0);
            b.backend.Step();
        }
        const long after = ResidentBytes();
        state.counters["rss_added_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        state.counters["heap_added_MB"] = (HeapBytes() - heapBefore) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_SurfaceMemory)->Arg(256)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// For comparison: the heap the cell pool's board (the whole rig, palette bar and grid included)
// holds with a picture open. Range 0: side of the picture and the pool.
void BM_PoolMemory(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double before = HeapBytes();
        bench::BenchBoard b(side, side, 16);
        b.OpenAndSettle();
        state.counters["heap_added_MB"] = (HeapBytes() - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_PoolMemory)->Arg(16)->Arg(128)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A stitched picture's menu thumbnail: drawn cell by cell from the picture and its save record
// (range 1 = 0, as the menu does for any picture) or taken from the board surface's kept picture
// when the player leaves the board (1). Each iteration stitches one more cell first, so the
// thumbnail is made again. Range 0: side.
void BM_Thumbnail(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool fromBoard = state.range(1) != 0;
    SurfaceBoard b(side);
    b.Open(0);
    auto picture = std::make_shared<Texture>(b.pictures[0]);
    LevelThumbnails thumbnails(&b.backend.GetRenderer());
    LevelImage fill(*picture);
    int next = 0;
    for (auto _ : state) {
        const int cell = next++ % b.value.CellCount();
        b.value.Stitch(cell, b.value.ColorOf(cell), 0.5f);
        b.surface->CellChanged(cell);
        (*fill.Pixels)[static_cast<size_t>(cell)] = true;
        if (fromBoard) {
            benchmark::DoNotOptimize(
                thumbnails.Adopt(0, 0, picture, *fill.Pixels, b.surface->ThumbnailTexels()));
        } else {
            benchmark::DoNotOptimize(thumbnails.Get(0, 0, picture, &fill));
        }
    }
}
BENCHMARK(BM_Thumbnail)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The whole board rig (model, palette bar of 100 colours, progress bar, grid, the cell pool of 64
// x 64 and the surface) opening a picture the pool cannot hold: the other picture of the same
// size, laid out again, and the frame that first draws it. Range 0: side.
void BM_BoardOpenLargeAndFirstFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    bench::BenchBoard b(side, 64, 100, nullptr, true);
    b.OpenAndSettle();
    int picture = 0;
    for (auto _ : state) {
        picture = 1 - picture;
        b.Open(picture);
        b.backend.Step();
    }
    state.counters["on_surface"] = b.board->OnSurface() ? 1 : 0;
    state.counters["cells"] = b.board->PixelCount();
}
BENCHMARK(BM_BoardOpenLargeAndFirstFrame)->Arg(256)->Arg(500)->Unit(benchmark::kMillisecond);

// The same rig's frame as the window runs it with nothing changed, a 500 x 500 picture open.
// Range 1: the picture's colours (the palette bar's entries).
void BM_BoardLargeFrameUnchanged(benchmark::State& state) {
    bench::BenchBoard b(static_cast<int>(state.range(0)), 64, static_cast<int>(state.range(1)),
                        nullptr, true);
    b.OpenAndSettle();
    FrameRenderer& frames = b.backend.GetFrameRenderer();
    frames.SetSkipUnchangedFrames(true);
    b.backend.Steps(3);
    const uint64_t drawnBefore = frames.FrameCount();
    for (auto _ : state) {
        b.backend.Step();
    }
    state.counters["drawn"] = static_cast<double>(frames.FrameCount() - drawnBefore) /
                              static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardLargeFrameUnchanged)
    ->Args({500, 16})
    ->Args({500, 100})
    ->Unit(benchmark::kMicrosecond);

// One stitch through the board (DrawPixel: the Board value, the count, the save record, the
// events and the surface), a 500 x 500 picture open.
void BM_BoardLargeStitch(benchmark::State& state) {
    bench::BenchBoard b(static_cast<int>(state.range(0)), 64, 1, nullptr, true);
    b.OpenAndSettle();
    for (auto _ : state) {
        b.StitchNext(&state);
    }
}
BENCHMARK(BM_BoardLargeStitch)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A 500 x 500 picture with a 100 x 100 square of its own colour in the middle.
Texture SquareIn500(int shift) {
    Texture t = bench::Opaque(500, 100, shift);
    for (int y = 200; y < 300; ++y) {
        for (int x = 200; x < 300; ++x) {
            t.pixels[static_cast<size_t>(y * 500 + x)] = Color::FromBytes(255, 0, 128, 255);
        }
    }
    return t;
}

// A fill of the square's 10,000 cells on the surface: one stroke, every cell counted, recorded
// and given to the surface; with range 0 = 1 also the frame that shows it (the texels sent up).
void BM_BoardLargeFill10000(benchmark::State& state) {
    const bool frame = state.range(0) != 0;
    bench::BenchBoard b(500, 64, 100, SquareIn500, true);
    b.OpenAndSettle();
    const int square = b.board->GetBoard().PaletteIndexOf(Color::FromBytes(255, 0, 128, 255));
    b.colorsPanel->SetColorPalette(square);
    b.backend.Step();
    for (auto _ : state) {
        b.board->FillAt({0, 0, 0});
        if (frame) {
            b.backend.Step();
        }
        state.PauseTiming();
        if (b.board->PixelsReady() != 10000) {
            state.SkipWithError("the fill did not stitch every cell");
            break;
        }
        EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
        b.backend.Steps(2, 0.25f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardLargeFill10000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
