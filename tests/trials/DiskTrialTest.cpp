// Disk trials: the data folder turns read-only or full in the middle of a game, vanishes, cannot
// be made, or is a file. The game plays on, each failing file logs one error however many
// autosaves fail, the files already saved stay whole, and saving resumes by itself once the disk
// is back, with nothing of what was played in between lost.
//
// The read-only and full disks are real: a small tmpfs the trial mounts (and remounts read-only)
// when it may; without that permission a read-only folder falls back to its mode bits (not for
// root, who writes anyway) and the full disk is skipped with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "core/PictureCellCache.h"
#include "core/SaveFileFormat.h"
#include "engine/headless/LogCapture.h"
#include "screens/SettingsPanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

class DiskTrial : public ::testing::Test {
public:
    TempFolder assets;
    TempFolder root;
    PosixFileStore files;
    LogCapture log;
    std::unique_ptr<GameLaunch> game;
    std::string data;
    bool mounted = false;

    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 16));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/2.png", 4, 4, 12));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/02-second/1.png", 5, 5, 20));
        data = root / "data";
    }
    void TearDown() override {
        game.reset();
        if (mounted) {
            Shell("umount -l '" + data + "'");
        }
        std::error_code ec;
        fs::permissions(data, fs::perms::owner_all, ec);
    }

    // A small memory disk as the data folder, when this process may mount one.
    bool MountSmallDisk() {
        fs::create_directories(data);
        mounted = Shell("mount -t tmpfs -o size=256k stitch-trial '" + data + "'");
        return mounted;
    }

    GameLaunch& Launch() {
        game.reset();
        game = std::make_unique<GameLaunch>(data, assets.Path(), &files);
        game->backend.Step();
        return *game;
    }

    // The player stitches `cells` of level 0 of the current collection, the autosave runs
    // three times, the player goes back to the menu, changes a setting and unlocks a picture:
    // every way the game saves.
    void Play(std::initializer_list<int> cells) {
        GameLaunch& g = *game;
        g.OpenLevel(0);
        for (int cell : cells) {
            g.Stitch(cell, (cell + 1) / 16.0f);
        }
        g.backend.RunFor(3 * ModelController::AUTO_SAVE_SECONDS + 1, 0.25f);
        g.Raise(Events::CLICK_MENU);
        g.backend.Steps(10, 0.1f);
        g.Data().IsSoundOn = !g.Data().IsSoundOn;
        g.game.modelController->WasChangeSettings = true;
        g.Raise(Events::CLICK_BACK_SETTINGS);
        g.Data().SetImageUnlocked(1);
        g.backend.Steps(10, 0.1f);
    }

    std::map<std::string, std::vector<uint8_t>> Files() {
        std::map<std::string, std::vector<uint8_t>> all;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(data, ec)) {
            if (entry.path().filename() == PictureCellCache::FILE_NAME) {
                continue;  // not a save file: rebuilt whenever it is lost
            }
            all[entry.path().filename().string()] = ReadBytes(entry.path().string());
        }
        return all;
    }

    // Each error names what failed; none may repeat, however often the game tried.
    void ExpectOneErrorPerFailingFile(int failingFiles) {
        std::set<std::string> seen;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                EXPECT_TRUE(seen.insert(line.text).second) << "repeated: " << line.text;
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Error), failingFiles);
    }

    // Cells of level 0 of collection 0 as the next start reads them.
    void ExpectStitchedAfterRestart(std::initializer_list<int> cells) {
        log.Clear();
        GameLaunch& again = Launch();
        EXPECT_EQ(log.Count(LogLevel::Info, "Save successfully loaded!"), 1);
        const auto& pixels = *(*again.Data().Collections[0].Levels)[0]->Pixels;
        for (int cell : cells) {
            EXPECT_TRUE(pixels[static_cast<size_t>(cell)]) << "cell " << cell << " was lost";
        }
        EXPECT_FALSE(again.Data().IsImageLocked(1)) << "the unlock was lost";
    }
};

// A disk that fails in the middle of a game, then comes back.
struct MidGameFault {
    const char* name;
    std::function<bool(DiskTrial&, std::string& skip)> prepare;  // before the first launch
    std::function<bool(DiskTrial&)> fail;
    std::function<bool(DiskTrial&)> mend;
};

std::string g_filler;

const MidGameFault MID_GAME_FAULTS[] = {
    {"read-only",
     [](DiskTrial& t, std::string& skip) {
         if (t.MountSmallDisk()) {
             return true;
         }
         if (::geteuid() == 0) {
             skip = "cannot mount a disk to make read-only, and mode bits do not stop root";
             return false;
         }
         fs::create_directories(t.data);
         return true;
     },
     [](DiskTrial& t) {
         if (t.mounted) {
             return Shell("mount -o remount,ro '" + t.data + "'");
         }
         std::error_code ec;
         fs::permissions(t.data, fs::perms::owner_read | fs::perms::owner_exec, ec);
         return !ec;
     },
     [](DiskTrial& t) {
         if (t.mounted) {
             return Shell("mount -o remount,rw '" + t.data + "'");
         }
         std::error_code ec;
         fs::permissions(t.data, fs::perms::owner_all, ec);
         return !ec;
     }},
    {"full",
     [](DiskTrial& t, std::string& skip) {
         if (!t.MountSmallDisk()) {
             skip = "cannot mount a small disk to fill (needs permission to mount tmpfs)";
             return false;
         }
         return true;
     },
     [](DiskTrial& t) {
         // Fill every last block.
         g_filler = t.data + "/filler";
         std::ofstream out(g_filler, std::ios::binary);
         std::vector<char> block(4096, 'x');
         for (int i = 0; i < 1024 && out.write(block.data(), block.size()); ++i) {
             out.flush();
         }
         std::ofstream probe(t.data + "/probe", std::ios::binary);
         probe.write(block.data(), block.size());
         probe.flush();
         return !probe;
     },
     [](DiskTrial& t) {
         std::error_code ec;
         fs::remove(t.data + "/probe", ec);
         return fs::remove(g_filler, ec);
     }},
};

TEST_F(DiskTrial, disk_trial_GamePlaysOnThroughAFailingDiskAndSavesOnceItIsBack) {
    for (const MidGameFault& fault : MID_GAME_FAULTS) {
        SCOPED_TRACE(fault.name);
        std::string skip;
        if (!fault.prepare(*this, skip)) {
            std::cout << "[ disk_trial ] " << fault.name << " disk skipped: " << skip << "\n";
            continue;
        }
        Launch();
        Play({0, 1, 2});
        const auto saved = Files();
        ASSERT_EQ(saved.size(), 3u);

        ASSERT_TRUE(fault.fail(*this));
        log.Clear();
        Play({3, 4});
        ExpectOneErrorPerFailingFile(2);  // save.dat and the collection on screen
        std::map<std::string, std::vector<uint8_t>> now = Files();
        now.erase("filler");
        now.erase("probe");
        EXPECT_EQ(now, saved) << "the files saved before the fault stay whole";

        ASSERT_TRUE(fault.mend(*this));
        log.Clear();
        Play({5});
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(log.Count(LogLevel::Info, "The main save file is saved again"), 1);
        EXPECT_EQ(log.Count(LogLevel::Info, "Collection (0) is saved again"), 1);
        ExpectStitchedAfterRestart({0, 1, 2, 3, 4, 5});

        game.reset();
        if (mounted) {
            Shell("umount -l '" + data + "'");
            mounted = false;
        }
        fs::remove_all(data);
    }
}

TEST_F(DiskTrial, disk_trial_FolderRemovedDuringTheGameIsMadeAgainWithEveryFile) {
    Launch();
    Play({0, 1});
    fs::remove_all(data);
    log.Clear();
    Play({2});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Files().size(), 3u) << "the collection not on screen is written again too";
    ExpectStitchedAfterRestart({0, 1, 2});
}

// The folder cannot be made at start: a file stands in its place, or in place of a parent.
TEST_F(DiskTrial, disk_trial_GameStartsWithoutItsFolderAndSavesOnceItCanBeMade) {
    struct Case {
        const char* name;
        std::string blocker;  // the file in the way, relative to root
        std::string dataPath;
    };
    for (const Case& c : {Case{"file where the folder should be", "data", "data"},
                          Case{"file where a parent should be", "parent", "parent/data"}}) {
        SCOPED_TRACE(c.name);
        data = root / c.dataPath;
        std::ofstream(root / c.blocker) << "not a folder";
        log.Clear();
        Launch();
        Play({0, 1});
        // The folder once, and each of the three files once.
        ExpectOneErrorPerFailingFile(1 + 3);

        fs::remove(root / c.blocker);
        log.Clear();
        Play({2});
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(Files().size(), 3u);
        ExpectStitchedAfterRestart({0, 1, 2});
        game.reset();
        fs::remove_all(root / c.blocker);
    }
}

}  // namespace
