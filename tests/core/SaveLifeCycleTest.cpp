// The model over whole launches: what the catalogue loads, what the save files hold after a
// fresh install or a restart, how a stale or broken save is repaired, and exactly which files
// are written when the player opens, stitches, completes and leaves levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "ads/AdsController.h"
#include "board/ProgressBar.h"
#include "core/SaveFileFormat.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/QuitRequest.h"
#include "game/GameScene.h"
#include "screens/SettingsPanel.h"
#include "support/CountingFileStore.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using Kind = SaveFileFormat::ReadResult::Kind;

// Going through the stream directly keeps these reads out of the counting store and its simulated
// failures. A file that cannot be opened gives an empty vector, so comparing it with real contents
// fails.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file behind the game's back. The write does not pass through `files`, so it
// never shows up in the write counts.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// How many lines at `level` contain `text`.
int Mentions(const LogCapture& log, LogLevel level, const std::string& text) {
    int n = 0;
    for (const LogCapture::Line& l : log.Lines()) {
        // A line counts once however often the text occurs in it. Matching a part of the line lets
        // a test name a file without spelling out the temporary folder in front of it.
        n += l.level == level && l.text.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Members are destroyed in reverse order, so the running game goes first, while the log, the store
// and the folders it was given still exist. Keep `game` last when adding members.
class SaveLifeCycleTest : public ::testing::Test {
protected:
    TempFolder assets;
    TempFolder data;
    // One store serves all launches of a test. Launch() forgets its counted writes but not its
    // failure switches, so a test that sets one must clear it again before it expects normal file
    // access.
    CountingFileStore files;
    LogCapture log;  // outlives every launch
    std::unique_ptr<GameLaunch> game;

    // Collection 0 has three small pictures (4x4 with 10, 12 and 16 cells), collection 1 two.
    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        AddPicture("01-first", "1", 4, 4, 10);
        AddPicture("01-first", "2", 4, 4, 12);
        AddPicture("01-first", "3", 4, 4, 16);
        AddPicture("02-second", "1", 3, 3, 9);
        AddPicture("02-second", "2", 5, 5, 20);
    }

    // `opaque` is the number of cells the level will have, which may be less than w * h. A failed
    // assertion here ends this helper and marks the test as failed, but the caller carries on.
    void AddPicture(const std::string& folder, const std::string& name, int w, int h, int opaque) {
        ASSERT_TRUE(TestPictures::WritePng(assets / ("collections/" + folder + "/" + name + ".png"),
                                           w, h, opaque));
    }

    // Ends the running launch (if any) and starts the game again on the same folders, up to and
    // including its first frame.
    GameLaunch& Launch() {
        // The old game must be gone before the new one is built: assigning over it would build the
        // second while the first still runs on the same folders. Ending it before the clearing
        // also keeps its last writes and log lines out of the new counts. References obtained from
        // the earlier launch dangle from here on.
        game.reset();
        files.writes.clear();
        log.Clear();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
        game->backend.Step();
        return *game;
    }
    // A launch whose start-up writes and log lines are forgotten: what follows is the player's.
    GameLaunch& Started() {
        // The first launch of a test creates the save files, and that would otherwise drown the
        // writes the test wants to count.
        Launch();
        files.writes.clear();
        log.Clear();
        return *game;
    }

    // Parses what is on disk right now, independent of the values the running game holds in
    // memory.
    SaveFileFormat::ReadResult ReadBack(const std::string& name) {
        return SaveFileFormat::Read(ReadBytes(data / name));
    }

    // Counts since the last clearing, which each Launch() does; a file not written since then
    // gives 0.
    int Writes(const std::string& name) { return files.writes[name]; }
};

TEST_F(SaveLifeCycleTest, CatalogueOrdersNumberedPicturesNumericallyAndSkipsWhatIsNoPicture) {
    // A picture file that cannot be used keeps its place but cannot be opened.
    for (int n = 1; n <= 12; ++n) {
        AddPicture("03-numbers", std::to_string(n), n, 1, 1);
    }
    std::ofstream(assets / "collections/03-numbers/notes.txt") << "not a picture";
    std::ofstream(assets / "collections/03-numbers/13.png") << "not a PNG inside";
    // More cells than the largest board holds.
    constexpr int side = BoardLimits::MAX_SIDE;
    AddPicture("03-numbers", "14", side + 1, side, (side + 1) * side);

    GameLaunch& g = Launch();
    const auto& numbers = g.Model().Images().at(2);
    ASSERT_EQ(numbers.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(numbers[static_cast<size_t>(i)].name, std::to_string(i + 1));
        EXPECT_EQ(g.Model().IsPictureUsable(2, i), i < 12) << i;
        if (i < 12) {
            EXPECT_EQ(numbers[static_cast<size_t>(i)].width, i + 1);
        }
    }
    int warningsNamingFiles = 0;
    for (const auto& line : log.Lines()) {
        if (line.level == LogLevel::Warning) {
            EXPECT_TRUE(line.text.find("13.png") != std::string::npos ||
                        line.text.find("14.png") != std::string::npos)
                << line.text;
            ++warningsNamingFiles;
        }
    }
    EXPECT_EQ(warningsNamingFiles, 2) << "one for the undecodable PNG, one for the oversized one";
}

// With three pictures in collection 0, index 3 wraps to 0 and 7 to 1 (7 - 2 * 3). Index -1 must
// become 2, which a bare C++ remainder does not give, since -1 % 3 is -1.
TEST_F(SaveLifeCycleTest, LoadLevelImageWrapsAroundTheCollection) {
    GameLaunch& g = Launch();
    struct Case {
        int index;
        int expected;
    };
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{7, 1}, Case{-1, 2}}) {
        g.Model().LoadLevelImage(c.index);
        EXPECT_EQ(g.Data().LevelIndex, c.expected) << "index " << c.index;
        // The loaded image must follow the wrapped index too, not just the number stored in the
        // save data.
        EXPECT_EQ(g.Model().ImageCurrent(), g.Model().GetPicture(0, c.expected));
    }
}

TEST_F(SaveLifeCycleTest, FreshInstallWritesDefaultsAndEveryCollection) {
    GameLaunch& g = Launch();

    // One write per file: start-up must not save the defaults once and then again after creating
    // the collections.
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    EXPECT_EQ(Writes("save_collection_1.dat"), 1);
    EXPECT_EQ(g.events->Count(Events::SHOW_RATE_PANEL), 0);
    EXPECT_EQ(g.events->Count(Events::SAVE_LOADED), 1);
    EXPECT_EQ(g.Data().LaunchCount, 1);
    EXPECT_EQ(g.game.adsController->BannerRequests(), 0) << "the banner waits for the tutorial";
    EXPECT_EQ(log.Count(LogLevel::Info, "Save is invalid or does not exist!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "All data successfully SAVED!"), 1);

    // Pins the size of a main file with default values, so an added field or a changed encoding
    // shows here even when writer and reader still agree with each other.
    EXPECT_EQ(ReadBytes(data / "save.dat").size(), 241u);
    SaveFileFormat::ReadResult main = ReadBack("save.dat");
    ASSERT_EQ(main.kind, Kind::SaveData);
    EXPECT_TRUE(main.saveData.IsSoundOn);
    EXPECT_TRUE(main.saveData.IsFirstStart);
    EXPECT_TRUE(main.saveData.IsCollectionsOpened);
    // Memory already says 1 while the file says 0, because the defaults are written before the
    // launch is counted.
    EXPECT_EQ(main.saveData.LaunchCount, 0) << "the count reaches the file with the next save";

    SaveFileFormat::ReadResult first = ReadBack("save_collection_0.dat");
    ASSERT_EQ(first.kind, Kind::SaveCollection);
    // Of three levels the first two start open and the third is locked.
    EXPECT_EQ(*first.collection.IsLevelLocked, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(first.collection.Levels->size(), 3u);
    // Index 1 is picture "2", 4x4 with 12 opaque cells. The record counts those 12 and not the 16
    // of the grid, and holds one stitch flag for each.
    const LevelImage& level = *(*first.collection.Levels)[1];
    EXPECT_EQ(level.Width, 4);
    EXPECT_EQ(level.PixelsCount, 12);
    EXPECT_EQ(*level.Pixels, std::vector<bool>(12, false));
    EXPECT_EQ(level.Percentage, 0.0f);
}

TEST_F(SaveLifeCycleTest, LaterLaunchesAskForAReviewUntilItIsPassed) {
    // Without this save the file would still hold 0 and the second launch would count itself as
    // the first, with no prompt.
    Launch().Data().SaveCurrentCollection();  // the first launch's count reaches the file

    GameLaunch& second = Launch();
    EXPECT_EQ(second.Data().LaunchCount, 2);
    EXPECT_EQ(second.events->Count(Events::SHOW_RATE_PANEL), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Save successfully loaded!"), 1);
    EXPECT_EQ(files.TotalWrites(), 0) << "a sound save is not rewritten";
    // This has to reach the disk by itself: the test saves nothing more before the third launch
    // reads the file.
    second.Data().SetReviewPassed();

    GameLaunch& third = Launch();
    // -1 marks the review as passed and must not be counted up at launch; it would turn into 0 and
    // the prompt would return later.
    EXPECT_EQ(third.Data().LaunchCount, -1);
    EXPECT_EQ(third.events->Count(Events::SHOW_RATE_PANEL), 0);
}

// The count stops at its largest value (the sanitizer build catches an overflow) and the
// prompt still comes on every launch there.
TEST_F(SaveLifeCycleTest, LaunchCountStopsAtItsLargestValue) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    // From MAX - 1 the first launch counts up to MAX and the second stays there; from MAX both
    // launches must stay.
    for (int32_t saved : {MAX - 1, MAX}) {
        SCOPED_TRACE(saved);
        Launch().Data().LaunchCount = saved;
        game->Data().SaveCurrentCollection();
        for (int launch = 0; launch < 2; ++launch) {
            GameLaunch& g = Launch();
            EXPECT_EQ(g.Data().LaunchCount, MAX);
            EXPECT_EQ(g.events->Count(Events::SHOW_RATE_PANEL), 1);
            // Writes the capped count back, so the second round starts from a file that really
            // holds MAX.
            g.Data().SaveCurrentCollection();
        }
    }
}

TEST_F(SaveLifeCycleTest, BannerIsAskedForOnceTheFirstStartIsOver) {
    // Skipping the help ends the first start and saves that, which is why the next launch no
    // longer waits with the banner.
    Launch().Raise(Events::CLICK_HELP_SKIP);
    EXPECT_EQ(Launch().game.adsController->BannerRequests(), 1);
}

TEST_F(SaveLifeCycleTest, AddedPicturesRebuildTheCollectionsLocksAndLevels) {
    // Ten pictures are saved first, so the two added below leave a save file with ten locks and
    // ten levels for a catalogue of twelve.
    for (int n = 1; n <= 10; ++n) {
        AddPicture("03-grown", std::to_string(n), 2, 2, 4);
    }
    Launch();
    AddPicture("03-grown", "11", 2, 2, 4);
    AddPicture("03-grown", "12", 2, 2, 4);

    GameLaunch& g = Launch();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Lockers are not valid!"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Levels are not valid!"), 1);
    const SaveCollection& grown = g.Data().Collections.at(2);
    // Twelve locks with the first five open: indices 0 to 4 are playable, 5 to 11 locked.
    std::vector<bool> expectedLocks(12, true);
    std::fill_n(expectedLocks.begin(), 5, false);
    EXPECT_EQ(*grown.IsLevelLocked, expectedLocks);
    EXPECT_EQ(grown.Levels->size(), 12u);
    // One repaired collection leads to a full save, so files that were sound are written once as
    // well.
    for (const char* name : {"save.dat", "save_collection_0.dat", "save_collection_1.dat",
                             "save_collection_2.dat"}) {
        EXPECT_EQ(Writes(name), 1) << name;
    }
}

// A saved level that no longer fits its picture loses its progress with the first rule's
// warning only; the other levels keep theirs.
TEST_F(SaveLifeCycleTest, MismatchingLevelRecordsAreReplacedWithTheFirstRulesWarning) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(LevelImage&);
        const char* warning;
    };
    const Case cases[] = {
        {"width", [](LevelImage& l) { l.Width = 5; }, "Level (0) resolution from collection (0) is different!"},
        {"width and count", [](LevelImage& l) { l.Height = 9; l.PixelsCount = 3; },
         "Level (0) resolution from collection (0) is different!"},
        {"cell count", [](LevelImage& l) { l.PixelsCount = 11; }, "Level (0) image from collection (0) is different!"},
        {"short stitches", [](LevelImage& l) { l.Pixels->resize(4); },
         "Level (0) stitches from collection (0) are incomplete!"},
        {"no stitches", [](LevelImage& l) { l.Pixels.reset(); },
         "Level (0) stitches from collection (0) are incomplete!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh install; otherwise the record repaired in the case before would
        // be loaded. The folder itself is created again because the game expects to write into it.
        fs::remove_all(data.Path() + "/");
        fs::create_directories(data.Path());
        GameLaunch& first = Launch();
        // Level 1 is the control: it gets real progress that must survive the repair of level 0.
        first.Model().LoadLevelImage(1);
        first.Stitch(0, 0.5f);
        LevelImage& spoilt = *(*first.Data().Collections[0].Levels)[0];
        // Progress on the spoilt level makes the reset visible; without it, 0 after the repair
        // would prove nothing.
        spoilt.Percentage = 0.25f;
        c.spoil(spoilt);
        first.Data().SaveAll();

        GameLaunch& g = Launch();
        // The total matters as much as the text: in the "width and count" case both the size and
        // the cell count differ, and a second warning would mean that checking went on after the
        // first mismatch.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        const auto& levels = *g.Data().Collections[0].Levels;
        EXPECT_EQ(levels[0]->Percentage, 0.0f);
        // Picture "1" has 10 opaque cells, so the fresh record is sized from the picture and not
        // from the spoilt one, which had 4 flags or none in two of the cases.
        EXPECT_EQ(levels[0]->Pixels->size(), 10u);
        EXPECT_EQ(levels[1]->Percentage, 0.5f) << "the other level keeps its progress";
        EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    }
}

TEST_F(SaveLifeCycleTest, NullLevelRecordIsReplaced) {
    GameLaunch& first = Launch();
    (*first.Data().Collections[1].Levels)[1].reset();
    // The emptied entry is written as a missing level, so the file stays readable and the gap is
    // found only when it is compared with the catalogue.
    first.Data().SaveAll();

    GameLaunch& g = Launch();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level (1) save from collection (1) is null!"), 1);
    // The replacement takes its cell count from the 5x5 picture with 20 opaque cells.
    EXPECT_EQ((*g.Data().Collections[1].Levels)[1]->PixelsCount, 20);
}

TEST_F(SaveLifeCycleTest, SavedIndicesAreNotTrusted) {
    GameLaunch& first = Launch();
    // Beyond the three levels of the collection, yet the next launch must not even report it,
    // because the saved level is not used.
    first.Data().LevelIndex = 7;
    first.Data().SaveCurrentCollection();
    EXPECT_EQ(Launch().Data().LevelIndex, 0) << "the level is chosen anew in every run";

    // A catalogue that lost collections: the saved index points past its end.
    SaveData stale;
    // The catalogue has collections 0 and 1 only. The first start is switched off as well, to show
    // that repairing the index does not throw away the other values.
    stale.CollectionIndex = 5;
    stale.IsFirstStart = false;
    WriteBytes(data / "save.dat", SaveFileFormat::WriteSaveData(stale));
    GameLaunch& g = Launch();
    EXPECT_EQ(g.Data().CollectionIndex, 0);
    EXPECT_FALSE(g.Data().IsFirstStart) << "the rest of the main file still counts";
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Saved collection index (5) is outside the catalogue; using collection 0"),
              1);
    EXPECT_EQ(ReadBack("save.dat").saveData.CollectionIndex, 0) << "the repaired save is written";
}

TEST_F(SaveLifeCycleTest, UnreadableFilesAreKeptBesideTheFreshOnes) {
    GameLaunch& first = Launch();
    first.Model().LoadLevelImage(0);
    // Progress in collection 0, whose file stays sound, shows that the two broken files do not
    // drag it down.
    first.Stitch(3, 0.1f);
    first.Data().SaveCurrentCollection();
    const std::vector<uint8_t> garbage = {0x00, 0x01, 0x00, 0x00, 0xff, 0xff, 0x13};
    WriteBytes(data / "save.dat", garbage);
    WriteBytes(data / "save_collection_1.dat", garbage);

    GameLaunch& g = Launch();
    // The copy must match byte for byte, so that whatever was in the broken file can still be
    // examined.
    EXPECT_EQ(ReadBytes(data / "save.dat.corrupt"), garbage);
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat.corrupt"), garbage);
    EXPECT_TRUE(g.Data().IsFirstStart) << "a lost main file starts over";
    EXPECT_TRUE((*(*g.Data().Collections[0].Levels)[0]->Pixels)[3]) << "progress survives it";
    EXPECT_EQ(ReadBack("save.dat").kind, Kind::SaveData);
    EXPECT_EQ(ReadBack("save_collection_1.dat").kind, Kind::SaveCollection);
}

// Each unreadable file set aside keeps its own copy: a later one never replaces an earlier one.
TEST_F(SaveLifeCycleTest, EachFileSetAsideKeepsItsOwnCopy) {
    Launch();
    const std::vector<std::vector<uint8_t>> garbage = {
        {0x00, 0x01, 0x13}, {0x00, 0x02, 0x14}, {0x00, 0x03, 0x15}};
    for (const std::vector<uint8_t>& bytes : garbage) {
        WriteBytes(data / "save_collection_1.dat", bytes);
        Launch();
    }
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat.corrupt"), garbage[0]);
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat.corrupt.1"), garbage[1]);
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat.corrupt.2"), garbage[2]);
    EXPECT_EQ(ReadBack("save_collection_1.dat").kind, Kind::SaveCollection);
}

// With every name for a copy taken, an unreadable file stays where it is and is not written
// over, and no copy is replaced.
TEST_F(SaveLifeCycleTest, AFileWithEveryCopyNameTakenIsLeftAlone) {
    Launch();
    const std::string path = data / "save_collection_1.dat";
    WriteBytes(path + ".corrupt", {0x01});
    for (int n = 1; n < SaveData::MAX_BACKUPS; ++n) {
        std::ofstream(path + ".corrupt." + std::to_string(n)).put('x');
    }
    EXPECT_EQ(SaveData::FreeBackupPath(path), "");
    const std::vector<uint8_t> garbage = {0x00, 0x07, 0x13};
    WriteBytes(path, garbage);
    GameLaunch& g = Launch();
    g.Data().SaveAll();
    EXPECT_EQ(ReadBytes(path), garbage) << "kept, not written";
    EXPECT_EQ(ReadBytes(path + ".corrupt"), std::vector<uint8_t>{0x01});
}

// A file that exists but cannot be read at all (over the size limit, an I/O error) is renamed
// aside without a read, and a fresh one takes its place; the other files keep their progress.
TEST_F(SaveLifeCycleTest, FilesThatCannotBeReadAreMovedAsideByRenaming) {
    GameLaunch& first = Launch();
    first.Model().LoadLevelImage(0);
    first.Stitch(3, 0.1f);
    first.Data().SaveCurrentCollection();
    // Larger than any save file may be (a sparse file: no disk is spent).
    constexpr uintmax_t OVERSIZED = (64u << 20) + 1;
    fs::resize_file(data / "save.dat", OVERSIZED);
    // Taken while the file can still be read. The file itself stays sound; the store merely
    // refuses to read it, so after the rename the same bytes must turn up under the new name.
    const std::vector<uint8_t> second = ReadBytes(data / "save_collection_1.dat");
    files.failReadsOf = {"save_collection_1.dat"};

    GameLaunch& g = Launch();
    files.failReadsOf.clear();
    // Only the size is compared, which avoids loading 64 MiB into memory.
    EXPECT_EQ(fs::file_size(data / "save.dat.corrupt"), OVERSIZED);
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat.corrupt"), second);
    EXPECT_EQ(ReadBack("save.dat").kind, Kind::SaveData);
    EXPECT_EQ(ReadBack("save_collection_1.dat").kind, Kind::SaveCollection);
    EXPECT_EQ(Mentions(log, LogLevel::Warning, "save.dat' is unreadable"), 1);
    EXPECT_EQ(Mentions(log, LogLevel::Warning, "save_collection_1.dat' is unreadable"), 1);
    // Moving a file aside is a handled case and belongs in the warnings; an error is kept for the
    // case where the move fails too.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE((*(*g.Data().Collections[0].Levels)[0]->Pixels)[3]) << "progress survives it";
}

// When even the rename fails, the file is left alone: the game plays on without writing it and
// says so once; the other files are written as usual.
TEST_F(SaveLifeCycleTest, AnUnreadableFileThatCannotBeMovedIsLeftAlone) {
    Launch().Data().SaveCurrentCollection();
    const std::vector<uint8_t> kept = ReadBytes(data / "save_collection_1.dat");
    files.failReadsOf = {"save_collection_1.dat"};
    // With reads and moves both failing, the game can neither use the file nor put it aside, and
    // writing a fresh one would destroy what it holds.
    files.failMoves = true;

    GameLaunch& g = Launch();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Mentions(log, LogLevel::Error, "save_collection_1.dat"), 1);
    EXPECT_GT(Writes("save.dat"), 0) << "the main file is still written";
    EXPECT_GT(Writes("save_collection_0.dat"), 0);
    // Making collection 1 current aims the next save straight at the blocked file; SaveAll() then
    // reaches it the other way. Both must pass over it without a further error.
    g.Data().CollectionIndex = 1;
    g.Data().SaveCurrentCollection();
    g.Data().SaveAll();
    EXPECT_EQ(Writes("save_collection_1.dat"), 0);
    EXPECT_EQ(ReadBytes(data / "save_collection_1.dat"), kept);
    EXPECT_FALSE(fs::exists(data / "save_collection_1.dat.corrupt"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error, not one per save";

    files.failReadsOf.clear();
    files.failMoves = false;
    // The file was never touched, so once the store reads it again it loads like a normal save,
    // with no repair and no warning.
    Launch();
    EXPECT_EQ(Mentions(log, LogLevel::Warning, "unreadable"), 0) << "readable again: used as it is";
}

// Replacing picture 5 of a 12-picture collection: a picture that cannot be used keeps its slot
// (the indices of the saved records stay those of the files), cannot be opened, and its record
// waits untouched on disk for a usable file; a picture with other colours but the same size and
// cell count keeps its progress. The other levels keep their stitches and unlocks throughout.
TEST_F(SaveLifeCycleTest, APictureThatCannotBeUsedKeepsItsSlotAndItsRecord) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> replace;
        bool usable;
        const char* warning;  // a part of the warning that names the file
    };
    std::string tooMany = "5.png' has ";
    tooMany += std::to_string((GameScene::MAX_POOL_SIDE + 1) * GameScene::MAX_POOL_SIDE);
    tooMany += " cells";
    const Case cases[] = {
        {"too many cells",
         [](const std::string& p) {
             constexpr int side = BoardLimits::MAX_SIDE;
             TestPictures::WritePng(p, side + 1, side, (side + 1) * side);
         },
         false, "5.png' has 250500 cells"},  // 501 x 500
        {"undecodable",
         [](const std::string& p) {
             WriteBytes(p, {1, 2, 3, 4, 5});
         },
         false, "5.png' could not be decoded"},
        {"new colours, same size and count",
         [](const std::string& p) { TestPictures::WritePng(p, 4, 4, 9, 90); }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        for (const fs::directory_entry& e : fs::directory_iterator(data.Path())) {
            fs::remove_all(e.path());
        }
        const std::string folder = "03-twelve";
        for (int i = 1; i <= 12; ++i) {
            AddPicture(folder, std::to_string(i), 4, 4, 9);
        }
        const std::string picture = assets / ("collections/" + folder + "/5.png");
        const int collection = 2;
        GameLaunch& first = Launch();
        first.Data().CollectionIndex = collection;
        for (int level : {0, 4, 7}) {
            first.Model().LoadLevelImage(level);
            first.Stitch(level % 9, 1.0f / 9);
        }
        first.Data().SetImageUnlocked(8);
        first.Data().SaveAll();
        const SaveFileFormat::ReadResult before = ReadBack("save_collection_2.dat");

        c.replace(picture);
        GameLaunch& g = Launch();
        if (c.warning) {
            EXPECT_EQ(Mentions(log, LogLevel::Warning, c.warning), 1);
        }
        ASSERT_EQ(g.Model().Images()[collection].size(), 12u) << "the slot stays";
        EXPECT_EQ(g.Model().IsPictureUsable(collection, 4), c.usable);
        EXPECT_TRUE(g.Model().IsPictureUsable(collection, 5));
        g.Data().SaveAll();
        const SaveFileFormat::ReadResult after = ReadBack("save_collection_2.dat");
        ASSERT_EQ(after.kind, Kind::SaveCollection);
        EXPECT_EQ(after.collection, before.collection) << "every record as it was, level 5 too";
        g.Data().CollectionIndex = collection;
        for (int level : {0, 4, 7}) {
            EXPECT_TRUE((*(*g.Data().Collections[collection].Levels)[level]->Pixels)[level % 9])
                << level;
        }
        EXPECT_FALSE(g.Data().IsImageLocked(8));

        // The usable picture is back: its progress with it.
        AddPicture(folder, "5", 4, 4, 9);
        GameLaunch& back = Launch();
        EXPECT_TRUE(back.Model().IsPictureUsable(collection, 4));
        EXPECT_TRUE((*(*back.Data().Collections[collection].Levels)[4]->Pixels)[4]);
        EXPECT_EQ(Mentions(log, LogLevel::Warning, "different"), 0);
        fs::remove_all(assets / ("collections/" + folder));
        game.reset();
    }
}

TEST_F(SaveLifeCycleTest, LevelQueriesGuardTheirIndices) {
    GameLaunch& g = Started();
    // An index out of range gives null and a warning, so callers have to check the result.
    EXPECT_EQ(g.Data().TryGetLevel(-1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Index (-1) out of bounds! Level length is 3"), 1);

    g.Data().LevelIndex = 9;
    EXPECT_EQ(g.Model().GetCurrentLevel(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Selected level index (9) DOES NOT EXIST!!!"), 1);

    // Indices outside the collection, -1 and 3 here, count as not locked; only index 2, the third
    // level, really is.
    EXPECT_FALSE(g.Data().IsImageLocked(-1));
    EXPECT_TRUE(g.Data().IsImageLocked(2));
    EXPECT_FALSE(g.Data().IsImageLocked(3));
    // Unlocking a level that does not exist changes nothing and therefore must not cost a save.
    g.Data().SetImageUnlocked(3);
    g.Data().SetImageUnlocked(-1);
    EXPECT_EQ(files.TotalWrites(), 0);

    // A real unlock is saved at once, to the main file and the current collection's file, so it
    // survives even if the game ends right after.
    g.Data().SetImageUnlocked(2);
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    EXPECT_FALSE(Launch().Data().IsImageLocked(2));
}

TEST_F(SaveLifeCycleTest, TutorialStitchesAreNotRecorded) {
    GameLaunch& g = Started();
    g.Model().SelectTutorialLevel();
    g.Model().IsTutorial = true;
    // Forgets what selecting the tutorial may have logged. In the tutorial the missing current
    // level is normal, so unlike a bad index it must be null without an error.
    log.Clear();
    EXPECT_EQ(g.Model().GetCurrentLevel(), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    // A deep copy of the records before the attempt; the loops below compare each level of each
    // collection, since a stray stitch could land in whichever level was selected before.
    const std::vector<SaveCollection> before = g.Data().Collections;
    g.Data().SetPixelInCurrentLevel(0, true, 0.5f);
    for (size_t c = 0; c < before.size(); ++c) {
        for (size_t l = 0; l < before[c].Levels->size(); ++l) {
            EXPECT_EQ(*(*g.Data().Collections[c].Levels)[l]->Pixels, *(*before[c].Levels)[l]->Pixels);
        }
    }
    g.game.progressBar->Object().SetActive(false);  // the tutorial hides it
    g.Raise(Events::LEVEL_COMPLETED);
    EXPECT_EQ(files.TotalWrites(), 0);
}

TEST_F(SaveLifeCycleTest, SkippingTheFirstTutorialSavesOnce) {
    GameLaunch& g = Started();
    g.Raise(Events::CLICK_HELP_SKIP);
    // By now the first start is over, so the second click must neither raise the event nor save
    // again.
    g.Raise(Events::CLICK_HELP_SKIP);
    EXPECT_EQ(g.events->Count(Events::PASS_FIRST_START), 1);
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_FALSE(ReadBack("save.dat").saveData.IsFirstStart);
}

TEST_F(SaveLifeCycleTest, LeavingSettingsSavesOnlyWhenSomethingChanged) {
    GameLaunch& g = Started();
    g.Raise(Events::CLICK_BACK_SETTINGS);
    EXPECT_EQ(files.TotalWrites(), 0);
    g.Data().IsSoundOn = !g.Data().IsSoundOn;
    g.game.modelController->WasChangeSettings = true;
    g.Raise(Events::CLICK_BACK_SETTINGS);
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 0) << "its bytes did not change";
}

// What reaches the disk while a level is open: one write of the main file and the current
// collection's file for each save, nothing else.
TEST_F(SaveLifeCycleTest, LeavingALevelSavesOnlyChangedUnfinishedWork) {
    GameLaunch& g = Started();
    g.OpenLevel(1);
    // Ten seconds stay well below the autosave interval, so the writes counted here come from
    // leaving the level.
    g.backend.RunFor(10);
    g.Raise(Events::CLICK_MENU);
    EXPECT_EQ(files.TotalWrites(), 0) << "nothing stitched, nothing written";

    g.OpenLevel(1);
    g.Stitch(0, 1.0f / 12);
    g.backend.RunFor(10);
    g.Raise(Events::CLICK_MENU);
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    // The total equals the two files above, which rules out a write to collection 1.
    EXPECT_EQ(files.TotalWrites(), 2);
}

TEST_F(SaveLifeCycleTest, CompletionSavesAtOnceAndTheMenuDoesNotSaveAgain) {
    GameLaunch& g = Started();
    g.OpenLevel(0);
    g.Stitch(0, 1.0f);
    g.Raise(Events::LEVEL_COMPLETED);
    // Completion writes the main file and the collection's file right away. The menu then finds
    // nothing changed, so the total stays at 2.
    EXPECT_EQ(files.TotalWrites(), 2);
    g.Raise(Events::CLICK_MENU);
    EXPECT_EQ(files.TotalWrites(), 2);
}

TEST_F(SaveLifeCycleTest, ClearingACompletedLevelIsSavedOnTheWayToTheMenu) {
    GameLaunch& g = Started();
    g.OpenLevel(0);
    g.Stitch(0, 1.0f);
    g.Raise(Events::LEVEL_COMPLETED);
    // Picture "1" has ten cells, so this undoes the whole picture, and the share falls back to 0.
    for (int cell = 0; cell < 10; ++cell) {
        g.Data().SetPixelInCurrentLevel(cell, false, 0.0f);
    }
    g.Raise(Events::CLICK_MENU);
    // One write from the completion and one from the way to the menu. Being completed once must
    // not stop the later changes from being saved.
    EXPECT_EQ(Writes("save_collection_0.dat"), 2);

    const LevelImage& level = *(*Launch().Data().Collections[0].Levels)[0];
    EXPECT_EQ(level.Percentage, 0.0f) << "the picture does not come back complete";
}

// The autosave writes what changed since the last write and nothing on an idle board.
TEST_F(SaveLifeCycleTest, AutosaveRunsEveryThirtySecondsOfRealTimeWhileALevelIsOpen) {
    GameLaunch& g = Started();
    g.OpenLevel(2);
    g.Stitch(4, 1.0f / 16);
    // Irregular frames: the waits count real time, not frames.
    for (int i = 0; g.scene.Time().realtimeSinceStartup < 65.0; ++i) {
        g.backend.Step(i % 3 == 0 ? 0.25f : 0.01f);
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "Auto save"), 2);
    EXPECT_LE(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 1) << "the stitch, once";
    const int mainWrites = Writes("save.dat");
    g.backend.RunFor(200, 0.25f);
    EXPECT_EQ(Writes("save_collection_0.dat"), 1) << "an idle board writes nothing";
    EXPECT_EQ(Writes("save.dat"), mainWrites);
    const int autosaves = log.Count(LogLevel::Info, "Auto save");
    EXPECT_EQ(autosaves, 8);

    g.Raise(Events::CLICK_MENU);
    g.backend.RunFor(40);
    EXPECT_EQ(log.Count(LogLevel::Info, "Auto save"), autosaves) << "the menu stops it";
    EXPECT_TRUE((*(*Launch().Data().Collections[0].Levels)[2]->Pixels)[4]);
}

// An autosave that fails (full disk) does not count as saved: the way to the menu still writes
// the stitches.
TEST_F(SaveLifeCycleTest, AFailedAutosaveLeavesTheStitchesForTheMenuToSave) {
    GameLaunch& g = Started();
    g.OpenLevel(1);
    g.Stitch(5, 1.0f / 12);
    files.failWrites = true;
    // Just past the 30 second mark, so exactly one autosave is tried while the disk refuses
    // writes.
    g.backend.RunFor(31);
    EXPECT_EQ(log.Count(LogLevel::Info, "Auto save"), 1);
    files.failWrites = false;
    g.Raise(Events::CLICK_MENU);
    // The failed attempt is not counted, so this one write is the menu's. Had the autosave marked
    // the stitches as saved, it would be 0.
    EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    EXPECT_TRUE((*(*Launch().Data().Collections[0].Levels)[1]->Pixels)[5]);
}

// Files that are readable but hold the other kind of record, through a whole launch: each is
// reported, replaced by a fresh one of the right kind, and the sound files keep their progress.
TEST_F(SaveLifeCycleTest, FilesOfTheWrongRecordKindAreReplacedAtLaunch) {
    GameLaunch& first = Launch();
    first.Model().LoadLevelImage(2);
    first.Stitch(7, 0.1f);
    // Moves a main value away from its default; finding it true after the next launch proves that
    // the main record was started over.
    first.Data().IsSoundOn = false;
    first.Data().SaveAll();
    // The main file is copied first because the next line overwrites it. After both writes the two
    // files have changed places, each well formed but of the wrong kind.
    const std::vector<uint8_t> mainBytes = ReadBytes(data / "save.dat");
    WriteBytes(data / "save.dat", ReadBytes(data / "save_collection_1.dat"));
    WriteBytes(data / "save_collection_1.dat", mainBytes);

    GameLaunch& g = Launch();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Save file '" + data / "save.dat" + "' holds no main save record"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Save file '" + data / "save_collection_1.dat" +
                                               "' holds no collection record"),
              1);
    EXPECT_TRUE(g.Data().IsSoundOn) << "the main values start over";
    EXPECT_TRUE((*(*g.Data().Collections[0].Levels)[2]->Pixels)[7]) << "collection 0 is sound";
    EXPECT_EQ(ReadBack("save.dat").kind, Kind::SaveData);
    EXPECT_EQ(ReadBack("save_collection_1.dat").kind, Kind::SaveCollection);
    g.backend.Steps(3);
    // A second launch shows that the replacement files are themselves accepted and loaded as a
    // sound save.
    EXPECT_EQ(Launch().events->Count(Events::SAVE_LOADED), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Save successfully loaded!"), 1);
}

TEST_F(SaveLifeCycleTest, ReopeningALevelStartsAFreshWait) {
    GameLaunch& g = Started();
    g.OpenLevel(0);
    g.backend.RunFor(20);
    g.Raise(Events::CLICK_MENU);
    g.OpenLevel(1);
    // 20 and 20 seconds make 40 in open levels, more than an interval, but neither visit reaches
    // 30 by itself. The 10.1 seconds further down bring the second visit to 30.1 and its first
    // autosave.
    g.backend.RunFor(20);
    EXPECT_EQ(log.Count(LogLevel::Info, "Auto save"), 0);
    g.backend.RunFor(10.1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Auto save"), 1);
}

// A write that fails half way (full disk) or cannot replace the old file (read-only folder)
// leaves the previous file whole and readable; the game logs it and goes on.
TEST_F(SaveLifeCycleTest, FailedWritesLeaveThePreviousFilesIntact) {
    // Both rounds share one data folder. The second starts from the files the first left behind,
    // so it also depends on them having stayed whole.
    for (bool failRename : {false, true}) {
        SCOPED_TRACE(failRename ? "rename fails" : "write fails");
        GameLaunch& g = Launch();
        g.OpenLevel(0);
        g.Stitch(1, 0.1f);
        // A good save of cell 1 sets the state that must survive; cell 2 below is stitched when
        // saving no longer works.
        g.Data().SaveCurrentCollection();
        const std::vector<uint8_t> mainBefore = ReadBytes(data / "save.dat");
        const std::vector<uint8_t> collectionBefore = ReadBytes(data / "save_collection_0.dat");

        (failRename ? files.failRenames : files.failWrites) = true;
        g.Stitch(2, 0.2f);
        log.Clear();
        g.Raise(Events::CLICK_MENU);
        g.Data().SaveAll();
        (failRename ? files.failRenames : files.failWrites) = false;

        // The main file and collection 0 fail twice, on the way to the menu and in SaveAll(), and
        // collection 1 once. Reporting each file a single time gives 3 lines instead of 5.
        EXPECT_EQ(log.Count(LogLevel::Error), 3)
            << "one line per file not written, however often it fails";
        EXPECT_EQ(log.Count(LogLevel::Info, "All data successfully SAVED!"), 0);
        EXPECT_EQ(ReadBytes(data / "save.dat"), mainBefore);
        EXPECT_EQ(ReadBytes(data / "save_collection_0.dat"), collectionBefore);
        // The new contents first go to a separate file, and a failure at either stage has to clear
        // that away.
        for (const auto& entry : fs::directory_iterator(data.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << "no temporary file is left behind: " << entry.path();
        }
        g.backend.Steps(3);  // the game goes on

        GameLaunch& again = Launch();
        EXPECT_EQ(log.Count(LogLevel::Info, "Save successfully loaded!"), 1);
        EXPECT_TRUE((*(*again.Data().Collections[0].Levels)[0]->Pixels)[1]);
        // Cell 2 never reached the disk. That it is gone also shows that ending a launch in these
        // tests does not save by itself.
        EXPECT_FALSE((*(*again.Data().Collections[0].Levels)[0]->Pixels)[2]);
    }
}

TEST_F(SaveLifeCycleTest, QuittingWritesEachChangedFileOnceAndLeavesTheRestAsTheyAre) {
    // Creates the files, so that the next launch reads them and can tell which collections have
    // changed since.
    Launch();
    GameLaunch& g = Started();  // the files as this launch read them
    g.OpenLevel(0);
    g.Stitch(4, 0.1f);
    g.scene.GetServices().quit->Request("window closed");
    // A second request during or after the first must not save again, as the counts of one below
    // show.
    g.scene.GetServices().quit->Request("and a signal");
    EXPECT_EQ(Writes("save_collection_0.dat"), 1);
    EXPECT_EQ(Writes("save_collection_1.dat"), 0) << "unchanged since it was read";
    EXPECT_EQ(log.Count(LogLevel::Info, "All data successfully SAVED!"), 1);
    // Every file holds exactly what a full write would have put there.
    EXPECT_EQ(ReadBytes(data / "save.dat"), SaveFileFormat::WriteSaveData(g.Data()));
    for (int i = 0; i < 2; ++i) {
        const std::string name = "save_collection_" + std::to_string(i) + ".dat";
        EXPECT_EQ(ReadBytes(data / name),
                  SaveFileFormat::WriteSaveCollection(g.Data().Collections[static_cast<size_t>(i)]))
            << name;
    }

    // A file that went missing meanwhile is written again, changed or not.
    GameLaunch& again = Started();
    // Removed while the game runs: its record in memory is unchanged, so the quit has to look at
    // the disk as well to notice the loss.
    fs::remove(data / "save_collection_1.dat");
    again.scene.GetServices().quit->Request("window closed");
    EXPECT_EQ(Writes("save_collection_1.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 0);
    EXPECT_TRUE((*(*Launch().Data().Collections[0].Levels)[0]->Pixels)[4]);
}

// "--open C:L": the level is opened at the first frame, recorded and saved like one opened from
// the menu.
TEST_F(SaveLifeCycleTest, OpeningALevelOnStartRecordsItsStitches) {
    // Launch() cannot be used because it already steps the first frame, and the wish to open a
    // level has to be set before that.
    game.reset();
    game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
    game->game.OpenOnStart(1, 1);
    game->backend.Step();
    EXPECT_EQ(game->Data().CollectionIndex, 1);
    EXPECT_EQ(game->Data().LevelIndex, 1);
    // Width 5 belongs to picture "2" of the second collection, so the image was loaded along with
    // the two indices.
    EXPECT_EQ(game->Model().ImageWidth(), 5);
    game->Stitch(3, 0.05f);
    game->Raise(Events::CLICK_MENU);
    EXPECT_TRUE((*(*Launch().Data().Collections[1].Levels)[1]->Pixels)[3]);

    log.Clear();
    // Collection 9 does not exist, and asking for it is answered with an error in the log.
    Launch().game.OpenLevel(9, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "No collection 9 with pictures to open"), 1);
}

TEST_F(SaveLifeCycleTest, ReadOnlyDataFolderStillStartsTheGame) {
    fs::remove_all(data.Path());
    // With a plain file in place of the folder no save can be created below that path, whatever
    // rights the test runs with.
    std::ofstream(data.Path()) << "a file where the folder should be";
    GameLaunch& g = Launch();
    // At least one error, since the number of failed files is not the point; the game must still
    // finish loading and let a level be played.
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(g.events->Count(Events::SAVE_LOADED), 1);
    g.OpenLevel(0);
    g.Stitch(0, 0.1f);
    g.Raise(Events::CLICK_MENU);
    g.backend.Steps(2);
    // Puts a folder back at the path, so the fixture ends with what it set up.
    fs::remove(data.Path());
    fs::create_directories(data.Path());
}

}  // namespace
