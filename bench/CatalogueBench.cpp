// Start-up cost of the catalogue: decoding every picture of the library and, for the whole
// model, reading and checking the save files against them (sizes and cell counts from the
// picture cell cache after the first start); and a collection change in the large library,
// where each change reads its 50 pictures from their files.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/PictureCellCache.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "menu/MenuPanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

constexpr int COLLECTIONS = 10;
constexpr int PICTURES_PER_COLLECTION = 50;  // 500 pictures in all
constexpr int LARGE_COLLECTIONS = 60;        // ten times the library: 3,000 pictures

// Quiet: the model's info lines would otherwise flood the benchmark's output.
class NullSink final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

// `collections` x 50 pictures of 40 x 40 with 1,200 cells each, as the library's larger
// pictures are, written once into a temporary folder.
void WriteLibrary(const TempFolder& assets, int collections) {
    TestPictures::WritePng(assets / "tutorial.png", 13, 12, 120);
    for (int c = 0; c < collections; ++c) {
        std::string folder = assets / ("collections/" + std::to_string(10 + c) + "-bench/");
        for (int n = 1; n <= PICTURES_PER_COLLECTION; ++n) {
            TestPictures::WritePng(folder + std::to_string(n) + ".png", 40, 40, 1200);
        }
    }
}

const TempFolder& LargeLibrary() {
    static TempFolder assets;
    static bool written = (WriteLibrary(assets, LARGE_COLLECTIONS), true);
    (void)written;
    return assets;
}

const TempFolder& Library() {
    static TempFolder assets;
    static bool written = [] {
        TestPictures::WritePng(assets / "tutorial.png", 13, 12, 120);
        for (int c = 0; c < COLLECTIONS; ++c) {
            std::string folder = assets / ("collections/" + std::to_string(10 + c) + "-bench/");
            for (int n = 1; n <= PICTURES_PER_COLLECTION; ++n) {
                TestPictures::WritePng(folder + std::to_string(n) + ".png", 40, 40, 1200);
            }
        }
        return true;
    }();
    (void)written;
    return assets;
}

void BM_DecodeCollectionFolder(benchmark::State& state) {
    const std::string folder = Library() / "collections/10-bench";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Resources::LoadAll(folder));
    }
    state.SetItemsProcessed(state.iterations() * PICTURES_PER_COLLECTION);
}
BENCHMARK(BM_DecodeCollectionFolder)->Unit(benchmark::kMillisecond);

// The whole model start-up over 500 pictures with a sound save on disk: catalogue, save files
// read and checked, launch counted.
void BM_ModelStartUp500Pictures(benchmark::State& state) {
    NullSink quiet;
    LogSink* previous = Log::SetSink(&quiet);
    TempFolder data;
    { GameLaunch(data.Path(), Library().Path(), nullptr).backend.Step(); }  // writes the saves
    for (auto _ : state) {
        GameLaunch launch(data.Path(), Library().Path(), nullptr);
        launch.scene.StartUp();
        benchmark::DoNotOptimize(launch.Model().Images().size());
    }
    state.SetItemsProcessed(state.iterations() * COLLECTIONS * PICTURES_PER_COLLECTION);
    Log::SetSink(previous);
}
BENCHMARK(BM_ModelStartUp500Pictures)->Unit(benchmark::kMillisecond);

// The same over 3,000 pictures (60 collections).
void BM_ModelStartUp3000Pictures(benchmark::State& state) {
    NullSink quiet;
    LogSink* previous = Log::SetSink(&quiet);
    TempFolder data;
    { GameLaunch(data.Path(), LargeLibrary().Path(), nullptr).backend.Step(); }
    for (auto _ : state) {
        GameLaunch launch(data.Path(), LargeLibrary().Path(), nullptr);
        launch.scene.StartUp();
        benchmark::DoNotOptimize(launch.Model().Images().size());
    }
    state.SetItemsProcessed(state.iterations() * LARGE_COLLECTIONS * PICTURES_PER_COLLECTION);
    Log::SetSink(previous);
}
BENCHMARK(BM_ModelStartUp3000Pictures)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same without the picture cell cache (a first start, or a deleted cache): every picture is
// decoded once to count its cells, and the cache is written.
void BM_ModelStartUp3000PicturesNoCache(benchmark::State& state) {
    NullSink quiet;
    LogSink* previous = Log::SetSink(&quiet);
    TempFolder data;
    { GameLaunch(data.Path(), LargeLibrary().Path(), nullptr).backend.Step(); }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(data / std::string(PictureCellCache::FILE_NAME));
        state.ResumeTiming();
        GameLaunch launch(data.Path(), LargeLibrary().Path(), nullptr);
        launch.scene.StartUp();
        benchmark::DoNotOptimize(launch.Model().Images().size());
    }
    state.SetItemsProcessed(state.iterations() * LARGE_COLLECTIONS * PICTURES_PER_COLLECTION);
    Log::SetSink(previous);
}
BENCHMARK(BM_ModelStartUp3000PicturesNoCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first frame after a collection change in the 3,000-picture library: 50 tiles, each
// picture read from its file and its thumbnail drawn (four collections in turn, so every change
// finds its thumbnails and pictures released).
void BM_CollectionChange3000Pictures(benchmark::State& state) {
    NullSink quiet;
    LogSink* previous = Log::SetSink(&quiet);
    TempFolder data;
    GameLaunch launch(data.Path(), LargeLibrary().Path(), nullptr);
    launch.backend.GetRenderer().CheckBatches(false);
    launch.backend.RunFor(4.0);  // past the launch animation
    MenuPanel& menu = *launch.game.menuPanel;
    int turn = 0;
    for (auto _ : state) {
        menu.SelectCollection(10 + turn);
        launch.backend.Step();
        turn = (turn + 1) % 4;
    }
    state.SetItemsProcessed(state.iterations() * PICTURES_PER_COLLECTION);
    Log::SetSink(previous);
}
BENCHMARK(BM_CollectionChange3000Pictures)->Unit(benchmark::kMillisecond);

}  // namespace
