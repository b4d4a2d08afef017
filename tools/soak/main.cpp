// soak: an hour of play in fast-forward. The whole game runs headless at 60 frames a second of
// simulated time; every simulated minute the player opens a picture (going round the
// collections, a cycle of C pictures), stitches through the board, completes every third picture,
// clears every third other one, goes back to the menu and changes a setting. At the end of each
// minute, always in the menu, the trial samples memory (resident and peak, heap in use) and the
// live scene objects, components, renderer textures and running sequences. The warm-up minutes
// (one cycle at least) set the ceiling of the counts, which none may pass after them, and the
// heap may not rise over the second half of the run beyond a small slack.
//
//   soak [--minutes M] [--warmup W] [--cycle C] [--assets DIR]   (default 60, 7 and 7)
// Exit status 0 when nothing grew, 1 when something did, 2 on bad usage.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/Log.h"
#include "game/GameScene.h"
#include "screens/SettingsPanel.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    int minute = 0;
    long rssKb = 0;
    long peakKb = 0;
    long heapKb = 0;  // 0 where the allocator cannot tell (sanitizer builds)
    size_t objects = 0;
    size_t components = 0;
    size_t textures = 0;
    size_t sequences = 0;
};

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + std::strlen(key));
        }
    }
    return 0;
}

// The game's own lines are not the trial's output, and keeping them would be a growth of its own.
class NoLog final : public LogSink {
public:
    NoLog() : _previous(Log::SetSink(this)) {}
    ~NoLog() override { Log::SetSink(_previous); }
    void Write(LogLevel, std::string_view) override {}

private:
    LogSink* _previous;
};

void CountTree(const SceneObject* object, size_t& objects, size_t& components) {
    ++objects;
    components += object->ComponentCount();
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        CountTree(object->Child(i), objects, components);
    }
}

Sample Measure(int minute, HeadlessBackend& backend, GameScene& game) {
    Sample s;
    s.minute = minute;
    s.rssKb = StatusKb("VmRSS:");
    s.peakKb = StatusKb("VmHWM:");
    s.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
    const SceneObject* top = &game.modelController->Object();
    while (top->Parent()) {
        top = top->Parent();
    }
    CountTree(top, s.objects, s.components);
    s.textures = backend.GetRenderer().LiveTextures();
    s.sequences = backend.GetScene().Sequences().RunningCount();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    int warmup = 7;
    int cycle = 7;
    std::string assets = SOAK_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--minutes" && !value.empty()) {
            minutes = std::atoi(value.c_str());
            ++i;
        } else if (arg == "--warmup" && !value.empty()) {
            warmup = std::atoi(value.c_str());
            ++i;
        } else if (arg == "--cycle" && !value.empty()) {
            cycle = std::atoi(value.c_str());
            ++i;
        } else if (arg == "--assets" && !value.empty()) {
            assets = value;
            ++i;
        } else {
            std::cerr << "usage: soak [--minutes M] [--warmup W] [--cycle C] [--assets DIR]\n";
            return 2;
        }
    }
    if (minutes <= warmup || warmup < 1 || cycle < 1) {
        std::cerr << "soak: needs more minutes than warm-up minutes, one of warm-up at least and "
                     "a cycle of one picture at least\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string data = pattern;
    const auto started = std::chrono::steady_clock::now();
    std::vector<Sample> samples;
    int opened = 0, completed = 0, cleared = 0;
    {
        NoLog quiet;
        Scene scene;
        HeadlessBackend backend(scene, data, assets);
        GameScene game(scene);
        constexpr float FRAME = 1.0f / 60;
        backend.Step(FRAME);
        backend.RunFor(3, FRAME);
        ModelController& model = *game.modelController;
        const int collections = static_cast<int>(model.Images().size());
        if (collections == 0) {
            std::cerr << "soak: no collections under " << assets << "\n";
            return 2;
        }
        std::mt19937 rng(11);
        for (int minute = 1; minute <= minutes; ++minute) {
            const double minuteEnd = scene.Time().realtimeSinceStartup + 60;
            const int turn = (minute - 1) % cycle;
            const int collection = turn % collections;
            const int levels = static_cast<int>(model.Images()[static_cast<size_t>(collection)].size());
            if (levels > 0) {
                game.OpenLevel(collection, turn % levels);
                ++opened;
                backend.RunFor(2, FRAME);  // the cross-fade to the game screen
                PixelsController& board = *game.pixelsController;
                const int cells = static_cast<int>(board.PixelCount());
                // Stitch through the board: taps at random cells with whatever colour is
                // selected (wrong ones warn), then the cells themselves, over forty seconds.
                const bool complete = minute % 3 == 0;
                const int stitches = complete ? cells : std::min(cells, 40);
                for (int k = 0; k < stitches && scene.Time().realtimeSinceStartup < minuteEnd - 15;
                     ++k) {
                    const int w = model.ImageWidth(), h = model.ImageHeight();
                    board.DrawPixel({static_cast<float>(static_cast<int>(rng() % static_cast<unsigned>(w))) - (w - 1) * 0.5f,
                                     static_cast<float>(static_cast<int>(rng() % static_cast<unsigned>(h))) - (h - 1) * 0.5f, 0});
                    board.SetPixel(complete ? k : static_cast<int>(rng() % static_cast<unsigned>(cells)));
                    backend.Step(FRAME);
                }
                if (complete) {
                    ++completed;
                    backend.RunFor(4, FRAME);  // zoom out, confetti
                } else if (minute % 3 == 1) {
                    EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
                    ++cleared;
                    backend.RunFor(1, FRAME);
                }
                EventManager::TriggerEvent(Events::CLICK_MENU);
                backend.RunFor(2, FRAME);
            }
            model.Data().IsSoundOn = !model.Data().IsSoundOn;
            model.WasChangeSettings = true;
            EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
            // The rest of the minute idles in the menu.
            while (scene.Time().realtimeSinceStartup + 1e-9 < minuteEnd) {
                backend.Step(FRAME);
            }
            // The test backend keeps a record of every sound played, for tests to read; that
            // record is the backend's, not the game's.
            backend.GetAudio().ClearPlays();
            samples.push_back(Measure(minute, backend, game));
        }
    }
    fs::remove_all(data);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("minute    rss KB   peak KB   heap KB  objects  components  textures  sequences\n");
    for (const Sample& s : samples) {
        std::printf("%6d %9ld %9ld %9ld %8zu %11zu %9zu %10zu\n", s.minute, s.rssKb, s.peakKb,
                    s.heapKb, s.objects, s.components, s.textures, s.sequences);
    }
    // Growth: any count above its warm-up maximum (the game only comes back to states it has
    // been in), or a heap that still rises over the second half of the run. Buffers that reach
    // their largest size late (the biggest confetti burst so far) make one-off steps; a leak
    // keeps rising.
    Sample top;
    for (int i = 0; i < warmup; ++i) {
        const Sample& s = samples[static_cast<size_t>(i)];
        top.objects = std::max(top.objects, s.objects);
        top.components = std::max(top.components, s.components);
        top.textures = std::max(top.textures, s.textures);
        top.sequences = std::max(top.sequences, s.sequences);
    }
    int grew = 0;
    auto report = [&](int minute, const char* what, long value, long limit) {
        if (value > limit) {
            std::printf("soak: minute %d: %s %ld above %ld\n", minute, what, value, limit);
            ++grew;
        }
    };
    for (size_t i = static_cast<size_t>(warmup); i < samples.size(); ++i) {
        const Sample& s = samples[i];
        report(s.minute, "scene objects", static_cast<long>(s.objects), static_cast<long>(top.objects));
        report(s.minute, "components", static_cast<long>(s.components), static_cast<long>(top.components));
        report(s.minute, "textures", static_cast<long>(s.textures), static_cast<long>(top.textures));
        report(s.minute, "sequences", static_cast<long>(s.sequences), static_cast<long>(top.sequences));
    }
    const Sample& middle = samples[samples.size() / 2];
    const Sample& last = samples.back();
    if (middle.heapKb > 0) {
        report(last.minute, "heap KB", last.heapKb, middle.heapKb + 256 + middle.heapKb / 100);
        std::printf("soak: heap %ld KB at minute %d, %ld KB at minute %d, %ld KB at the end\n",
                    samples[static_cast<size_t>(warmup - 1)].heapKb, warmup, middle.heapKb,
                    middle.minute, last.heapKb);
    }
    std::printf("soak: %d simulated minutes (%d pictures opened, %d completed, %d cleared) in %.1f s; "
                "%s\n",
                minutes, opened, completed, cleared, seconds,
                grew == 0 ? "nothing grew after the warm-up" : "something GREW");
    return grew == 0 ? 0 : 1;
}
