// A picture asked for at start (`--open C:L`) opens through the menu's own collection choice:
// back on the menu, the selected tab, the tiles and the saved collection are all that picture's
// collection, also when the save was in another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuPanel.h"
#include "support/ReportedGame.h"

TEST(OpenOnStart, open_on_start_BackOnTheMenuTabTilesAndSaveShowThePicturesCollection) {
    ReportedGame run(540, 960, true, true, true, 0);  // the save holds collection 2
    EventManager::TriggerEvent(Events::CLICK_MENU);
    run.backend->RunFor(2.0);
    const layout::Block menu = run.Last();
    EXPECT_EQ(run.game->modelController->Data().CollectionIndex, 0);
    const size_t pictures = run.game->modelController->Images()[0].size();
    const std::vector<std::string> tiles = menu.Keys("tile");
    EXPECT_EQ(tiles.size(), pictures);
    for (const std::string& key : tiles) {
        EXPECT_EQ(key.rfind("tile 0 ", 0), 0u) << key;
        const std::string& line = menu.lines.at(key);
        EXPECT_NE(line.substr(line.size() - 3), " -1") << key << " is usable";
    }
    int selected = -1;
    for (const std::string& key : menu.Keys("tab")) {
        std::istringstream words(menu.lines.at(key));
        int x, y, w, h, isSelected = 0;
        words >> x >> y >> w >> h >> isSelected;
        if (isSelected) {
            selected = std::stoi(key.substr(4));
        }
    }
    EXPECT_EQ(selected, 0);
}

TEST(OpenOnStart, open_on_start_AQuickBackToTheMenuIsNotUndoneByTheLaunchAnimation) {
    ReportedGame run(540, 960, true, true, true, 2, 1.0);  // the launch waits three seconds
    run.backend->KeyDown(Key::Escape);
    run.backend->RunFor(1.0);
    RectTransform* grid = run.game->menuPanel->LevelScrollView();
    const Vec2 rest = run.game->menuPanel->PosScrollDefault();
    EXPECT_EQ(grid->AnchoredPosition().y, rest.y);
    float farthest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        run.backend->Step();
        farthest = std::max(farthest, std::fabs(grid->AnchoredPosition().y - rest.y));
    }
    EXPECT_EQ(farthest, 0.0f) << "no snap back to the launch's splash";
    EXPECT_TRUE(run.game->menuPanel->Group()->BlocksRaycasts()) << "the menu takes taps";
}
