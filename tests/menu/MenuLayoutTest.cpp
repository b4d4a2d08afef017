// The menu in phone, notched phone, tablet and desktop windows: the bar's buttons stay inside
// the safe area, tile columns follow the width, tiles stay on the screen, and on portrait
// screens every touch target is at least 44 pixels; resizing the window lays the tiles out again.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "menu/MenuFixture.h"

namespace {

struct Window {
    const char* name;
    int width, height, notch;
    int minColumns;
};

void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

class MenuLayout : public ::testing::TestWithParam<Window> {};

TEST_P(MenuLayout, FitsTheWindow) {
    const Window& w = GetParam();
    LogCapture log;
    TempFolder data;
    MenuLaunch l(data.Path(), STITCH_ASSETS_DIR, w.width, w.height, w.notch);
    l.Settle();
    const float safeTop = static_cast<float>(w.height - w.notch);
    for (MyButton* b : {l.Menu().ButtonCollections(), l.Menu().ButtonOptions()}) {
        const UiRect r = RectTransform::Find(b->Object())->ScreenRect();
        EXPECT_LE(r.y + r.height, safeTop + 0.5f);
        EXPECT_GE(r.x, -0.5f);
        EXPECT_LE(r.x + r.width, static_cast<float>(w.width) + 0.5f);
        if (w.height > w.width) {
            EXPECT_GE(r.width, 44);
            EXPECT_GE(r.height, 44);
        }
    }
    // One row of tiles: how many share the first row's height.
    const auto& tiles = l.Menu().Panels();
    ASSERT_FALSE(tiles.empty());
    const float firstY = RectTransform::Find(tiles[0]->Object())->ScreenRect().y;
    int columns = 0;
    for (const auto& tile : tiles) {
        const UiRect r = RectTransform::Find(tile->Object())->ScreenRect();
        columns += std::fabs(r.y - firstY) < 1 ? 1 : 0;
        EXPECT_GE(r.x, -0.5f);
        EXPECT_LE(r.x + r.width, static_cast<float>(w.width) + 0.5f);
        if (w.height > w.width) {
            EXPECT_GE(r.width, 44);
        }
    }
    EXPECT_GE(columns, std::min<int>(w.minColumns, static_cast<int>(tiles.size())));
    // The drawer's tabs sit below the bar, inside the safe area.
    const UiRect bar =
        RectTransform::Find(*l.Menu().ButtonOptions()->Object().Parent())->ScreenRect();
    for (const auto& tab : l.Menu().Collections()) {
        if (!tab->Object().ActiveInHierarchy()) {
            continue;  // the tab of a collection not in the catalogue yet
        }
        const UiRect r = RectTransform::Find(tab->Object())->ScreenRect();
        EXPECT_LE(r.y + r.height, bar.y + 0.5f);
        EXPECT_GE(r.height, 44);
    }
}

// How many tiles share the first row.
int Columns(MenuLaunch& l) {
    const auto& tiles = l.Menu().Panels();
    if (tiles.empty()) {
        return 0;
    }
    const float firstY = RectTransform::Find(tiles[0]->Object())->ScreenRect().y;
    int columns = 0;
    for (const auto& tile : tiles) {
        columns += std::fabs(RectTransform::Find(tile->Object())->ScreenRect().y - firstY) < 1;
    }
    return columns;
}

TEST(MenuResize, TileColumnsFollowTheWindowBothWays) {
    LogCapture log;
    TempFolder data;
    MenuLaunch l(data.Path(), STITCH_ASSETS_DIR, 540, 960);
    l.Settle();
    l.Menu().SelectCollection(2);  // a collection with more tiles than a desktop row holds
    l.backend.RunFor(1.0);
    const int phone = Columns(l);
    EXPECT_EQ(phone, 3);
    l.backend.SetScreenSize(1280, 800);
    l.backend.SetSafeArea({0, 0, 1280, 800});
    l.backend.RunFor(1.0);
    const int desktop = Columns(l);
    EXPECT_GE(desktop, 7);
    for (const auto& tile : l.Menu().Panels()) {
        const UiRect r = RectTransform::Find(tile->Object())->ScreenRect();
        EXPECT_GE(r.x, -0.5f);
        EXPECT_LE(r.x + r.width, 1280.5f);
    }
    l.backend.SetScreenSize(540, 960);
    l.backend.SetSafeArea({0, 0, 540, 960});
    l.backend.RunFor(1.0);
    EXPECT_EQ(Columns(l), phone) << "back to the phone's columns";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MenuLayout,
    ::testing::Values(Window{"phone", 540, 960, 0, 3}, Window{"notched", 1080, 2400, 120, 3},
                      Window{"tablet", 1536, 2048, 0, 4}, Window{"desktop", 1280, 800, 0, 7}),
    [](const ::testing::TestParamInfo<Window>& p) { return std::string(p.param.name); });

}  // namespace
