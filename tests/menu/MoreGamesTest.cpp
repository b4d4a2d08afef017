// The more-games lists: the data file's reading, the menu's tile only while a game is listed,
// and an entry that hands the store address of its game to the platform.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu/ButtonMore.h"
#include "engine/ui/RectTransform.h"
#include "menu/ItemMore.h"
#include "menu/MenuFixture.h"
#include "menu/MoreGamesFile.h"
#include "menu/MorePanel.h"

namespace {

const std::string FIXTURE = std::string(STITCH_TEST_DATA_DIR) + "/menu/more_games.json";

TEST(MoreGamesFile, ReadsBothListsAndLeavesOutBadEntries) {
    LogCapture log;
    const MoreGamesFile file = MoreGamesFile::Read(FIXTURE);
    ASSERT_EQ(file.series.size(), 2u);
    EXPECT_EQ(file.series[0].appId, "com.example.stitchbook.flowers");
    EXPECT_EQ(file.series[0].icon, "ui/covers/08-garden.png");
    ASSERT_EQ(file.other.size(), 1u);  // an id with spaces and slashes, and one without an id
    EXPECT_EQ(file.other[0].appId, "com.example.puzzles");
}

TEST(MoreGamesFile, MissingBrokenAndShippedFilesListNoGames) {
    LogCapture log;
    EXPECT_TRUE(MoreGamesFile::Read("/no/such/more_games.json").series.empty());
    for (const char* text : {"", "[1, 2]", "{\"series\": 3}", "{\"series\": [", "null"}) {
        const MoreGamesFile file = MoreGamesFile::Parse(text, "test");
        EXPECT_TRUE(file.series.empty() && file.other.empty()) << text;
    }
    const MoreGamesFile shipped =
        MoreGamesFile::Read(std::string(STITCH_ASSETS_DIR) + "/more_games.json");
    EXPECT_TRUE(shipped.series.empty());
    EXPECT_TRUE(shipped.other.empty());
}

// The game's assets with the fixture list in place of the shipped one.
class MoreGamesMenu : public ::testing::Test {
protected:
    LogCapture log;
    TempFolder data;
    TempFolder assets;
    std::optional<MenuLaunch> launch;

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path real(STITCH_ASSETS_DIR);
        for (const char* entry : {"collections", "ui", "sounds", "tutorial.png"}) {
            fs::create_symlink(real / entry, fs::path(assets.Path()) / entry);
        }
        fs::copy_file(FIXTURE, fs::path(assets.Path()) / GameScene::MORE_GAMES_FILE);
        launch.emplace(data.Path(), assets.Path());
        launch->Settle();
    }
};

TEST_F(MoreGamesMenu, TheLastTileOpensThePanelAndAnEntryItsStorePage) {
    MenuLaunch& l = *launch;
    ButtonMore* more = l.Menu().GetButtonMore();
    ASSERT_TRUE(more);
    // The last cell of the grid, after every level tile.
    SceneObject* content = more->Object().Parent();
    EXPECT_EQ(content->Child(content->ChildCount() - 1), &more->Object());
    l.Tap(*more);
    EXPECT_EQ(l.events->Count(Events::CLICK_MORE), 1);

    MorePanel& panel = *l.game->morePanel;
    ASSERT_EQ(panel.Items().size(), 3u);
    EXPECT_EQ(panel.Items()[2]->Link(), "com.example.puzzles");
    l.backend.RunFor(0.5);  // the panel grows in
    l.Tap(*panel.Items()[0].Get());
    const auto& urls = l.backend.GetPlatform().openedUrls;
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "market://details?id=com.example.stitchbook.flowers");
    // A rebuild makes a new tile; the panel's entries stay.
    l.Menu().SelectCollection(1);
    l.Step(2);
    EXPECT_NE(l.Menu().GetButtonMore(), nullptr);
    EXPECT_EQ(panel.Items().size(), 3u);
}

TEST_F(MoreGamesMenu, AnEntryHeldWhileThePanelClosesIsAtRestWhenItOpensAgain) {
    MenuLaunch& l = *launch;
    l.Tap(*l.Menu().GetButtonMore());
    l.backend.RunFor(0.5);
    MorePanel& panel = *l.game->morePanel;
    ItemMore& entry = *panel.Items()[0].Get();
    l.backend.FingerDown(4, l.Centre(entry));
    l.Step(2);
    ASSERT_TRUE(entry.IsPressed());
    // The back key closes the panel under the finger; the finger lifts once it has gone.
    l.backend.KeyDown(Key::Escape);
    l.backend.RunFor(1.0);
    l.backend.FingerUp(4, l.Centre(entry));
    l.Step(2);
    l.Tap(*l.Menu().GetButtonMore());
    l.backend.RunFor(0.5);
    EXPECT_FALSE(entry.IsPressed());
}

}  // namespace
