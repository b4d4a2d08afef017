// The picture library as it ships in assets/: the catalogue loads every collection folder in
// the order of its numbered files without a complaint, every picture fits the board's pool and
// has a palette the palette bar can show, and the manifest of the collections drawer describes
// the folders that are really there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/LevelImage.h"
#include "engine/Resources.h"
#include "engine/headless/LogCapture.h"
#include "game/GameScene.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The path is compiled in, so these tests read the real assets and fail when the shipped pictures
// break a rule.
const std::string ASSETS = STITCH_ASSETS_DIR;

// The collection folders (NN-name) under assets/collections, sorted by name.
std::vector<std::string> CollectionFolders() {
    std::vector<std::string> folders;
    // regex_match must cover the whole name, so "1-cats" or "01-Cats" would not count as a
    // collection, and index.json is passed over.
    const std::regex pattern("[0-9][0-9]-[a-z0-9-]+");
    for (const fs::directory_entry& entry : fs::directory_iterator(ASSETS + "/collections")) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory() && std::regex_match(name, pattern)) {
            folders.push_back(name);
        }
    }
    // A directory iterator promises no order, while the tests pair folders with collections by
    // index. The two-digit prefix makes the order by name the order by number.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Counts the files directly inside the folder; the extension is compared exactly, so ".PNG" does
// not count. A folder that does not exist makes the iterator throw, which fails the calling test.
int PngCount(const std::string& folder) {
    int n = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(ASSETS + "/collections/" + folder)) {
        n += entry.path().extension() == ".png" ? 1 : 0;
    }
    return n;
}

}  // namespace

// Starts the whole game for each test, with the real assets and an empty temporary data folder, so
// no earlier save can affect the result.
class LibraryTest : public ::testing::Test {
protected:
    TempFolder data;
    // Must exist before SetUp starts the game, because the messages of the launch are part of what
    // the tests check.
    LogCapture log;  // outlives the launch
    std::unique_ptr<GameLaunch> game;

    void SetUp() override {
        // A fatal failure here skips the test body but not TearDown, where resetting the still
        // empty pointer does nothing.
        ASSERT_FALSE(data.Path().empty());
        game = std::make_unique<GameLaunch>(data.Path(), ASSETS, nullptr);
        game->backend.Step();
    }
    void TearDown() override { game.reset(); }

    // The outer index is the collection, the inner one the picture within it, both from 0.
    const std::vector<std::vector<PictureInfo>>& Images() {
        return game->Model().Images();
    }
};

TEST_F(LibraryTest, CatalogueLoadsEveryCollectionInNumberOrderWithoutAWarning) {
    std::vector<std::string> folders = CollectionFolders();
    ASSERT_GE(folders.size(), 10u);
    // Stops the test on a mismatch, since the loop indexes both lists with the same number.
    ASSERT_EQ(Images().size(), folders.size());
    for (size_t c = 0; c < folders.size(); ++c) {
        SCOPED_TRACE(folders[c]);
        const auto& pictures = Images()[c];
        EXPECT_EQ(static_cast<int>(pictures.size()), PngCount(folders[c]))
            << "a picture was refused";
        for (size_t i = 0; i < pictures.size(); ++i) {
            // Sorting the names as text would put "10" before "2"; this check holds the catalogue
            // to the order of the numbers.
            EXPECT_EQ(pictures[i].name, std::to_string(i + 1)) << "pictures are numbered 1..n";
        }
    }
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}

TEST_F(LibraryTest, EveryPictureFitsThePoolAndHasTwoToSixteenSolidColours) {
    std::vector<std::string> folders = CollectionFolders();
    ASSERT_EQ(Images().size(), folders.size());
    int total = 0;
    for (size_t c = 0; c < Images().size(); ++c) {
        for (size_t i = 0; i < Images()[c].size(); ++i) {
            const PictureInfo& info = Images()[c][i];
            SCOPED_TRACE(folders[c] + "/" + info.name + ".png");
            const ModelController::Picture picture =
                game->Model().GetPicture(static_cast<int>(c), static_cast<int>(i));
            // The code below dereferences the picture, so one that does not load has to end the
            // test here.
            ASSERT_TRUE(picture);
            int cells = LevelImage::PixelCountInImage(*picture);
            EXPECT_EQ(cells, info.cells) << "counted at start as the pixels have it";
            EXPECT_GT(cells, 0);
            // A picture may use the pool up to its last entry, but one cell more would not fit.
            EXPECT_LE(cells, GameScene::POOL_SIZE);
            std::unordered_set<Color, ColorHash> colours;
            int soft = 0;
            // Pixels with alpha 0 are background and give no colour. Of the rest, the set keeps
            // the distinct colours, and soft counts those with an alpha strictly between none and
            // full.
            for (const Color& p : picture->pixels) {
                if (p.a != 0) {
                    colours.insert(p);
                    soft += p.a == 1.0f ? 0 : 1;
                }
            }
            EXPECT_GE(colours.size(), 2u);
            EXPECT_LE(colours.size(), 16u);
            EXPECT_EQ(soft, 0) << "cells must be fully opaque, the background fully transparent";
            ++total;
        }
    }
    // Keeps the test from passing on a library that is nearly empty, where the loops would have
    // little to check.
    EXPECT_GE(total, 200);
}

TEST_F(LibraryTest, ManifestDescribesTheFoldersAndTheirCovers) {
    std::ifstream in(ASSETS + "/collections/index.json");
    ASSERT_TRUE(in) << "assets/collections/index.json is missing";
    // With exceptions turned off, broken JSON gives a discarded value, which is not an array, so
    // the next line reports it.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.is_array()) << "index.json is not a JSON array";

    std::vector<std::string> folders;
    std::set<std::string> keys;
    const std::regex keyPattern("COLLECTION_[A-Z0-9_]+");
    for (const nlohmann::json& entry : manifest) {
        ASSERT_TRUE(entry.is_object());
        // A missing field reads as the default given here, and the checks below refuse those
        // defaults: an empty key does not match the pattern, and -1 can never equal a file count.
        std::string folder = entry.value("folder", "");
        SCOPED_TRACE(folder);
        folders.push_back(folder);
        std::string key = entry.value("nameKey", "");
        EXPECT_TRUE(std::regex_match(key, keyPattern)) << key;
        EXPECT_TRUE(keys.insert(key).second) << "name key used twice: " << key;
        EXPECT_EQ(entry.value("count", -1), PngCount(folder));
        std::string cover = entry.value("cover", "");
        // The cover path is relative to the assets folder and follows from the folder name alone.
        EXPECT_EQ(cover, "ui/covers/" + folder + ".png");
        auto texture = Resources::LoadPicture(ASSETS + "/" + cover);
        ASSERT_TRUE(texture) << "cover does not load: " << cover;
        EXPECT_EQ(texture->width, texture->height) << "covers are square";
    }
    // Comparing the whole lists catches a missing entry, a repeated one and a wrong order at once.
    EXPECT_EQ(folders, CollectionFolders()) << "one entry per folder, in folder order";
    // Read after the loop, so that it also covers messages logged while the covers were loaded.
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}
