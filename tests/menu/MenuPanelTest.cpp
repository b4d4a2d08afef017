// The menu as GameScene builds it over the game's own pictures: the grid of the saved
// collection, locks, opening pictures through the ad pacing, the refresh on the way back, the
// grid's thumbnails across rebuilds, and what the menu does with its input while a choice waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ads/AdsController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/LevelThumbnails.h"
#include "menu/MenuFixture.h"
#include "screens/CanvasController.h"
#include "screens/Tooltip.h"
#include "uikit/MyButton.h"

namespace {

constexpr int ANIMALS = 2;  // 27 pictures

class MenuPanelTest : public ::testing::Test {
protected:
    LogCapture log;
    TempFolder data;
    std::optional<MenuLaunch> launch;

    void SetUp() override { Start(); }
    void Start() {
        launch.reset();
        launch.emplace(data.Path(), STITCH_ASSETS_DIR);
        launch->Settle();
    }
    MenuLaunch& L() { return *launch; }
    AdsController& Ads() { return *L().game->adsController; }
    int Selected() { return L().events->Count(Events::LEVEL_SELECTED); }
    // Shows collection `c` as a tap on its tab would.
    void Show(int c) {
        L().Menu().SelectCollection(c);
        L().Step(3);
    }
    // A level opened from the menu, stitched, and the player back on the menu.
    void StitchAndReturn(int level, const std::vector<int>& cells, float percentage) {
        L().Tap(L().Tile(level));
        ASSERT_EQ(L().Data().LevelIndex, level);
        for (int cell : cells) {
            L().Data().SetPixelInCurrentLevel(cell, true, percentage);
        }
        EventManager::TriggerEvent(Events::CLICK_MENU);
        L().backend.RunFor(1.0);
    }
};

TEST_F(MenuPanelTest, BuildsTheSavedCollectionWithItsFirstThirdOpen) {
    Show(ANIMALS);
    const auto& pictures = L().Model().Images()[ANIMALS];
    ASSERT_EQ(L().Menu().Panels().size(), pictures.size());
    // A fresh save of the collection: the tiles show its locks, an open first part and the rest
    // locked (the formula itself is the save's own test).
    const auto& locks = *L().Model().Data().Collections[ANIMALS].IsLevelLocked;
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        EXPECT_EQ(L().Tile(i).IsLocked(), locks[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(L().Tile(i).ProgressText(), "0%");
    }
    EXPECT_FALSE(L().Tile(0).IsLocked());
    EXPECT_TRUE(L().Tile(static_cast<int>(pictures.size()) - 1).IsLocked());
    // The shipped more-games list is empty: no tile for an empty panel.
    EXPECT_EQ(L().Menu().GetButtonMore(), nullptr);
    // The tab of the shown collection is the opaque one.
    for (const auto& tab : L().Menu().Collections()) {
        EXPECT_EQ(tab->IsSelected(), tab->Index() == ANIMALS);
    }
}

// A collection change reads the pictures of the first screen of tiles at once and the others a
// few a frame after it, so the change costs what the player sees; a tile waiting for its
// thumbnail shows no blank square, and a refresh meanwhile does not read its picture early.
TEST_F(MenuPanelTest, ThumbnailsBelowTheFirstScreenFollowInTheNextFrames) {
    L().Menu().SelectCollection(ANIMALS);
    const size_t tiles = L().Menu().Panels().size();
    const size_t first = L().Menu().ThumbnailsShown();
    ASSERT_GT(first, 0u);
    ASSERT_LT(first, tiles) << "27 tiles are more than one screen";
    EXPECT_EQ(first % 3, 0u) << "whole rows of three";
    for (size_t i = 0; i < tiles; ++i) {
        EXPECT_EQ(L().Tile(static_cast<int>(i)).ShowsPicture(), i < first) << i;
    }
    L().Menu().RefreshTiles();
    EXPECT_EQ(L().Menu().ThumbnailsShown(), first);
    const size_t frames =
        (tiles - first + MenuLayout::THUMBNAILS_PER_FRAME - 1) / MenuLayout::THUMBNAILS_PER_FRAME;
    L().Step(static_cast<int>(frames));
    EXPECT_EQ(L().Menu().ThumbnailsShown(), tiles);
    for (size_t i = 0; i < tiles; ++i) {
        EXPECT_TRUE(L().Tile(static_cast<int>(i)).ShowsPicture()) << i;
    }
}

TEST_F(MenuPanelTest, ARefreshAfterALevelShowsItsStitchesAndPercentage) {
    StitchAndReturn(0, {0, 1, 2}, 0.375f);
    LevelPanel& tile = L().Tile(0);
    EXPECT_EQ(tile.ProgressText(), "38%");
    // The thumbnail shows the three stitched cells in colour and the others grey.
    const ModelController::Picture picture = L().Model().GetPicture(0, 0);
    ASSERT_TRUE(picture);
    const LevelImage* level = L().Data().TryGetLevel(0);
    ASSERT_TRUE(level);
    const Texture drawn = LevelThumbnails::Draw(*picture, level);
    int coloured = 0, cell = 0;
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
        if (picture->pixels[i].a == 0) {
            EXPECT_EQ(drawn.pixels[i].a, 0);
            continue;
        }
        const Color& d = drawn.pixels[i];
        const bool grey = d.r == d.g && d.g == d.b;
        if (cell < 3) {
            EXPECT_EQ(d, picture->pixels[i]) << "stitched cell " << cell;
            ++coloured;
        } else {
            EXPECT_TRUE(grey || picture->pixels[i] == d) << "cell " << cell;
        }
        ++cell;
    }
    EXPECT_EQ(coloured, 3);
    // The tile's texture was redrawn in place for the new stitches.
    EXPECT_GE(L().Menu().Thumbnails().Draws(), L().Menu().Panels().size() + 1);

    // Everything but the last cell: an unfinished picture tops out at 99 %.
    StitchAndReturn(0, {3}, 0.996f);
    EXPECT_EQ(L().Tile(0).ProgressText(), "99%");
}

TEST_F(MenuPanelTest, ALockedTileUnlocksThroughTheRewardAndStaysOpenAfterARestart) {
    Show(ANIMALS);
    const int locked = 10;  // the first locked one, on the screen
    ASSERT_TRUE(L().Tile(locked).IsLocked());
    L().Tap(L().Tile(locked));
    EXPECT_EQ(Ads().RewardedRequests(), 1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(L().Data().IsImageLocked(locked));
    EXPECT_EQ(L().Data().LevelIndex, locked);
    EventManager::TriggerEvent(Events::CLICK_MENU);
    L().backend.RunFor(1.0);
    EXPECT_FALSE(L().Tile(locked).IsLocked());

    Start();  // the same data folder: the unlock was written
    EXPECT_EQ(L().Data().CollectionIndex, ANIMALS);
    EXPECT_FALSE(L().Tile(locked).IsLocked());
    EXPECT_TRUE(L().Tile(locked + 1).IsLocked());
}

TEST_F(MenuPanelTest, AFailedRewardedAdKeepsTheLockAndShowsTheMessage) {
    Show(ANIMALS);
    Ads().SetRewardedAvailable(false);
    L().Tap(L().Tile(10));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(L().events->Count(Events::ERROR_REWARDED), 1);
    EXPECT_TRUE(L().Data().IsImageLocked(10));
    // Every failed tap shows the message over the tile that was tapped, also a tap on the tile
    // under the message while it shows (the message lets taps through).
    RectTransform* card = L().Menu().MessageCard();
    int failures = 1;
    for (int tile : {10, 11, 11}) {
        if (failures > 1) {
            L().Tap(L().Tile(tile));
        }
        L().Step(20);
        EXPECT_EQ(L().events->Count(Events::ERROR_REWARDED), failures) << tile;
        ASSERT_TRUE(card->Object().ActiveInHierarchy()) << tile;
        EXPECT_GT(card->LocalScale().x, 0.5f) << "grown again for tile " << tile;
        const UiRect message = card->ScreenRect();
        const UiRect at = L().Tile(tile).Panel()->ScreenRect();
        EXPECT_LE(std::fabs(message.y + message.height * 0.5f - (at.y + at.height * 0.5f)),
                  at.height * 0.5f)
            << "over tile " << tile;
        ++failures;
    }
    // The menu takes taps again: a retry with an advertisement opens the level.
    Ads().SetRewardedAvailable(true);
    L().backend.RunFor(2.0);
    L().Tap(L().Tile(10));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(MenuPanelTest, NoPointerInputWhileAChoiceWaitsForItsAdvertisement) {
    Show(ANIMALS);
    Ads().SetHoldRequests(true);
    L().Tap(L().Tile(0));
    EXPECT_TRUE(L().Menu().IsWaitingForLevel());
    EXPECT_EQ(Selected(), 0);
    // Another tile, another collection's tab and the options button all do nothing now.
    L().Tap(L().Tile(1));
    L().Tap(*L().Menu().Collections()[0].Get());
    L().Tap(*L().Menu().ButtonOptions());
    EXPECT_EQ(Ads().InterstitialRequests(), 1);
    EXPECT_EQ(L().Data().CollectionIndex, ANIMALS);
    EXPECT_FALSE(L().Menu().IsOptionsOpen());
    // The advertisement closes: the first choice opens, in its collection.
    ASSERT_TRUE(Ads().ReleaseHeld());
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(L().Data().LevelIndex, 0);
    EXPECT_FALSE(L().Menu().IsWaitingForLevel());
}

TEST_F(MenuPanelTest, AWaitingChoiceDoesNothingOnceTheTutorialRuns) {
    Ads().SetHoldRequests(true);
    L().Tap(L().Tile(1));
    L().Model().IsTutorial = true;  // the tutorial started meanwhile
    ASSERT_TRUE(Ads().ReleaseHeld());
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(L().Menu().IsWaitingForLevel());
}

TEST_F(MenuPanelTest, ScrollViewDragsNeverOpenATile) {
    Show(ANIMALS);
    const Vec2 at = MenuLaunch::Centre(L().Tile(4));
    L().Drag(at, at + Vec2{0, 300});
    L().Drag(at, at + Vec2{0, -300});
    L().Drag(at, at + Vec2{40, 0});
    // The mouse alike.
    L().backend.MouseMove(at);
    L().Step();
    L().backend.MouseDown();
    L().Step();
    for (int i = 1; i <= 10; ++i) {
        L().backend.MouseMove(at + Vec2{0, 30.0f * static_cast<float>(i)});
        L().Step();
    }
    L().backend.MouseUp();
    L().Step(2);
    EXPECT_EQ(Selected(), 0);
    // A plain tap still opens one (the grid back at its top).
    L().backend.RunFor(2.0);
    Show(ANIMALS);
    L().Tap(L().Tile(0));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(MenuPanelTest, GridRebuildsReleaseTheThumbnailsOfCollectionsLeftBehind) {
    const size_t collections = L().Model().Images().size();
    ASSERT_GT(collections, 3u);
    auto cycle = [&] {
        size_t most = 0;
        for (size_t c = 0; c < collections; ++c) {
            Show(static_cast<int>(c));
            most = std::max(most, L().backend.GetRenderer().LiveTextures());
            EXPECT_LE(L().Menu().Thumbnails().Count(), 27u * LevelThumbnails::KEPT_COLLECTIONS);
        }
        return most;
    };
    const size_t first = cycle();
    const size_t afterFirst = L().backend.GetRenderer().LiveTextures();
    const size_t second = cycle();
    const size_t afterSecond = L().backend.GetRenderer().LiveTextures();
    EXPECT_EQ(afterFirst, afterSecond);
    EXPECT_EQ(first, second);
    // The same collection again reuses its thumbnails: no new drawing, no new textures.
    const size_t draws = L().Menu().Thumbnails().Draws();
    Show(static_cast<int>(collections - 1));
    EXPECT_EQ(L().Menu().Thumbnails().Draws(), draws);
    EXPECT_EQ(L().backend.GetRenderer().LiveTextures(), afterSecond);
}

TEST_F(MenuPanelTest, OptionsPanelOpensClosesByItsTintAndClosesWhenAPictureOpens) {
    CanvasController& screens = *L().game->canvasController;
    L().Tap(*L().Menu().ButtonOptions());
    L().backend.RunFor(0.5);
    EXPECT_TRUE(L().Menu().IsOptionsOpen());
    EXPECT_EQ(screens.CurrentPanel(), PanelStates::Options);
    EXPECT_TRUE(L().Menu().OptionsPanel()->Object().ActiveInHierarchy());
    // A tap on the tint below the panel closes it.
    L().TapAt({270, 100});
    L().backend.RunFor(0.5);
    EXPECT_FALSE(L().Menu().IsOptionsOpen());
    EXPECT_EQ(screens.CurrentPanel(), PanelStates::Menu);
    EXPECT_FALSE(L().Menu().OptionsPanel()->Object().ActiveSelf());

    L().Tap(*L().Menu().ButtonOptions());
    L().backend.RunFor(0.1);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
    EXPECT_FALSE(L().Menu().OptionsPanel()->Object().ActiveSelf());
    EXPECT_FALSE(L().Menu().TintOptionsButton()->Object().ActiveInHierarchy());
    EXPECT_FALSE(L().Menu().TintOptionsButton()->Interactable());
}

TEST_F(MenuPanelTest, OptionsButtonsRaiseTheirEvents) {
    struct Case {
        MyButton* (MenuPanel::*button)() const;
        std::string_view event;
    };
    for (const Case& c : {Case{&MenuPanel::ButtonHelp, Events::CLICK_HELP},
                          Case{&MenuPanel::ButtonSettings, Events::CLICK_SETTINGS},
                          Case{&MenuPanel::ButtonExit, Events::CLICK_EXIT}}) {
        Start();  // each from a fresh menu: the tutorial and the dialogs cover it
        L().Tap(*L().Menu().ButtonOptions());
        L().backend.RunFor(0.5);
        L().Tap(*(L().Menu().*c.button)());
        L().backend.RunFor(0.5);
        EXPECT_EQ(L().events->Count(c.event), 1) << c.event;
        EXPECT_FALSE(L().Menu().IsOptionsOpen()) << c.event;
    }
}

TEST_F(MenuPanelTest, DrawerToggleShortensAndRestoresTheGrid) {
    ASSERT_TRUE(L().Data().IsCollectionsOpened);
    const float top = L().Menu().TopPadding();
    const float full = L().Menu().LevelsScaleY();
    RectTransform& scroll = *L().Menu().LevelScrollView();
    EXPECT_FLOAT_EQ(scroll.SizeDelta().y, full - top - MenuLayout::COLLECTION_HEIGHT);
    L().Tap(*L().Menu().ButtonCollections());
    L().backend.RunFor(0.5);
    EXPECT_FALSE(L().Data().IsCollectionsOpened);
    EXPECT_FLOAT_EQ(scroll.SizeDelta().y, full - top);
    EXPECT_FALSE(L().Menu().Collections()[0]->Object().ActiveInHierarchy());
    // Twice quickly: the flag ends where it started.
    L().Tap(*L().Menu().ButtonCollections());
    L().Tap(*L().Menu().ButtonCollections());
    L().backend.RunFor(0.5);
    EXPECT_FALSE(L().Data().IsCollectionsOpened);
    EXPECT_FLOAT_EQ(scroll.SizeDelta().y, full - top);
}

TEST_F(MenuPanelTest, ATabShowsItsCollection) {
    L().Tap(*L().Menu().Collections()[1].Get());
    EXPECT_EQ(L().Data().CollectionIndex, 1);
    EXPECT_EQ(L().Menu().Panels().size(), L().Model().Images()[1].size());
    EXPECT_TRUE(L().Menu().Collections()[1]->IsSelected());
    EXPECT_FALSE(L().Menu().Collections()[0]->IsSelected());
}

TEST_F(MenuPanelTest, TheBannerPadsTheGridInCanvasUnits) {
    L().backend.SetDpi(420);
    L().Step();
    GridLayout* grid = L().Menu().LevelScrollView()->Object().Child(0)->GetComponent<GridLayout>();
    ASSERT_TRUE(grid);
    const float before = grid->GetPadding().bottom;
    EventManager::TriggerEvent(Events::BANNER_LOADED);
    const float banner = AdsController::GetBannerHeight(L().scene.GetServices().screen);
    ASSERT_GT(banner, 0);
    const float scale = std::fabs(L().Menu().LevelScrollView()->ScreenTransform().scale.y);
    EXPECT_NEAR(grid->GetPadding().bottom - before, std::trunc(banner) / scale, 0.01f);
}

class LevelPanelPointer : public MenuPanelTest {};

TEST_F(LevelPanelPointer, PressShrinksASecondPressChangesNothingAndReleaseRestores) {
    LevelPanel& tile = L().Tile(0);
    const Vec2 at = MenuLaunch::Centre(tile);
    const int presses = L().events->Count(Events::BUTTON_PRESS);
    L().backend.FingerDown(1, at);
    L().backend.RunFor(0.3);
    EXPECT_TRUE(tile.IsPressed());
    EXPECT_FLOAT_EQ(tile.Panel()->LocalScale().x, TileButton::MIN_SCALE.x);
    L().backend.FingerDown(2, at);
    L().backend.RunFor(0.1);
    EXPECT_EQ(L().events->Count(Events::BUTTON_PRESS), presses + 1);
    // Dragged off and released elsewhere: back to rest, no level opens.
    L().backend.FingerMove(1, {at.x + 400, at.y});
    L().backend.FingerUp(1, {at.x + 400, at.y});
    L().backend.FingerUp(2, {at.x + 400, at.y});
    L().backend.RunFor(0.4);
    EXPECT_FALSE(tile.IsPressed());
    EXPECT_FLOAT_EQ(tile.Panel()->LocalScale().x, 1);
    EXPECT_EQ(Selected(), 0);
}

}  // namespace

namespace {

// The menu's icon buttons name themselves while the mouse rests on them, and only then.
TEST_F(MenuPanelTest, TheIconButtonsNameThemselvesUnderThePointer) {
    L().Tap(*L().Menu().ButtonOptions());
    L().backend.RunFor(0.6);
    ASSERT_TRUE(L().Menu().IsOptionsOpen());
    struct Named {
        MyButton* button;
        std::string_view key;
    };
    for (const Named& n : {Named{L().Menu().ButtonHelp(), Texts::OPTIONS_HELP},
                           Named{L().Menu().ButtonSettings(), Texts::OPTIONS_SETTINGS},
                           Named{L().Menu().ButtonExit(), Texts::OPTIONS_EXIT},
                           Named{L().Menu().ButtonMyPictures(), Texts::COLLECTION_MY_PICTURES},
                           Named{L().Menu().ButtonCollections(), Texts::MENU_COLLECTIONS}}) {
        SCOPED_TRACE(n.key);
        auto* tip = n.button->Object().GetComponent<Tooltip>();
        ASSERT_NE(tip, nullptr);
        EXPECT_FALSE(tip->IsShown());
        L().backend.MouseMove(MenuLaunch::Centre(*n.button));
        L().Step(2);
        ASSERT_TRUE(tip->IsShown());
        const UiText* text = tip->Card()->Object().Child(tip->Card()->Object().ChildCount() - 1)->GetComponent<UiText>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), L().game->localizationController->Text(n.key));
        const UiRect card = tip->Card()->ScreenRect();
        const UiRect button = RectTransform::Find(n.button->Object())->ScreenRect();
        EXPECT_LE(card.y + card.height, button.y + 1) << "under the button";
        EXPECT_GE(card.x, 0);
        EXPECT_LE(card.x + card.width, 540);
        L().backend.MouseMove({270, 300});  // off it, over the grid
        L().Step(2);
        EXPECT_FALSE(tip->IsShown());
    }
}

}  // namespace
