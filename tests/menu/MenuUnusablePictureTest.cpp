// A collection holding a picture the board cannot use (no opaque pixel): its tile keeps its
// place, shows as unavailable and does not open; the other tiles open as usual. And the
// reported layout names the menu's tiles, tabs and buttons for scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu/MenuFixture.h"
#include "support/TestPictures.h"

namespace {

class MenuUnusablePicture : public ::testing::Test {
protected:
    LogCapture log;
    TempFolder data;
    TempFolder assets;
    std::optional<MenuLaunch> launch;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(assets / "collections/01-test");
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-test/1.png", 4, 4, 16));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-test/2.png", 4, 4, 0));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-test/3.png", 5, 3, 15));
        fs::create_symlink(fs::path(STITCH_ASSETS_DIR) / "ui", assets / "ui");
        launch.emplace(data.Path(), assets.Path());
        launch->Settle();
    }
};

TEST_F(MenuUnusablePicture, ItsTileShowsUnavailableAndDoesNotOpen) {
    MenuLaunch& l = *launch;
    ASSERT_EQ(l.Menu().Panels().size(), 3u);
    EXPECT_FALSE(l.Tile(0).IsUnavailable());
    EXPECT_TRUE(l.Tile(1).IsUnavailable());
    l.Tap(l.Tile(1));
    EXPECT_EQ(l.events->Count(Events::LEVEL_SELECTED), 0);
    l.Tap(l.Tile(0));
    EXPECT_EQ(l.events->Count(Events::LEVEL_SELECTED), 1);
    EXPECT_EQ(l.Data().LevelIndex, 0);
}

TEST_F(MenuUnusablePicture, TheReportedLayoutNamesTilesTabsAndButtons) {
    MenuLaunch& l = *launch;
    l.game->ReportLayout();
    l.backend.RunFor(0.5);
    int tiles = 0, tabs = 0, buttons = 0, unavailable = 0;
    for (const auto& line : log.Lines()) {
        const std::string& t = line.text;
        unavailable += t.rfind("Layout: tile 0 1 ", 0) == 0 && t.size() > 3 &&
                               t.compare(t.size() - 3, 3, " -1") == 0
                           ? 1
                           : 0;
        tiles += line.text.rfind("Layout: tile 0 ", 0) == 0 ? 1 : 0;
        tabs += line.text.rfind("Layout: tab 0 ", 0) == 0 ? 1 : 0;
        buttons += line.text.rfind("Layout: button options ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(tiles, 3);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(unavailable, 1);  // level 1 cannot be used: its percentage reads -1
}

}  // namespace
