// The focus order in a right-to-left language: rows from the top, each row from the right, so
// Tab walks the way an Arabic reader reads; the arrows still go where they point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/FocusGame.h"

using namespace focus_test;

namespace {

Vec2 Centre(SceneObject* object) {
    return RectTransform::Find(*object)->ScreenRect().Center();
}

// Checks that each row of `order` runs from the reading side and rows go down the screen.
void ExpectReadingOrder(const std::vector<SceneObject*>& order, bool rtl, const char* where) {
    ASSERT_GE(order.size(), 2u) << where;
    for (size_t i = 1; i < order.size(); ++i) {
        const Vec2 a = Centre(order[i - 1]);
        const Vec2 b = Centre(order[i]);
        const float h = std::min(RectTransform::Find(*order[i - 1])->ScreenRect().height,
                                 RectTransform::Find(*order[i])->ScreenRect().height);
        if (std::fabs(a.y - b.y) < 0.5f * h) {
            EXPECT_TRUE(rtl ? b.x < a.x : b.x > a.x)
                << where << ": " << order[i - 1]->Name() << " then " << order[i]->Name();
        } else {
            EXPECT_LT(b.y, a.y) << where << ": " << order[i]->Name() << " is a later row";
        }
    }
}

struct Case {
    const char* lang;
    bool rtl;
};

}  // namespace

class FocusRtl : public ::testing::TestWithParam<Case> {};

TEST_P(FocusRtl, focus_rtl_TabFollowsTheReadingDirectionOnTheTutorialMenuAndExitDialog) {
    const Case c = GetParam();
    FocusGame game;
    game.Start(c.lang);
    ExpectReadingOrder(game.Ui().FocusOrder(), c.rtl, "tutorial");
    game.Key(Key::Tab);
    ASSERT_TRUE(game.TabTo("Skip"));
    game.Key(Key::Enter);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Menu);
    const std::vector<SceneObject*> menu = game.Ui().FocusOrder();
    ExpectReadingOrder(menu, c.rtl, "menu");
    // The focus starts at the reading side of the top row, and Tab goes on along it.
    ASSERT_EQ(game.Ui().Focus().Focused(), menu.front());
    game.Key(Key::Tab);
    EXPECT_EQ(game.Ui().Focus().Focused(), menu[1]);
    EXPECT_TRUE(c.rtl ? Centre(menu[1]).x < Centre(menu[0]).x
                      : Centre(menu[1]).x > Centre(menu[0]).x);

    game.Key(Key::Escape);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Exit);
    const std::vector<SceneObject*> dialog = game.Ui().FocusOrder();
    ASSERT_EQ(dialog.size(), 2u);
    ExpectReadingOrder(dialog, c.rtl, "exit dialog");
    // The arrows go where they point, whatever the reading direction.
    SceneObject* left = Centre(dialog[0]).x < Centre(dialog[1]).x ? dialog[0] : dialog[1];
    SceneObject* right = left == dialog[0] ? dialog[1] : dialog[0];
    ASSERT_TRUE(game.TabTo(left->Name()));
    game.Key(Key::Right);
    EXPECT_EQ(game.Ui().Focus().Focused(), right);
    game.Key(Key::Left);
    EXPECT_EQ(game.Ui().Focus().Focused(), left);
}

INSTANTIATE_TEST_SUITE_P(Languages, FocusRtl,
                         ::testing::Values(Case{"ar", true}, Case{"en", false}),
                         [](const auto& param) { return std::string(param.param.lang); });
