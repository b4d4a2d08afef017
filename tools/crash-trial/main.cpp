// crash-trial: kills the game with SIGKILL in the middle of a session that stitches, changes
// pictures and collections, unlocks pictures and changes settings while it saves, then checks
// what a player would find on the next start:
//   - every save file reads, and the files together hold the state of the game just before or
//     just after one of its writes (never a mix, never a torn file), also after a modelled power
//     cut that loses every byte not yet synced;
//   - the next start is clean (no warning or error about the saves) and leaves no NAME.tmp.
// Half of the runs are killed at a random moment by the trial, half kill themselves at a chosen
// step of a write (creating the temporary file, a piece of the bytes, the sync, the rename), so
// the narrow windows are hit too. The session itself is the same in every run (fixed frame
// times, no wall clock), which is what lets the trial know every state the files may hold.
//
//   crash-trial [--runs N] [--seed S] [--assets DIR] [--work DIR] [--broken no-rename|no-fsync]
//               [--keep] [--verbose] [--expect-failure]
// Exit status 0 when every run passed, 1 when one failed, 2 on bad usage; with
// --expect-failure (checking the trial against a broken save) 0 when some run failed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TrialFileStore.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/SaveFileFormat.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "game/GameScene.h"
#include "screens/SettingsPanel.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    int runs = 1000;
    uint64_t seed = 1;
    std::string assets = CRASH_TRIAL_ASSETS_DIR;
    std::string work;
    SaveMode mode = SaveMode::Atomic;
    bool keep = false;
    bool verbose = false;
    bool expectFailure = false;  // for checking the trial itself against a broken save
};

// One launch of the game on the headless backend, exactly as the game builds its scene.
struct Launch {
    Scene scene;
    HeadlessBackend backend;
    GameScene game;

    Launch(const std::string& data, const std::string& assets, FileStore* files)
        : backend(scene, data, assets, files), game(scene) {
        backend.Step();  // start-up: the catalogue loads and repairs the saves
    }
    SaveData& Data() { return game.modelController->Data(); }
};

// The player's session. Deterministic: the same calls and frame times in every run.
void PlaySession(const std::string& data, const std::string& assets, FileStore* files) {
    Launch g(data, assets, files);
    const int collections = static_cast<int>(g.game.modelController->Images().size());
    if (collections == 0) {
        return;
    }
    std::mt19937 rng(7);
    for (int round = 0; round < 6; ++round) {
        // Another collection, as the drawer chooses it.
        g.Data().CollectionIndex = round % std::min(collections, 3);
        g.Data().SaveCurrentCollection();
        const int levels =
            static_cast<int>(g.game.modelController->Images()[static_cast<size_t>(g.Data().CollectionIndex)].size());
        if (levels == 0) {
            continue;
        }
        // Open a picture and stitch some of it, with the autosave running under the stitches.
        g.game.modelController->LoadLevelImage(round % levels);
        EventManager::TriggerEvent(Events::LEVEL_SELECTED);
        LevelImage* level = g.game.modelController->GetCurrentLevel();
        const int cells = level ? level->PixelsCount : 0;
        int stitched = 0;
        for (int k = 0; k < 12 && cells > 0; ++k) {
            int cell = static_cast<int>(rng() % static_cast<unsigned>(cells));
            if (!level->GetPixel(cell)) {
                ++stitched;
            }
            g.Data().SetPixelInCurrentLevel(cell, true, static_cast<float>(stitched) / cells);
            g.backend.Steps(3, 1.0f / 60);
        }
        g.backend.RunFor(ModelController::AUTO_SAVE_SECONDS + 1, 0.25f);
        // Complete the picture on the second round.
        if (round == 1 && level) {
            for (int cell = 0; cell < cells; ++cell) {
                g.Data().SetPixelInCurrentLevel(cell, true, static_cast<float>(cell + 1) / cells);
            }
            EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
            g.backend.Steps(10, 0.1f);
        }
        EventManager::TriggerEvent(Events::CLICK_MENU);
        g.backend.Steps(10, 0.1f);
        // Unlock a picture, as a rewarded advertisement does.
        for (int i = 0; i < levels; ++i) {
            if (g.Data().IsImageLocked(i)) {
                g.Data().SetImageUnlocked(i);
                break;
            }
        }
        // Change a setting and leave the settings screen.
        g.Data().IsSoundOn = !g.Data().IsSoundOn;
        if (g.game.settingsPanel) {
            g.game.settingsPanel->WasChangeSettings = true;
        }
        EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
        g.backend.Steps(5, 0.1f);
    }
    g.Data().SaveAll();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the game writes, in the order of its writes in the reference session.
struct Reference {
    std::vector<TrialFileStore::Write> writes;
    std::vector<std::string> names;  // file names, each once
    int64_t steps = 0;
    double seconds = 0;
    std::set<std::string> quietLines;  // warnings and errors of a clean start, not the saves'
};

struct RunResult {
    bool ok = true;
    bool killedInWrite = false;
    bool finished = false;
    int filesChecked = 0;
    std::vector<std::string> problems;
};

// The files after a power cut at the moment of the kill: a file renamed (or rewritten) since
// its bytes were last synced may come back empty.
void ModelPowerCut(const fs::path& data, const fs::path& journal) {
    std::ifstream in(journal);
    std::string line;
    std::map<std::string, bool> synced;
    std::set<std::string> lost;
    while (std::getline(in, line)) {
        if (line.size() < 3) {
            continue;
        }
        const std::string path = line.substr(2);
        if (line[0] == 'S') {
            synced[path] = true;
        } else if (line[0] == 'R') {
            if (synced[path]) {
                lost.erase(path);
            } else {
                lost.insert(path);
            }
            synced[path] = false;
        }
    }
    for (const std::string& path : lost) {
        std::error_code ec;
        if (fs::exists(path, ec)) {
            fs::resize_file(path, 0, ec);
        }
    }
    (void)data;
}

// Do the files hold the game's state just after one of its writes (or before the first)?
void CheckFiles(const fs::path& data, const Reference& ref, RunResult& result) {
    const size_t n = ref.writes.size();
    // For each prefix of writes (k = how many completed), does every file match?
    std::vector<bool> possible(n + 1, true);
    for (const std::string& name : ref.names) {
        const fs::path path = data / name;
        std::optional<std::vector<uint8_t>> bytes;
        std::error_code ec;
        if (fs::exists(path, ec)) {
            bytes = ReadBytes(path);
            ++result.filesChecked;
            SaveFileFormat::ReadResult read = SaveFileFormat::Read(*bytes);
            if (read.kind == SaveFileFormat::ReadResult::Kind::Unreadable) {
                result.problems.push_back(name + " does not read (" + read.error + ", " +
                                          std::to_string(bytes->size()) + " bytes)");
            }
        }
        const std::vector<uint8_t>* latest = nullptr;  // the file's bytes after k writes
        for (size_t k = 0; k <= n; ++k) {
            if (k > 0 && fs::path(ref.writes[k - 1].path).filename() == name) {
                latest = &ref.writes[k - 1].bytes;
            }
            const bool match = bytes ? (latest && *latest == *bytes) : latest == nullptr;
            possible[k] = possible[k] && match;
        }
    }
    bool any = false;
    for (bool p : possible) {
        any = any || p;
    }
    if (!any) {
        result.problems.push_back("the files hold no state the game was ever in (a mix of saves)");
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".corrupt")) {
            result.problems.push_back("a save was set aside as " + name);
        }
    }
}

// The next start on the files the kill left: quiet about the saves, no temporary file left.
void CheckNextStart(const fs::path& data, const Options& options, const Reference& ref,
                    RunResult& result) {
    LogCapture log;
    {
        PosixFileStore files;
        Launch g(data.string(), options.assets, &files);
    }
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.level != LogLevel::Info && !ref.quietLines.count(line.text)) {
            result.problems.push_back("next start says: " + line.text);
        }
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) {
            result.problems.push_back("next start left " + name + " behind");
        }
    }
}

// Runs the session in a child process on `data`; killed at `killAtStep` by itself, or by this
// process after `delay`, or not at all. True when the child ended on its own.
bool RunChild(const fs::path& data, const Options& options, int64_t killAtStep,
              std::optional<std::chrono::microseconds> delay, bool slow) {
    fs::create_directories(data);
    const fs::path journal = data.parent_path() / (data.filename().string() + ".journal");
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        TrialFileStore files;
        files.mode = options.mode;
        files.killAtStep = killAtStep;
        files.pieceDelayUs = slow ? 50 : 0;
        files.journalFd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        LogCapture quiet;  // the session's own log lines are not the trial's output
        PlaySession(data.string(), options.assets, &files);
        ::_exit(0);
    }
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (delay) {
        ::usleep(static_cast<useconds_t>(delay->count()));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Reference MakeReference(const fs::path& work, const Options& options) {
    Reference ref;
    const fs::path data = work / "reference";
    fs::remove_all(data);
    fs::create_directories(data);
    {
        TrialFileStore files;
        files.mode = options.mode;
        LogCapture quiet;
        PlaySession(data.string(), options.assets, &files);
        ref.writes = files.written;
        ref.steps = files.steps;
    }
    std::set<std::string> names;
    for (const auto& w : ref.writes) {
        std::string name = fs::path(w.path).filename().string();
        // The save files; the picture cell cache beside them is rebuilt whenever it is lost.
        if (name.ends_with(".dat") && names.insert(name).second) {
            ref.names.push_back(name);
        }
    }
    // A clean start on the finished session's files: its warnings (a missing font, say) are
    // the game's, not the trial's business.
    {
        LogCapture log;
        PosixFileStore files;
        Launch g(data.string(), options.assets, &files);
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.level != LogLevel::Info) {
                ref.quietLines.insert(line.text);
            }
        }
    }
    // How long a whole session takes in a child, with the slow disk of the timed runs.
    const fs::path timed = work / "timed";
    fs::remove_all(timed);
    auto start = std::chrono::steady_clock::now();
    RunChild(timed, options, -1, std::nullopt, true);
    ref.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(timed);
    fs::remove(work / "timed.journal");
    return ref;
}

int Usage() {
    std::cerr << "usage: crash-trial [--runs N] [--seed S] [--assets DIR] [--work DIR]\n"
                 "                   [--broken no-rename|no-fsync] [--keep] [--verbose] [--expect-failure]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--runs") {
            options.runs = std::atoi(value().c_str());
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value().c_str(), nullptr, 10);
        } else if (arg == "--assets") {
            options.assets = value();
        } else if (arg == "--work") {
            options.work = value();
        } else if (arg == "--broken") {
            std::string how = value();
            if (how == "no-rename") {
                options.mode = SaveMode::NoRename;
            } else if (how == "no-fsync") {
                options.mode = SaveMode::NoFsync;
            } else {
                return Usage();
            }
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--expect-failure") {
            options.expectFailure = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            return Usage();
        }
    }
    if (options.runs <= 0) {
        return Usage();
    }
    bool ownWork = options.work.empty();
    if (ownWork) {
        // Memory-backed when it can be: syncs cost nothing there, and the trial models the power
        // cut itself.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                               : fs::temp_directory_path();
        std::string pattern = (base / "crash-trial-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 2;
        }
        options.work = pattern;
    }
    const fs::path work = options.work;
    fs::create_directories(work);

    const Reference ref = MakeReference(work, options);
    std::cout << "crash-trial: session of " << ref.writes.size() << " writes to "
              << ref.names.size() << " files, " << ref.steps << " write steps, "
              << ref.seconds << " s per run; seed " << options.seed << "\n";
    if (ref.writes.empty()) {
        std::cerr << "crash-trial: the session wrote nothing (no collections under "
                  << options.assets << "?)\n";
        return 2;
    }

    std::mt19937_64 rng(options.seed);
    int failed = 0, finished = 0, killedAtStep = 0, killedTimed = 0, files = 0;
    for (int run = 0; run < options.runs; ++run) {
        const fs::path data = work / ("run-" + std::to_string(run));
        const fs::path journal = work / ("run-" + std::to_string(run) + ".journal");
        fs::remove_all(data);
        fs::remove(journal);
        RunResult result;
        std::string how;
        if (run % 2 == 0) {
            int64_t step = 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(ref.steps));
            result.finished = RunChild(data, options, step, std::nullopt, false);
            how = "killed at write step " + std::to_string(step);
            ++killedAtStep;
        } else {
            auto us = std::chrono::microseconds(
                static_cast<int64_t>(static_cast<double>(rng() % 1000000) / 1e6 * ref.seconds * 1e6));
            result.finished = RunChild(data, options, -1, us, true);
            how = "killed after " + std::to_string(us.count()) + " us";
            ++killedTimed;
        }
        finished += result.finished ? 1 : 0;
        ModelPowerCut(data, journal);
        CheckFiles(data, ref, result);
        CheckNextStart(data, options, ref, result);
        files += result.filesChecked;
        if (!result.problems.empty()) {
            ++failed;
            std::cout << "run " << run << " (" << how << ") FAILED:\n";
            for (const std::string& p : result.problems) {
                std::cout << "  " << p << "\n";
            }
        } else if (options.verbose) {
            std::cout << "run " << run << " (" << how << "): " << result.filesChecked
                      << " files good\n";
        }
        if (!options.keep) {
            fs::remove_all(data);
            fs::remove(journal);
        }
    }
    std::cout << "crash-trial: " << options.runs << " runs (" << killedAtStep
              << " killed at a write step, " << killedTimed << " killed at a random moment, "
              << finished << " ended before the kill), " << files << " files checked, "
              << failed << " runs failed\n";
    if (ownWork && !options.keep) {
        fs::remove_all(work);
    }
    if (options.expectFailure) {
        std::cout << "crash-trial: " << (failed > 0 ? "caught the broken save, as expected"
                                                    : "did NOT catch the broken save")
                  << "\n";
        return failed > 0 ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
