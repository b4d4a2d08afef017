// A picture chosen on the menu that waits for its advertisement: the back key waits with the
// pointer (no exit question opens under the advertisement), and when a panel opened in the
// meantime the picture does not open behind it once the advertisement closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "screens/CanvasController.h"
#include "support/EventRecorder.h"
#include "support/ReportedGame.h"

namespace {

constexpr int LOCKED_LEVEL = 10;  // collection 2: the first third is open

struct WaitingChoice {
    ReportedGame run{540, 960, false};
    EventRecorder* events = run.launch->scene.CreateObject("Recorder")
                                ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                                    Events::CLICK_EXIT, Events::LEVEL_SELECTED});

    // Chooses a picture whose advertisement answers a second later and stays on screen.
    void Choose(bool locked) {
        run.ads.delayFrames = 60;
        run.ads.holdShows = true;
        ASSERT_EQ(run.game->modelController->Data().IsImageLocked(LOCKED_LEVEL), true);
        run.game->menuPanel->SelectLevel(locked ? LOCKED_LEVEL : 0, locked);
        run.backend->Step();
        ASSERT_TRUE(run.game->menuPanel->IsWaitingForLevel());
    }
    // The advertisement comes up, is watched and closes.
    void Watch() {
        run.backend->RunFor(2.0);
        run.ads.CloseHeld();
        run.backend->RunFor(2.0);
    }
};

}  // namespace

TEST(PendingAd,
     pending_ad_TheBackKeyWaitsWithThePointerWhileAChosenPictureWaitsForItsAdvertisement) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "rewarded" : "interstitial");
        WaitingChoice p;
        p.Choose(locked);
        p.run.backend->KeyDown(Key::Escape);
        p.run.backend->Steps(3);
        EXPECT_EQ(p.run.game->canvasController->CurrentPanel(), PanelStates::Menu);
        p.Watch();
        EXPECT_EQ(p.events->Count(Events::CLICK_EXIT), 0) << "no exit question under the ad";
        EXPECT_EQ(p.events->Count(Events::LEVEL_SELECTED), 1) << "the picture opens";
        EXPECT_EQ(p.run.game->canvasController->CurrentPanel(), PanelStates::Game);
    }
}

TEST(PendingAd, pending_ad_APanelOpenedDuringTheWaitKeepsThePictureClosedAndTheRewardKept) {
    WaitingChoice p;
    p.Choose(true);
    EventManager::TriggerEvent(Events::CLICK_SETTINGS);
    p.Watch();
    EXPECT_EQ(p.events->Count(Events::LEVEL_SELECTED), 0);
    EXPECT_EQ(p.run.game->canvasController->CurrentPanel(), PanelStates::Settings);
    EXPECT_FALSE(p.run.game->menuPanel->IsWaitingForLevel()) << "the menu takes input again";
    EXPECT_FALSE(p.run.game->modelController->Data().IsImageLocked(LOCKED_LEVEL))
        << "the watched reward still opens the level for later";
}
