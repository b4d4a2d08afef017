// The import dialog's preview: what a change of setting costs. The photo is scaled once per
// cell choice and reduced again on every change of colours or background, so these are the
// figures a change of setting waits for:
// - reducing a 128-cell picture of many colours (a noisy photo: thousands of distinct colours)
//   to 4 and 24 colours;
// - the same reduction spread over frames as the dialog runs it, one budgeted step a frame: the
//   "slowest_step_ms" counter is what one frame gives to it at worst;
// - scaling a phone photo (4000 x 3000 pixels) down to 128 cells;
// - a change of the crop on such a photo as the dialog runs it, the framed part scaled a band of
//   rows a frame: "slowest_step_ms" is the most one frame gives to it;
// - the whole import of such a 12-megapixel photo to a 128-stitch pattern of 24 threads (scale,
//   reduce among the threads, tidy), as the menu's import and the --import flag run it.
// The reductions choose among the real threads of the assets, as the game does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "studio/BackgroundRemover.h"
#include "studio/ColorReducer.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/RgbaImage.h"
#include "studio/ThreadCatalogue.h"

namespace {

// A photo-like picture: smooth gradients with a little noise, so nearly every pixel has a
// colour of its own.
RgbaImage NoisyPhoto(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = static_cast<int>((noise >> 24) % 17) - 8;
            uint8_t* p =
                image.rgba.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            auto channel = [&](int v) {
                return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            p[0] = channel(x * 255 / width + n);
            p[1] = channel(y * 255 / height + n);
            p[2] = channel((x + y) * 127 / (width + height) + 60 + n);
            p[3] = 255;
        }
    }
    return image;
}

const ThreadCatalogue& Threads() {
    static const ThreadCatalogue threads = [] {
        std::string error;
        return ThreadCatalogue::Load(
            std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    }();
    return threads;
}

void BM_ImportPreviewReduce(benchmark::State& state) {
    const Texture scaled = PictureScaler::Scale(NoisyPhoto(512, 512), 128);
    const int colours = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ColorReducer::Result result = ColorReducer::Reduce(scaled, colours, &Threads());
        benchmark::DoNotOptimize(result.palette.data());
    }
}
BENCHMARK(BM_ImportPreviewReduce)->Arg(4)->Arg(24)->Arg(100)->Unit(benchmark::kMillisecond);

// Range 0: cells on the long side; range 1: colours (the dialog's default largest, and the
// largest board's).
void BM_ImportPreviewReduceInSteps(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const Texture scaled = PictureScaler::Scale(NoisyPhoto(cells * 4, cells * 4), cells);
    const int colours = static_cast<int>(state.range(1));
    double slowest = 0;
    double steps = 0;
    for (auto _ : state) {
        ColorReducer::Job job(scaled, colours, &Threads());
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            steps += 1;
        }
        ColorReducer::Result result = job.TakeResult();
        benchmark::DoNotOptimize(result.palette.data());
    }
    state.counters["slowest_step_ms"] = slowest;
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImportPreviewReduceInSteps)
    ->Args({128, 24})
    ->Args({250, 100})
    ->Args({500, 24})
    ->Args({500, 100})
    ->Unit(benchmark::kMillisecond);

void BM_ImportPreviewScalePhoneShot(benchmark::State& state) {
    const RgbaImage photo = NoisyPhoto(4000, 3000);
    for (auto _ : state) {
        Texture scaled = PictureScaler::Scale(photo, 128);
        benchmark::DoNotOptimize(scaled.pixels.data());
    }
}
BENCHMARK(BM_ImportPreviewScalePhoneShot)->Unit(benchmark::kMillisecond);

// The largest frame a crop gives on a phone photo: the 3000 x 3000 square, or its circle.
void BM_ImportPreviewCropChangeInSteps(benchmark::State& state) {
    const RgbaImage photo = NoisyPhoto(4000, 3000);
    const PictureScaler::Region region{500, 0, 3000, 3000, state.range(0) != 0};
    double slowest = 0;
    double steps = 0;
    for (auto _ : state) {
        PictureScaler::Job job(photo, region, 128);
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            steps += 1;
        }
        Texture scaled = job.TakeResult();
        benchmark::DoNotOptimize(scaled.pixels.data());
    }
    state.counters["slowest_step_ms"] = slowest;
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImportPreviewCropChangeInSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportPhoneShotToPattern(benchmark::State& state) {
    const RgbaImage photo = NoisyPhoto(4000, 3000);
    PictureImporter::Settings settings;
    settings.cells = 128;
    settings.colours = 24;
    for (auto _ : state) {
        PictureImporter::Result result;
        std::string error;
        PictureImporter::Import(photo, settings, Threads(), result, error);
        benchmark::DoNotOptimize(result.picture.pixels.data());
    }
}
BENCHMARK(BM_ImportPhoneShotToPattern)->Unit(benchmark::kMillisecond);

// Background removal decides on the whole photo: a 12-megapixel shot of a disc on a pale wall,
// at once (0) and as the dialog steps it (1).
void BM_ImportPhoneShotBackground(benchmark::State& state) {
    RgbaImage photo = NoisyPhoto(4000, 3000);
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            uint8_t* p = photo.rgba.data() + (static_cast<size_t>(y) * 4000 + x) * 4;
            const int dx = x - 2000, dy = y - 1500;
            if (dx * dx + dy * dy > 1200 * 1200) {
                p[0] = static_cast<uint8_t>(230 + p[0] % 5);
                p[1] = 228;
                p[2] = 220;
            }
        }
    }
    double slowest = 0;
    double steps = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            RgbaImage subject = photo;
            benchmark::DoNotOptimize(BackgroundRemover::Remove(subject));
            continue;
        }
        // As the dialog runs it: the copy of the photo and the flood, a part a frame.
        BackgroundRemover::Job job(&photo);
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = job.Step();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            steps += 1;
        }
        benchmark::DoNotOptimize(job.TakeResult().rgba.data());
    }
    if (state.range(0) != 0) {
        state.counters["slowest_step_ms"] = slowest;
        state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    }
}
BENCHMARK(BM_ImportPhoneShotBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
