// The in-app review over a scripted review flow in the game as GameScene builds it: asked from
// the second launch on, recorded once it was presented, and asked again on the next launch when
// the request or the launch failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/InAppReviewController.h"
#include "core/Events.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/ReviewService.h"
#include "engine/services/Services.h"
#include "support/CountingFileStore.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

// Launches the whole game again and again over one data folder, with a scripted review service
// that outlives each launch. The count in the save decides what a launch does, so tests save
// between launches to carry it on: the first launch asks nothing, the second starts the flow, and
// a LaunchCount of -1 stands for a recorded review. Launch() is the usual way in: it builds the
// game, hands it the service and runs a few frames. Requests, launches and log lines add up over
// the launches of one test, so the expected numbers are totals.
class ReviewTest : public ::testing::Test {
protected:
    TempFolder assets;
    TempFolder data;
    CountingFileStore files;
    LogCapture log;
    LocalReviewService review;
    std::unique_ptr<GameLaunch> game;

    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    }
    // A launch with the review flow given; "SHOW_RATE_PANEL" raised during the creation is
    // handled as the game handles it.
    GameLaunch& Launch() {
        // The old game has to go first: make_unique would otherwise build the new one while the
        // old one was still listening for events and using the same data folder.
        game.reset();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
        game->scene.GetServices().review = &review;
        if (game->events->Count(Events::SHOW_RATE_PANEL) > 0) {
            game->Raise(Events::SHOW_RATE_PANEL);  // the flow was given after the creation
        }
        game->backend.Steps(3);
        return *game;
    }
    // Ends the game while the file store and review service it points to still exist.
    void TearDown() override { game.reset(); }
};

}  // namespace

TEST_F(ReviewTest, AskedFromTheSecondLaunchAndRecordedOnceShown) {
    Launch().Data().SaveCurrentCollection();
    EXPECT_EQ(review.requests, 0) << "the first launch asks nothing";

    EXPECT_EQ(Launch().Data().LaunchCount, -1);
    EXPECT_EQ(review.requests, 1);
    EXPECT_EQ(review.launches, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "LaunchInAppReview SUCCESS!"), 1);

    // The test saves nothing after the review, so the -1 found after each restart was stored by
    // the game itself.
    for (int restart = 0; restart < 2; ++restart) {
        GameLaunch& later = Launch();
        EXPECT_EQ(later.Data().LaunchCount, -1);
        EXPECT_EQ(later.events->Count(Events::SHOW_RATE_PANEL), 0);
    }
    EXPECT_EQ(review.requests, 1) << "never asked again";
}

struct ReviewFailure {
    const char* name;
    ReviewError requestError;
    ReviewError launchError;
    const char* logLine;
    // How often the launch step is reached: 0 when the request has already failed, 1 when the
    // launch itself fails.
    int launches;
};

class ReviewFails : public ReviewTest, public ::testing::WithParamInterface<ReviewFailure> {};

TEST_P(ReviewFails, NothingIsRecordedAndTheNextLaunchAsksAgain) {
    const ReviewFailure& c = GetParam();
    Launch().Data().SaveCurrentCollection();
    review.requestError = c.requestError;
    review.launchError = c.launchError;
    // Taken before the second launch, so a write anywhere in that launch, its start included,
    // would show.
    const int writes = files.TotalWrites();
    GameLaunch& second = Launch();
    EXPECT_EQ(second.Data().LaunchCount, 2);
    EXPECT_EQ(review.launches, c.launches);
    EXPECT_EQ(log.Count(LogLevel::Info, c.logLine), 1);
    EXPECT_EQ(files.TotalWrites(), writes) << "a failed review writes nothing";
    // The failed launch wrote nothing, so its count of 2 is saved here and the next launch is a
    // third one.
    second.Data().SaveCurrentCollection();

    review.requestError = review.launchError = ReviewError::None;
    EXPECT_EQ(Launch().Data().LaunchCount, -1);
    // One request from the failed launch and one from this; the first launch made none.
    EXPECT_EQ(review.requests, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewFails,
    ::testing::Values(
        ReviewFailure{"RequestFails", ReviewError::NetworkError, ReviewError::None,
                      "review info error: NetworkError", 0},
        ReviewFailure{"LaunchFails", ReviewError::None, ReviewError::PlayStoreNotFound,
                      "review launch error: PlayStoreNotFound", 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ReviewTest, ASecondRaiseWhileTheFlowRunsAsksOnce) {
    Launch().Data().SaveCurrentCollection();
    // Replies now wait for Answer(), which keeps the request open while the event is raised a
    // second time.
    review.hold = true;
    GameLaunch& second = Launch();
    second.Raise(Events::SHOW_RATE_PANEL);
    EXPECT_EQ(review.requests, 1);
    ASSERT_TRUE(review.Answer());  // the request
    second.backend.Steps(2);
    ASSERT_TRUE(review.Answer());  // the launch
    second.backend.Steps(3);
    EXPECT_EQ(second.Data().LaunchCount, -1);
    EXPECT_EQ(review.requests, 1);
}

TEST_F(ReviewTest, WithoutAReviewFlowTheCounterKeepsAsking) {
    for (int launch = 1; launch <= 2; ++launch) {
        // Built without Launch(), which would put the scripted flow in.
        game.reset();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files);
        game->backend.Steps(3);
        EXPECT_EQ(game->Data().LaunchCount, launch);
        game->Data().SaveCurrentCollection();
    }
    // Once over two launches: the first does not get as far as asking for a flow.
    EXPECT_EQ(log.Count(LogLevel::Info, "No in-app review flow on this platform"), 1);
}
