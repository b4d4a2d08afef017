// My pictures' records belong to their picture files: files added, deleted, renamed or put in
// another order between starts, imports from the command line and writes cut short between the
// save and the names beside it leave every other picture with its stitches and its lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/PictureRecordNames.h"
#include "core/SaveData.h"
#include "engine/headless/LogCapture.h"
#include "studio/MyPicturesCollection.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

using Stitches = std::set<int>;

// Fails the writes of one file name, as a full disk or a kill at that write would leave it.
class FailingStore : public PosixFileStore {
public:
    std::string failName;
    int passFirst = 0;  // writes of that name that still succeed
    bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& error) override {
        if (!failName.empty() && fs::path(path).filename() == failName && passFirst-- <= 0) {
            error = "failed on purpose";
            return false;
        }
        return PosixFileStore::WriteAtomic(path, bytes, error);
    }
};

class MyPicturesFiles : public ::testing::Test {
public:
    static constexpr int MINE = 1;  // after the one built-in collection
    TempFolder assets;
    TempFolder data;
    FailingStore files;
    LogCapture log;
    std::unique_ptr<GameLaunch> game;

    // Three pictures of different sizes, so that a record on the wrong picture is reset.
    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
        AddFile("1.png", 4, 4, 10);
        AddFile("2.png", 5, 4, 12);
        AddFile("3.png", 5, 5, 20);
    }

    void AddFile(const std::string& name, int w, int h, int opaque) {
        ASSERT_TRUE(TestPictures::WritePng(Mine() / name, w, h, opaque));
    }
    fs::path Mine() { return fs::path(MyPicturesCollection::Folder(data.Path())); }
    std::string SavePath() { return SaveData::CollectionFilePath(data.Path(), MINE); }

    GameLaunch& Launch() {
        game.reset();
        log.Clear();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
        game->backend.Step();
        return *game;
    }

    // Each picture's stitches by file name, as the running game holds them.
    std::map<std::string, Stitches> Progress() {
        std::map<std::string, Stitches> progress;
        const auto& pictures = game->Model().Images()[MINE];
        const SaveCollection& saved = game->Data().Collections[MINE];
        for (size_t i = 0; i < pictures.size(); ++i) {
            Stitches stitched;
            const std::optional<LevelImage>& record = (*saved.Levels)[i];
            for (int c = 0; record && record->Pixels && c < record->PixelsCount; ++c) {
                if ((*record->Pixels)[static_cast<size_t>(c)]) {
                    stitched.insert(c);
                }
            }
            EXPECT_FALSE((*saved.IsLevelLocked)[i]) << "the player's own pictures are open";
            progress[fs::path(pictures[i].path).filename().string()] = stitched;
        }
        return progress;
    }

    // Stitches two cells of each picture, a different pair for each, and saves everything.
    std::map<std::string, Stitches> StitchEveryPicture() {
        GameLaunch& g = Launch();
        g.Data().CollectionIndex = MINE;
        const int n = static_cast<int>(g.Model().Images()[MINE].size());
        for (int level = 0; level < n; ++level) {
            g.OpenLevel(level);
            g.Stitch(level, 0.1f);
            g.Stitch(level + 3, 0.2f);
            g.Raise(Events::CLICK_MENU);
        }
        g.Data().SaveAll();
        return Progress();
    }

    int Warnings() { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }
};

TEST_F(MyPicturesFiles,
       my_pictures_files_EveryOtherPictureKeepsItsStitchesWhenFilesChangeBetweenStarts) {
    struct Case {
        const char* what;
        std::function<void(MyPicturesFiles&)> change;
        std::vector<std::string> kept;   // pictures whose stitches must be as they were
        std::vector<std::string> fresh;  // pictures that start unstitched
        // A record whose file now holds another picture is reset, with a warning.
        bool quiet = true;
    };
    const std::vector<Case> cases = {
        {"an untouched picture deleted",
         [](MyPicturesFiles& t) { fs::remove(t.Mine() / "2.png"); },
         {"1.png", "3.png"},
         {}},
        {"a picture added before the others",
         [](MyPicturesFiles& t) { t.AddFile("0.png", 3, 3, 9); },
         {"1.png", "2.png", "3.png"},
         {"0.png"}},
        {"a picture renamed, which puts it last",
         [](MyPicturesFiles& t) { fs::rename(t.Mine() / "1.png", t.Mine() / "9.png"); },
         {"2.png", "3.png"},
         {"9.png"}},
        {"two pictures swapping names",
         [](MyPicturesFiles& t) {
             fs::rename(t.Mine() / "1.png", t.Mine() / "x.png");
             fs::rename(t.Mine() / "3.png", t.Mine() / "1.png");
             fs::rename(t.Mine() / "x.png", t.Mine() / "3.png");
         },
         {"2.png"},
         {"1.png", "3.png"},
         false},
        {"the names file lost (a folder from before it existed) and a picture added last",
         [](MyPicturesFiles& t) {
             fs::remove(PictureRecordNames::FilePath(t.SavePath()));
             t.AddFile("4.png", 3, 3, 9);
         },
         {"1.png", "2.png", "3.png"},
         {"4.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        fs::remove_all(data.Path());
        SetUp();
        const std::map<std::string, Stitches> before = StitchEveryPicture();
        ASSERT_EQ(before.size(), 3u);
        c.change(*this);
        Launch();
        std::map<std::string, Stitches> after = Progress();
        if (c.quiet) {
            EXPECT_EQ(Warnings(), 0) << "no record is reset for want of its place";
        }
        for (const std::string& name : c.kept) {
            EXPECT_EQ(after[name], before.at(name)) << name;
        }
        for (const std::string& name : c.fresh) {
            EXPECT_TRUE(after.count(name)) << name;
            EXPECT_TRUE(after[name].empty()) << name;
        }
        // And the start wrote the new order: the next one finds the same.
        Launch();
        EXPECT_EQ(Progress(), after);
        EXPECT_EQ(Warnings(), 0);
    }
}

// An import from the command line beside an older save adds its record to the save and its
// name to the names: nothing stitched before is lost.
TEST_F(MyPicturesFiles, my_pictures_files_TheCommandLinesImportAppendsToTheSaveAndItsNames) {
    const std::map<std::string, Stitches> before = StitchEveryPicture();
    game.reset();
    for (bool withNames : {true, false}) {
        SCOPED_TRACE(withNames ? "with names" : "a save from before the names");
        if (!withNames) {
            fs::remove(PictureRecordNames::FilePath(SavePath()));
        }
        const std::string name = withNames ? "4.png" : "5.png";
        AddFile(name, 3, 3, 9);
        std::string error;
        ASSERT_TRUE(MyPicturesCollection::AppendToSaveFile(data.Path(), files, MINE,
                                                           *TestPictures::Make(3, 3, 9),
                                                           (Mine() / name).string(), error))
            << error;
        Launch();
        std::map<std::string, Stitches> after = Progress();
        EXPECT_EQ(Warnings(), 0);
        for (const auto& [file, stitched] : before) {
            EXPECT_EQ(after[file], stitched) << file;
        }
        EXPECT_TRUE(after.count(name) && after[name].empty());
        game.reset();
    }
}

// A save from before the names with a picture deleted by hand since: which record was the
// deleted picture's cannot be known, but the command line's import must not let that gap shift
// the names after it, which would give the new picture an old record and drop its own.
TEST_F(MyPicturesFiles,
       my_pictures_files_AnImportAfterAPictureWentByHandGivesTheNewPictureItsOwnRecord) {
    const std::map<std::string, Stitches> before = StitchEveryPicture();
    game.reset();
    fs::remove(PictureRecordNames::FilePath(SavePath()));
    fs::remove(Mine() / "3.png");
    AddFile("4.png", 5, 5, 20);  // the size of the gone one: its record would fit
    std::string error;
    ASSERT_TRUE(MyPicturesCollection::AppendToSaveFile(data.Path(), files, MINE,
                                                       *TestPictures::Make(5, 5, 20),
                                                       (Mine() / "4.png").string(), error))
        << error;
    Launch();
    std::map<std::string, Stitches> after = Progress();
    EXPECT_EQ(after.count("3.png"), 0u);
    for (const char* kept : {"1.png", "2.png"}) {
        EXPECT_EQ(after[kept], before.at(kept)) << kept;
    }
    EXPECT_TRUE(after.count("4.png") && after["4.png"].empty()) << "the new picture starts fresh";
}

// A write of a new order cut short before the save or before the final names: the next start
// pairs the save on the disk with the names it was written with.
TEST_F(MyPicturesFiles, my_pictures_files_AnOrderChangeCutShortKeepsTheSaveAndItsNamesPaired) {
    const std::vector<std::pair<const char*, int>> cuts = {
        {"save_collection_1.files", 0},  // before anything
        {"save_collection_1.dat", 0},    // after the names meant for the new save
        {"save_collection_1.files", 1},  // after the new save, before its names alone
    };
    for (const auto& [failing, passing] : cuts) {
        SCOPED_TRACE(std::string(failing) + " after " + std::to_string(passing));
        game.reset();
        fs::remove_all(data.Path());
        SetUp();
        const std::map<std::string, Stitches> before = StitchEveryPicture();
        game.reset();
        // A new picture first in order moves every record.
        AddFile("0.png", 3, 3, 9);
        files.failName = failing;
        files.passFirst = passing;
        Launch();
        files.failName.clear();
        game.reset();
        Launch();
        std::map<std::string, Stitches> after = Progress();
        for (const auto& [file, stitched] : before) {
            EXPECT_EQ(after[file], stitched) << file;
        }
        EXPECT_TRUE(after["0.png"].empty());
    }
}

// A file number that does not fit (or cannot be counted past) is skipped with a warning, and the
// numbering goes on from the others instead of overwriting a picture.
TEST_F(MyPicturesFiles, my_pictures_files_FileNumbersTooLargeToCountOnAreSkipped) {
    for (const char* name :
         {"9999999999999999999.png", "9223372036854775807.png", "99999999999999999999999.png"}) {
        std::ofstream(Mine() / name) << "x";
    }
    AddFile("12.png", 3, 3, 9);
    log.Clear();
    EXPECT_EQ(MyPicturesCollection::NextFileName(Mine().string()), "13.png");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

}  // namespace
