// The picture cell cache: a later start takes every picture's size and cell count from it
// without decoding, a changed file is always counted again, a damaged cache is reported and
// rebuilt, and broken pictures are never kept, so their warning comes at every start.
#include "core/PictureCellCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/headless/LogCapture.h"
#include "support/CountingFileStore.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(PictureCellCacheFile, ReadsBackWhatItWroteAndRefusesDamagedText) {
    std::map<std::string, PictureCellCache::Entry> entries;
    entries["/assets/collections/01/1.png"] = {{461, 1798107371264928456, 1798107371264928457, 42},
                                               {40, 40, 1245}};
    entries["/assets/a picture with spaces.png"] = {{7, 1, 2, 3}, {3, 2, 0}};
    const std::string text = PictureCellCache::Format(entries);
    std::string error;
    const auto back = PictureCellCache::Parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, entries);

    std::string flipped = text;
    flipped[flipped.find("1245")] = '2';  // 2245 cells still parses as an entry
    std::string overfull = text;
    overfull.replace(overfull.find("40 40 1245"), 10, "40 40 1601");
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"another file", "not the cache at all\n"},
        {"another version", "stitchbook picture cells 0\ncheck 1\n"},
        {"cut short", text.substr(0, text.size() / 2)},
        {"no checksum", text.substr(0, text.rfind("check "))},
        {"a digit changed", flipped},
        {"more cells than pixels", overfull},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        error.clear();
        EXPECT_FALSE(PictureCellCache::Parse(d.text, error));
        EXPECT_FALSE(error.empty());
    }
}

class PictureCellCacheTest : public ::testing::Test {
protected:
    TempFolder assets;
    TempFolder data;
    CountingFileStore files;
    LogCapture log;
    std::unique_ptr<GameLaunch> game;

    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(TestPictures::WritePng(Picture(n), 4, 4, 8 + n));
        }
    }
    std::string Picture(int n) { return assets / ("collections/01-first/" + std::to_string(n) + ".png"); }
    std::string CachePath() { return data / PictureCellCache::FILE_NAME; }

    GameLaunch& Launch() {
        game.reset();
        files.writes.clear();
        log.Clear();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
        game->backend.Step();
        return *game;
    }
    int Warnings(const std::string& text) {
        int n = 0;
        for (const LogCapture::Line& l : log.Lines()) {
            n += l.level == LogLevel::Warning && l.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::vector<int> Cells(GameLaunch& g) {
        std::vector<int> cells;
        for (const PictureInfo& p : g.Model().Images()[0]) {
            cells.push_back(p.cells);
        }
        return cells;
    }
};

TEST_F(PictureCellCacheTest, ALaterStartCountsNothingAndWritesNothing) {
    GameLaunch& first = Launch();
    EXPECT_EQ(first.Model().CellCache().Hits(), 0);
    EXPECT_EQ(files.writes[PictureCellCache::FILE_NAME], 1);
    EXPECT_EQ(Cells(first), (std::vector<int>{9, 10, 11, 12}));

    GameLaunch& second = Launch();
    EXPECT_EQ(second.Model().CellCache().Hits(), 4);
    EXPECT_EQ(second.Model().CellCache().Misses(), 0);
    EXPECT_EQ(files.writes[PictureCellCache::FILE_NAME], 0) << "nothing changed";
    EXPECT_EQ(Cells(second), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // The pixels come from the file when asked for, and match the counts.
    const ModelController::Picture picture = second.Model().GetPicture(0, 3);
    ASSERT_TRUE(picture);
    EXPECT_EQ(LevelImage::PixelCountInImage(*picture), 12);
}

// A picture replaced by one of the same byte size and the same modification time (a copy that
// keeps times, a tool that restores them) is still counted again: its status-change time moved.
TEST_F(PictureCellCacheTest, AChangedPictureIsAlwaysCountedAgain) {
    Launch();
    game.reset();
    const std::string path = Picture(2);
    const auto size = fs::file_size(path);
    const auto time = fs::last_write_time(path);
    ASSERT_TRUE(TestPictures::WritePng(path, 4, 4, 15));
    if (fs::file_size(path) < size) {
        fs::resize_file(path, size);  // bytes after the end of a PNG are not read
    }
    fs::last_write_time(path, time);

    GameLaunch& g = Launch();
    if (fs::file_size(path) == size) {
        EXPECT_EQ(g.Model().CellCache().Hits(), 3);
    }
    EXPECT_EQ(Cells(g), (std::vector<int>{9, 15, 11, 12}));
    EXPECT_EQ(Warnings("image from collection (0) is different"), 1)
        << "the saved record of the changed picture starts afresh";
    EXPECT_EQ(Warnings("1 pictures changed since they were counted"), 1);
    EXPECT_EQ(files.writes[PictureCellCache::FILE_NAME], 1);

    // Gone, added: the cache follows the folder.
    game.reset();
    fs::remove(Picture(4));
    ASSERT_TRUE(TestPictures::WritePng(Picture(5), 2, 2, 3));
    GameLaunch& h = Launch();
    EXPECT_EQ(Cells(h), (std::vector<int>{9, 15, 11, 3}));
    EXPECT_EQ(ReadText(CachePath()).find("/4.png"), std::string::npos);
}

// A cache entry that is well formed and matches its file's stamp but lies about the picture (a
// forged or damaged entry) cannot reset the progress saved for it: the disagreement with the
// save is settled by decoding the file.
TEST_F(PictureCellCacheTest, AWrongEntryCannotOverrideTheSave) {
    GameLaunch& first = Launch();
    first.OpenLevel(1);
    first.Stitch(3, 0.1f);
    first.Data().SaveAll();
    game.reset();
    std::string error;
    std::optional<std::map<std::string, PictureCellCache::Entry>> entries =
        PictureCellCache::Parse(ReadText(CachePath()), error);
    ASSERT_TRUE(entries) << error;
    const std::string key = fs::absolute(Picture(2)).lexically_normal().string();
    ASSERT_TRUE(entries->count(key));
    (*entries)[key].counts = {5, 3, 15};
    std::ofstream(CachePath(), std::ios::trunc) << PictureCellCache::Format(*entries);

    GameLaunch& g = Launch();
    EXPECT_EQ(Cells(g), (std::vector<int>{9, 10, 11, 12})) << "the file's own counts";
    EXPECT_TRUE((*(*g.Data().Collections[0].Levels)[1]->Pixels)[3]) << "the stitch is kept";
    EXPECT_EQ(Warnings("is different"), 0);
    EXPECT_EQ(Warnings("The cell cache was wrong about"), 1);
    game.reset();
    GameLaunch& h = Launch();
    EXPECT_EQ(Warnings("The cell cache was wrong about"), 0) << "the cache was mended";
    EXPECT_TRUE((*(*h.Data().Collections[0].Levels)[1]->Pixels)[3]);
}

TEST_F(PictureCellCacheTest, ADamagedCacheIsReportedAndRebuilt) {
    Launch();
    game.reset();
    const std::string good = ReadText(CachePath());
    std::string lying = good;
    lying.replace(lying.find(" 4 4 10 "), 8, " 4 4 16 ");  // a count that no longer matches its checksum
    for (const std::string& text : {std::string("garbage\n"), good.substr(0, good.size() - 5), lying}) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteText(CachePath(), text);
        GameLaunch& g = Launch();
        EXPECT_EQ(Warnings("Picture cell cache"), 1);
        EXPECT_EQ(Cells(g), (std::vector<int>{9, 10, 11, 12}));
        EXPECT_EQ(log.Count(LogLevel::Info, "Save successfully loaded!"), 1) << "no record was reset";
        EXPECT_EQ(ReadText(CachePath()), good) << "rebuilt";
        game.reset();
    }
}

TEST_F(PictureCellCacheTest, ABrokenPictureIsNeverKeptAndWarnsAtEveryStart) {
    WriteText(Picture(3), "not a PNG inside");
    for (int start = 0; start < 2; ++start) {
        GameLaunch& g = Launch();
        EXPECT_EQ(Warnings("3.png' could not be decoded"), 1) << "start " << start;
        EXPECT_FALSE(g.Model().IsPictureUsable(0, 2));
        EXPECT_EQ(g.Model().GetPicture(0, 2), nullptr);
    }
    EXPECT_EQ(ReadText(CachePath()).find("/3.png"), std::string::npos);
}

// A picture that changes while the game runs is not opened with the numbers its saved record
// was checked against: it becomes unusable, with a warning naming it.
// Pictures the menu shows are read once and held, so only a collection not shown yet is read
// after the change.
TEST_F(PictureCellCacheTest, APictureChangedWhileTheGameRunsIsNotOpened) {
    const std::string second = assets / "collections/02-second/";
    ASSERT_TRUE(TestPictures::WritePng(second + "1.png", 4, 4, 9));
    ASSERT_TRUE(TestPictures::WritePng(second + "2.png", 4, 4, 9));
    GameLaunch& g = Launch();
    ASSERT_TRUE(TestPictures::WritePng(second + "1.png", 4, 4, 16));
    EXPECT_EQ(g.Model().GetPicture(1, 0), nullptr);
    EXPECT_EQ(Warnings("1.png' changed while the game ran"), 1);
    EXPECT_FALSE(g.Model().IsPictureUsable(1, 0));
    EXPECT_TRUE(g.Model().GetPicture(1, 1)) << "the unchanged one opens";
}

TEST_F(PictureCellCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheNextStartItsCounting) {
    files.failWrites = true;
    GameLaunch& g = Launch();
    EXPECT_EQ(Warnings("Picture cell cache"), 1);
    EXPECT_EQ(Cells(g), (std::vector<int>{9, 10, 11, 12}));
    files.failWrites = false;
    GameLaunch& h = Launch();
    EXPECT_EQ(h.Model().CellCache().Hits(), 0);
    EXPECT_EQ(files.writes[PictureCellCache::FILE_NAME], 1);
}

}  // namespace
