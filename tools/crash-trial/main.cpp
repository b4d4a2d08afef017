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
#include "aids/AidsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/PictureCellCache.h"
#include "core/PictureRecordNames.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "game/GameScene.h"
#include "game/PictureExport.h"
#include "screens/SettingsPanel.h"
#include "studio/MyPicturesCollection.h"
#include "studio/MyPicturesImporter.h"

namespace {

namespace fs = std::filesystem;

enum class Session { Stitches, MyPictures };

struct Options {
    Session session = Session::Stitches;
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
        if (g.game.modelController) {
            g.game.modelController->WasChangeSettings = true;
        }
        EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
        g.backend.Steps(5, 0.1f);
    }
    g.Data().SaveAll();
}

// A picture as the importer makes it: `colours` colours in bands, a clear corner.
Texture MakePicture(int w, int h, int colours, const std::string& name) {
    Texture t;
    t.name = name;
    t.width = w;
    t.height = h;
    t.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float band = static_cast<float>((x + y) % colours) / static_cast<float>(colours);
            const bool clear = x < 2 && y < 2;
            t.pixels[static_cast<size_t>(y * w + x)] =
                Color{band, 0.5f, 1.0f - band, clear ? 0.0f : 1.0f};
        }
    }
    return t;
}

// Opens level `level` of My pictures, stitches `count` cells with the autosave running under
// them, and goes back to the menu.
void StitchMine(Launch& g, int level, int count, std::mt19937& rng) {
    g.Data().CollectionIndex = g.game.modelController->MyPicturesIndex();
    g.game.modelController->LoadLevelImage(level);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
    LevelImage* record = g.game.modelController->GetCurrentLevel();
    const int cells = record ? record->PixelsCount : 0;
    for (int k = 0; k < count && cells > 0; ++k) {
        const int cell = static_cast<int>(rng() % static_cast<unsigned>(cells));
        g.Data().SetPixelInCurrentLevel(cell, true, static_cast<float>(k + 1) / cells);
        g.backend.Steps(2, 1.0f / 60);
    }
    g.backend.RunFor(ModelController::AUTO_SAVE_SECONDS + 1, 0.5f);
    EventManager::TriggerEvent(Events::CLICK_MENU);
    g.backend.Steps(3, 0.1f);
}

// The player's own pictures: two imports through the dialog with stitches between them, an
// aids setting, an export, a quit, an import from the command line, a second start that
// stitches the new picture and quits. Deterministic, like the other session.
void PlayMyPicturesSession(const std::string& data, const std::string& assets, FileStore* files) {
    std::mt19937 rng(11);
    std::string error;
    {
        Launch g(data, assets, files);
        MyPicturesImporter* importer = g.game.myPicturesImporter;
        if (!importer || !importer->Save("photo-a.jpg", MakePicture(14, 11, 4, "a"), error)) {
            return;
        }
        StitchMine(g, 0, 10, rng);
        if (g.game.aidsController) {
            g.game.aidsController->SetHighlight(!g.game.aidsController->Highlight());
        }
        const int mine = g.game.modelController->MyPicturesIndex();
        if (const LevelImage* record =
                g.Data().Collections[static_cast<size_t>(mine)].Levels->at(0)
                    ? &*g.Data().Collections[static_cast<size_t>(mine)].Levels->at(0)
                    : nullptr) {
            PictureExport::Write(PictureExport::Kind::Picture, MakePicture(14, 11, 4, "a"),
                                 record->Pixels ? *record->Pixels : std::vector<bool>{},
                                 "my-pictures", data, assets, *files);
        }
        importer->Save("photo-b.png", MakePicture(9, 12, 3, "b"), error);
        StitchMine(g, 1, 8, rng);
        StitchMine(g, 0, 6, rng);
        g.Data().SaveAllChanged();  // what quitting does
    }
    // The command line's import, between two games.
    const Texture c = MakePicture(10, 10, 5, "c");
    std::string saved;
    if (MyPicturesCollection::WritePicture(data, *files, c, saved, error)) {
        const int mine = static_cast<int>(GameScene::FindCollections(assets).size());
        MyPicturesCollection::AppendToSaveFile(data, *files, mine, c, saved, error);
    }
    {
        Launch g(data, assets, files);
        StitchMine(g, 2, 9, rng);
        StitchMine(g, 1, 4, rng);
        g.Data().SaveAllChanged();
    }
}

void PlayChosenSession(const Options& options, const std::string& data, FileStore* files) {
    if (options.session == Session::MyPictures) {
        PlayMyPicturesSession(data, options.assets, files);
    } else {
        PlaySession(data, options.assets, files);
    }
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file the game writes, in the order of its writes in the reference session.
struct Reference {
    std::vector<TrialFileStore::Write> writes;  // paths relative to the data folder
    std::vector<std::string> names;             // those paths, each once (the cell cache left out)
    int myPictures = -1;  // the index of My pictures (after the built-in ones)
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
            if (name.ends_with(".dat") &&
                read.kind == SaveFileFormat::ReadResult::Kind::Unreadable) {
                result.problems.push_back(name + " does not read (" + read.error + ", " +
                                          std::to_string(bytes->size()) + " bytes)");
            }
        }
        const std::vector<uint8_t>* latest = nullptr;  // the file's bytes after k writes
        for (size_t k = 0; k <= n; ++k) {
            if (k > 0 && ref.writes[k - 1].path == name) {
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

using Stitches = std::set<int>;
using PictureStitches = std::map<std::string, Stitches>;  // by picture file name

Stitches StitchesOf(const std::optional<LevelImage>& record) {
    Stitches stitched;
    for (int c = 0; record && record->Pixels && c < record->PixelsCount &&
                    static_cast<size_t>(c) < record->Pixels->size();
         ++c) {
        if ((*record->Pixels)[static_cast<size_t>(c)]) {
            stitched.insert(c);
        }
    }
    return stitched;
}

// What My pictures held after the first `k` writes of the reference session: each picture
// file then present with the stitches of its record (none without one).
PictureStitches ExpectedMine(const Reference& ref, size_t k, const fs::path& scratch) {
    std::map<std::string, const std::vector<uint8_t>*> latest;
    for (size_t i = 0; i < k && i < ref.writes.size(); ++i) {
        latest[ref.writes[i].path] = &ref.writes[i].bytes;
    }
    PictureStitches expected;
    const std::string folder = std::string(MyPicturesCollection::FOLDER) + "/";
    for (const auto& [path, bytes] : latest) {
        if (path.rfind(folder, 0) == 0 && path.ends_with(".png")) {
            expected[path.substr(folder.size())] = {};
        }
    }
    const std::string save = "save_collection_" + std::to_string(ref.myPictures) + ".dat";
    const auto saved = latest.find(save);
    if (saved == latest.end()) {
        return expected;
    }
    SaveFileFormat::ReadResult read = SaveFileFormat::Read(*saved->second);
    if (read.kind != SaveFileFormat::ReadResult::Kind::SaveCollection || !read.collection.Levels) {
        return expected;
    }
    // The names are read by the game's reader, from a copy of the files as they then stood.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string names = fs::path(PictureRecordNames::FilePath(save)).filename().string();
    if (const auto it = latest.find(names); it != latest.end()) {
        std::ofstream(scratch / names, std::ios::binary)
            .write(reinterpret_cast<const char*>(it->second->data()),
                   static_cast<std::streamsize>(it->second->size()));
    }
    PosixFileStore store;
    std::string error;
    const std::optional<std::vector<std::string>> order = PictureRecordNames::Read(
        store, (scratch / save).string(), PictureRecordNames::Fingerprint(*saved->second), error);
    if (!order) {
        return expected;
    }
    for (size_t r = 0; r < order->size() && r < read.collection.Levels->size(); ++r) {
        if (expected.count((*order)[r])) {
            expected[(*order)[r]] = StitchesOf((*read.collection.Levels)[r]);
        }
    }
    return expected;
}

// How many writes completed before the kill: each completed write renamed its file.
size_t CompletedWrites(const fs::path& journal) {
    std::ifstream in(journal);
    std::string line;
    size_t renames = 0;
    while (std::getline(in, line)) {
        renames += line.rfind("R ", 0) == 0 ? 1 : 0;
    }
    return renames;
}

// The next start on the files the kill left: quiet about the saves, no temporary file left.
void CheckNextStart(const fs::path& data, const Options& options, const Reference& ref,
                    const fs::path& journal, RunResult& result) {
    LogCapture log;
    PictureStitches found;
    {
        PosixFileStore files;
        Launch g(data.string(), options.assets, &files);
        const int mine = g.game.modelController->MyPicturesIndex();
        if (mine >= 0 && static_cast<size_t>(mine) < g.Data().Collections.size()) {
            const auto& pictures = g.game.modelController->Images()[static_cast<size_t>(mine)];
            const SaveCollection& saved = g.Data().Collections[static_cast<size_t>(mine)];
            for (size_t i = 0; i < pictures.size(); ++i) {
                const std::string name = fs::path(pictures[i].path).filename().string();
                found[name] = saved.Levels && i < saved.Levels->size()
                                  ? StitchesOf((*saved.Levels)[i])
                                  : Stitches{};
                if (saved.IsLevelLocked && i < saved.IsLevelLocked->size() &&
                    (*saved.IsLevelLocked)[i]) {
                    result.problems.push_back("next start locks " + name);
                }
            }
        }
    }
    if (options.session == Session::MyPictures) {
        // The kill may come between a rename and its journal line: one write more, then.
        const size_t done = CompletedWrites(journal);
        const fs::path scratch = data.parent_path() / (data.filename().string() + ".expected");
        bool matched = false;
        for (size_t k = done; k <= done + 1 && k <= ref.writes.size() && !matched; ++k) {
            matched = ExpectedMine(ref, k, scratch) == found;
        }
        fs::remove_all(scratch);
        if (!matched) {
            std::string seen;
            for (const auto& [name, stitched] : found) {
                seen += " " + name + ":" + std::to_string(stitched.size());
            }
            result.problems.push_back(
                "next start finds My pictures' stitches as after no write "
                "it completed (" +
                std::to_string(done) + " writes done; found" + seen + ")");
        }
    }
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.level != LogLevel::Info && !ref.quietLines.count(line.text)) {
            result.problems.push_back("next start says: " + line.text);
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) {
            result.problems.push_back("next start left " +
                                      fs::relative(entry.path(), data).string() + " behind");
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
        PlayChosenSession(options, data.string(), &files);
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
        PlayChosenSession(options, data.string(), &files);
        ref.writes = files.written;
        ref.steps = files.steps;
    }
    ref.myPictures = static_cast<int>(GameScene::FindCollections(options.assets).size());
    std::set<std::string> names;
    const std::string prefix = data.string() + "/";
    for (auto& w : ref.writes) {
        if (w.path.rfind(prefix, 0) == 0) {
            w.path = w.path.substr(prefix.size());
        }
        // Every file written; the picture cell cache is rebuilt whenever it is lost.
        if (w.path != PictureCellCache::FILE_NAME && names.insert(w.path).second) {
            ref.names.push_back(w.path);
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
    std::cerr
        << "usage: crash-trial [--runs N] [--seed S] [--assets DIR] [--work DIR]\n"
           "                   [--broken no-rename|no-fsync] [--session stitches|my-pictures]\n"
           "                   [--keep] [--verbose] [--expect-failure]\n";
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
        } else if (arg == "--session") {
            std::string which = value();
            if (which == "my-pictures") {
                options.session = Session::MyPictures;
            } else if (which != "stitches") {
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
        CheckNextStart(data, options, ref, journal, result);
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
