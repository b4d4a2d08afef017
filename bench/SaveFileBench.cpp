// Cost of the save files: one collection of 100 levels of 64 x 64 cells (414,544 bytes on disk),
// serialized and parsed in memory, and written and read through the file store the game saves
// with (temporary file, sync, rename; whole-file read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/SaveFileFormat.h"
#include "engine/services/FileStore.h"
#include "support/TempFolder.h"

namespace {

constexpr int LEVELS = 100;
constexpr int SIDE = 64;

// Half of each level stitched in a scattered pattern, as a collection in progress looks.
const SaveCollection& BigCollection() {
    static const SaveCollection collection = [] {
        SaveCollection c;
        c.IsLevelLocked.emplace(static_cast<size_t>(LEVELS), false);
        c.Levels.emplace();
        for (int k = 0; k < LEVELS; ++k) {
            LevelImage level;
            level.Width = SIDE;
            level.Height = SIDE;
            level.PixelsCount = SIDE * SIDE;
            level.Pixels.emplace(static_cast<size_t>(SIDE * SIDE), false);
            for (int i = 0; i < SIDE * SIDE; ++i) {
                (*level.Pixels)[static_cast<size_t>(i)] = (i * 37 + k) % 7 < 3;
            }
            level.Percentage = 0.5f;
            (*c.IsLevelLocked)[static_cast<size_t>(k)] = k >= 34;
            c.Levels->push_back(std::move(level));
        }
        return c;
    }();
    return collection;
}

// The collection's bytes: the file named by STITCH_SAVE_FILE when set (bench/savefile-vs-mono.sh
// passes the file Mono's serializer is timed on), else the collection above.
const std::vector<uint8_t>& CollectionBytes() {
    static const std::vector<uint8_t> bytes = [] {
        if (const char* path = std::getenv("STITCH_SAVE_FILE")) {
            std::ifstream in(path, std::ios::binary);
            return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
        return SaveFileFormat::WriteSaveCollection(BigCollection());
    }();
    return bytes;
}

// Reading and writing the collection against copying its bytes with memcpy, in the same run:
// the *_per_memcpy counters are how many copies each costs.
void BM_SaveFileCollectionAgainstMemcpy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t>& bytes = CollectionBytes();
    SaveFileFormat::ReadResult parsed = SaveFileFormat::Read(bytes);
    if (parsed.kind != SaveFileFormat::ReadResult::Kind::SaveCollection) {
        state.SkipWithError("the collection file did not read");
        return;
    }
    std::vector<uint8_t> copy(bytes.size());
    double copyNs = 0, readNs = 0, writeNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        SaveFileFormat::ReadResult result = SaveFileFormat::Read(bytes);
        benchmark::DoNotOptimize(result.collection.Levels->data());
        auto t2 = Clock::now();
        std::vector<uint8_t> written = SaveFileFormat::WriteSaveCollection(parsed.collection);
        benchmark::DoNotOptimize(written.data());
        auto t3 = Clock::now();
        copyNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        readNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        writeNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["memcpy_us"] = copyNs / n / 1000;
    state.counters["read_us"] = readNs / n / 1000;
    state.counters["write_us"] = writeNs / n / 1000;
    state.counters["read_per_memcpy"] = readNs / copyNs;
    state.counters["write_per_memcpy"] = writeNs / copyNs;
}
BENCHMARK(BM_SaveFileCollectionAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_SaveFileWriteCollection(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveCollection(BigCollection());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_SaveFileWriteCollection)->Unit(benchmark::kMicrosecond);

void BM_SaveFileReadCollection(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveCollection(BigCollection());
    for (auto _ : state) {
        SaveFileFormat::ReadResult result = SaveFileFormat::Read(bytes);
        if (result.kind != SaveFileFormat::ReadResult::Kind::SaveCollection) {
            state.SkipWithError("the collection file did not read back");
            break;
        }
        benchmark::DoNotOptimize(result.collection.Levels->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SaveFileReadCollection)->Unit(benchmark::kMicrosecond);

void BM_SaveFileWriteMainFile(benchmark::State& state) {
    const SaveData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaveFileFormat::WriteSaveData(data).data());
    }
}
BENCHMARK(BM_SaveFileWriteMainFile);

// As SaveData writes a collection: serialize, then replace the file atomically (with fsync, so
// the figure depends on the disk more than on the code).
void BM_SaveFileWriteCollectionToDisk(benchmark::State& state) {
    TempFolder folder;
    PosixFileStore files;
    const std::string path = folder / "save_collection_0.dat";
    std::string error;
    for (auto _ : state) {
        if (!files.WriteAtomic(path, SaveFileFormat::WriteSaveCollection(BigCollection()), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveFileWriteCollectionToDisk)->Unit(benchmark::kMillisecond);

// As SaveData reads a collection at start-up: the whole file, then parse.
void BM_SaveFileReadCollectionFromDisk(benchmark::State& state) {
    TempFolder folder;
    PosixFileStore files;
    const std::string path = folder / "save_collection_0.dat";
    std::string error;
    if (!files.WriteAtomic(path, SaveFileFormat::WriteSaveCollection(BigCollection()), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        std::optional<std::vector<uint8_t>> bytes = files.Read(path, 64u << 20);
        if (!bytes ||
            SaveFileFormat::Read(*bytes).kind == SaveFileFormat::ReadResult::Kind::Unreadable) {
            state.SkipWithError("the collection file did not read back");
            break;
        }
    }
}
BENCHMARK(BM_SaveFileReadCollectionFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
