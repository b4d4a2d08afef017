// The menu's wheel: each notch scrolls the tile grid a third of a row of tiles, every notch the
// same distance, gliding evenly rather than jumping.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "support/ReportedGame.h"

namespace {

float TileY(ReportedGame& run, size_t index) {
    const LevelPanel* tile = run.game->menuPanel->Panels()[index].Get();
    return RectTransform::Find(tile->Object())->ScreenRect().y;
}

}  // namespace

TEST(WheelScrolling, menu_wheel_ANotchScrollsAThirdOfATileRowAndEveryNotchAsFar) {
    ReportedGame run(540, 960, false);
    const float top = TileY(run, 0);
    const float row = top - TileY(run, 3);  // three tiles a row at this width
    ASSERT_GT(row, 100);
    const UiRect view = run.game->menuPanel->LevelScrollView()->ScreenRect();
    run.backend->MouseMove({view.x + view.width * 0.5f, view.y + view.height * 0.5f});
    run.backend->Step();

    run.backend->Wheel(-1);  // towards the player: what is below comes up
    run.backend->Steps(2);
    const float part = TileY(run, 0) - top;
    EXPECT_GT(part, 0);
    EXPECT_LT(part, row / 3 - 1) << "a glide, not a jump";
    run.backend->RunFor(0.5);
    EXPECT_NEAR(TileY(run, 0) - top, row / 3, 1.0f);

    run.backend->Wheel(-3);
    run.backend->RunFor(1.0);
    EXPECT_NEAR(TileY(run, 0) - top, row * 4 / 3, 1.0f) << "three more notches, one row";
}
