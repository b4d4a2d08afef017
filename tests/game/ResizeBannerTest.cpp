// A window resized while the banner shows lays the game out as a fresh start at the new size
// does, read from the layout report (`--report-layout`) of both: on the board every palette
// entry, button and the progress bar stand where a fresh start puts them (all above the
// banner), and on the menu the grid shows tiles with its scroll position in range and the
// selected collection's tab in sight (also after the drawer closes). A banner that arrives
// mid-picture moves the controls only once the player lets go, with a short ease.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "aids/PlayAidsButtons.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/GameScene.h"
#include "menu/MenuPanel.h"
#include "screens/GamePanel.h"
#include "support/LayoutBlock.h"
#include "support/ReportedGame.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

namespace {

using layout::Block;
using layout::Rect;

struct Resize {
    const char* name;
    int fromW, fromH, toW, toH;
};

void PrintTo(const Resize& r, std::ostream* os) {
    *os << r.name;
}

class BannerResizing : public ::testing::TestWithParam<Resize> {};

}  // namespace

TEST_P(BannerResizing, resize_banner_BoardLaysOutAsAFreshStartAtTheNewSize) {
    const Resize& r = GetParam();
    Block fresh;
    float banner = 0;
    {
        ReportedGame run(r.toW, r.toH, true);
        ASSERT_TRUE(run.game->adsController->IsBannerShow());
        fresh = run.Last();
        banner = run.BannerTop();
    }
    ReportedGame run(r.fromW, r.fromH, true);
    run.Resize(r.toW, r.toH);
    const Block resized = run.Last();
    ASSERT_FALSE(fresh.Keys("colour").empty());
    EXPECT_EQ(resized.lines.at("screen"), fresh.lines.at("screen"));
    for (const char* kind : {"colour", "button", "progress", "board"}) {
        const std::vector<std::string> keys = fresh.Keys(kind);
        EXPECT_EQ(resized.Keys(kind), keys) << kind;
        for (const std::string& key : keys) {
            ASSERT_TRUE(resized.Has(key)) << key;
            EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        }
    }
    for (const std::string& key : resized.Keys("colour")) {
        EXPECT_GE(resized.RectOf(key).y, banner) << key << " stands above the banner";
    }
}

INSTANTIATE_TEST_SUITE_P(windows, BannerResizing,
                         ::testing::Values(Resize{"portrait_to_wide", 540, 960, 1280, 720},
                                           Resize{"wide_to_portrait", 1280, 720, 540, 960},
                                           Resize{"wide_to_big", 1280, 720, 1920, 1080}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_P(BannerResizing, resize_banner_MenuScrolledToTheBottomLaysOutAsAFreshStartAtTheNewSize) {
    const Resize& r = GetParam();
    // A grid that fits its viewport has its bottom at its top: the fresh start is scrolled to
    // where the resized one was, between its top (1) and its bottom (0).
    float kept = 0;
    Block resized;
    {
        ReportedGame run(r.fromW, r.fromH, false);
        run.ScrollTo(0);
        kept = run.game->menuPanel->LevelScroll()->VerticalNormalizedPosition();
        run.Resize(r.toW, r.toH);
        resized = run.Last();
    }
    ReportedGame run(r.toW, r.toH, false);
    ASSERT_TRUE(run.game->adsController->IsBannerShow());
    run.ScrollTo(kept);
    const Block fresh = run.Last();

    ASSERT_TRUE(fresh.Has("menu"));
    ASSERT_TRUE(resized.Has("menu"));
    EXPECT_EQ(resized.lines.at("menu"), fresh.lines.at("menu"));
    const Rect view = resized.RectOf("menu");
    int inside = 0;
    for (const std::string& key : fresh.Keys("tile")) {
        ASSERT_TRUE(resized.Has(key)) << key;
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        inside += resized.RectOf(key).Inside(view) ? 1 : 0;
    }
    EXPECT_GT(inside, 0) << "tiles show in the grid's viewport";
    int selected = 0;
    for (const std::string& key : resized.Keys("tab")) {
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        std::istringstream words(resized.lines.at(key));
        Rect tab;
        int isSelected = 0;
        words >> tab.x >> tab.y >> tab.w >> tab.h >> isSelected;
        if (isSelected) {
            ++selected;
            EXPECT_GE(tab.x, 0) << key << " in sight";
            EXPECT_LE(tab.x + tab.w, r.toW) << key << " in sight";
        }
    }
    EXPECT_EQ(selected, 1);
    for (const std::string& key : fresh.Keys("button")) {
        ASSERT_TRUE(resized.Has(key)) << key;
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
    }
}

TEST(BannerResizingDrawer, resize_banner_drawer_ClosingTheDrawerAtTheGridsBottomLeavesNoBlankBand) {
    Block closed;
    {
        ReportedGame run(540, 960, false, true);
        run.ScrollTo(0);
        run.game->menuPanel->ButtonCollections()->onClick.Invoke();
        run.backend->RunFor(1.0);
        closed = run.Last();
    }
    ReportedGame fresh(540, 960, false, false);
    fresh.ScrollTo(0);
    const Block expected = fresh.Last();
    EXPECT_EQ(closed.lines.at("menu"), expected.lines.at("menu"));
    for (const std::string& key : expected.Keys("tile")) {
        ASSERT_TRUE(closed.Has(key)) << key;
        EXPECT_EQ(closed.lines.at(key), expected.lines.at(key)) << key;
    }
}

namespace {

// The button's centre height (a pressed button shrinks around its centre).
float CentreY(const Component* button) {
    const UiRect r = RectTransform::Find(button->Object())->ScreenRect();
    return r.y + r.height * 0.5f;
}

}  // namespace

TEST(BannerEase, banner_ease_ABannerArrivingUnderAPressWaitsForItsEndThenEasesTheControlsUp) {
    ReportedGame run(540, 960, true, true, false);
    ASSERT_FALSE(run.game->adsController->IsBannerShow());
    const MyButton* undo = run.game->playAidsButtons->UndoButton();
    const UiRect at = RectTransform::Find(undo->Object())->ScreenRect();
    const float before = CentreY(undo);
    run.backend->MouseMove({at.x + at.width * 0.5f, before});
    run.backend->MouseDown();
    run.backend->Step();
    run.game->adsController->ShowBanner();
    run.backend->RunFor(1.0);
    ASSERT_TRUE(run.game->adsController->IsBannerShow());
    EXPECT_EQ(CentreY(undo), before) << "nothing moves under the press";

    run.backend->MouseUp();
    run.backend->Steps(2);
    const float banner = run.BannerTop();
    const float part = CentreY(undo) - before;
    EXPECT_GT(part, 0) << "the move begins once the press ended";
    EXPECT_LT(part, banner - 1) << "an ease, not a jump";
    run.backend->RunFor(0.5);
    EXPECT_NEAR(CentreY(undo) - before, banner, 1.0f);
}
