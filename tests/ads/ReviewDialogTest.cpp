// The game's own review prompt in the whole game scene: asked from the second launch on, shown
// only once the player is back on the menu after a finished picture, answered by its rate
// button, its not-now button or the back key (each recorded, as the store's flow is, so it is
// never asked again), and the taps that miss its buttons reach nothing behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ReviewDialog.h"
#include "engine/services/ReviewService.h"
#include "menu/MenuFixture.h"

namespace {

struct Answer {
    const char* name;
    char how;  // 'r' the rate button, 'l' the not-now button, 'k' the back key
    const char* logLine;
};

class ReviewDialogTest : public ::testing::TestWithParam<Answer> {
protected:
    LogCapture log;
    TempFolder data;
    LocalReviewService review;  // outlives every launch, as the game's does
    std::unique_ptr<MenuLaunch> l;

    void SetUp() override { review.askPlayer = true; }
    MenuLaunch& Launch() {
        l.reset();
        l = std::make_unique<MenuLaunch>(data.Path(), STITCH_ASSETS_DIR);
        l->scene.GetServices().review = &review;
        l->Settle();
        return *l;
    }
    ReviewDialog& Dialog() { return *l->game->reviewDialog; }
    void FinishPictureAndComeBack() {
        EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
        EventManager::TriggerEvent(Events::REACH_MENU);
        l->Step(2);
    }
};

}  // namespace

TEST_P(ReviewDialogTest, ShownBackOnTheMenuAfterAFinishedPictureAndRecordedOnceAnswered) {
    Launch().Data().SaveCurrentCollection();
    EXPECT_EQ(review.requests, 0) << "the first launch asks nothing";

    Launch();
    ASSERT_EQ(review.launches, 1);
    EXPECT_TRUE(Dialog().IsAsked());
    EXPECT_FALSE(Dialog().IsShown()) << "never over the launch";
    EventManager::TriggerEvent(Events::REACH_MENU);
    l->Step(2);
    EXPECT_FALSE(Dialog().IsShown()) << "nor on the menu without a finished picture";
    FinishPictureAndComeBack();
    ASSERT_TRUE(Dialog().IsShown());

    // Taps on the card's text and on the tint reach nothing, and the prompt stays.
    const int presses = l->events->Count(Events::BUTTON_PRESS);
    const Vec2 card = MenuLaunch::Centre(*Dialog().Rate()) + Vec2{0, 150};
    for (Vec2 at : {card, Vec2{30, 930}, MenuLaunch::Centre(l->Tile(0))}) {
        l->TapAt(at);
    }
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(l->events->Count(Events::LEVEL_SELECTED), 0);
    EXPECT_EQ(l->events->Count(Events::BUTTON_PRESS), presses);
    EXPECT_EQ(l->Data().LaunchCount, 2) << "nothing recorded before the answer";

    const Answer& a = GetParam();
    if (a.how == 'r') {
        l->Tap(*Dialog().Rate());
    } else if (a.how == 'l') {
        l->Tap(*Dialog().Later());
    } else {
        l->backend.KeyDown(Key::Escape);
        l->Step(2);
        EXPECT_EQ(l->events->Count(Events::CLICK_EXIT), 0) << "only the prompt heard the back key";
    }
    l->Step(3);
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(log.Count(LogLevel::Info, a.logLine), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "LaunchInAppReview SUCCESS!"), 1);
    EXPECT_EQ(l->Data().LaunchCount, -1);

    Launch();
    FinishPictureAndComeBack();
    EXPECT_FALSE(Dialog().IsAsked());
    EXPECT_FALSE(Dialog().IsShown()) << "asked once";
    EXPECT_EQ(review.requests, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReviewDialogTest,
    ::testing::Values(Answer{"Rate", 'r', "Review prompt: the player chose to rate the game"},
                      Answer{"NotNow", 'l', "Review prompt: not now"},
                      Answer{"BackKey", 'k', "Review prompt: not now"}),
    [](const auto& row) { return std::string(row.param.name); });
