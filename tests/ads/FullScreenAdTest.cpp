// The local service's full-screen advertisements in the whole game scene, driven as a player
// drives them: an interstitial's close button comes only after its countdown (on real time,
// whatever the game's time scale), a rewarded one closed early grants nothing while one watched
// to its end grants once, the page takes every tap so nothing behind it reacts, and the loop
// draws while the page animates and goes idle once it is closed.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/AdsSdk.h"
#include "ads/FullScreenAd.h"
#include "engine/Resources.h"
#include "game/FullScreenAdScreen.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "menu/MenuPanel.h"

#include <cmath>
#include "menu/MenuFixture.h"

namespace {

// The menu of a later start with the game's own service drawing its advertisements. The service
// outlives the scene, as the game's does.
struct AdLaunch {
    LogCapture log;
    TempFolder data;
    LocalAdService service;
    MenuLaunch l;

    explicit AdLaunch(int width = 540, int height = 960)
        : l(data.Path(), STITCH_ASSETS_DIR, width, height) {
        l.scene.GetServices().ads = &service;
        l.Settle();
    }
    FullScreenAd& Ad() { return *l.game->fullScreenAd; }
    int Selected() const { return l.events->Count(Events::LEVEL_SELECTED); }
    // The index of the first locked tile.
    int LockedTile() {
        for (int i = 0; i < 10; ++i) {
            if (l.Tile(i).IsLocked()) {
                return i;
            }
        }
        ADD_FAILURE() << "no locked tile";
        return 0;
    }
    void Back() {
        l.backend.KeyDown(Key::Escape);
        l.Step(2);
    }
};

}  // namespace

TEST(FullScreenAd, AnInterstitialsCountdownGatesItsCloseOnRealTime) {
    AdLaunch a;
    a.l.scene.SetTimeScale(0.1f);  // game time crawls; the countdown keeps to real time
    a.l.Tap(a.l.Tile(0));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    EXPECT_FALSE(a.Ad().IsRewarded());
    EXPECT_EQ(a.Selected(), 0) << "the picture waits for the advertisement";
    EXPECT_EQ(a.Ad().CountdownText()->Text(), "Close in 3");
    EXPECT_FALSE(a.Ad().CloseButton()->Object().ActiveInHierarchy());

    a.Back();  // too early: the back key does nothing, and nothing behind the page hears it
    EXPECT_TRUE(a.Ad().IsShowing());
    EXPECT_EQ(a.l.events->Count(Events::CLICK_EXIT), 0) << "the menu's back did not run";
    a.l.backend.RunFor(1.2);
    EXPECT_EQ(a.Ad().CountdownText()->Text(), "Close in 2");
    EXPECT_FALSE(a.Ad().CanClose());
    a.l.backend.RunFor(1.9);
    ASSERT_TRUE(a.Ad().CanClose());
    ASSERT_TRUE(a.Ad().CloseButton()->Object().ActiveInHierarchy());

    a.l.Tap(*a.Ad().CloseButton());
    EXPECT_FALSE(a.Ad().IsShowing());
    EXPECT_FALSE(a.Ad().Page()->Object().ActiveInHierarchy());
    EXPECT_EQ(a.Selected(), 1) << "the picture opens once the advertisement has closed";
    EXPECT_EQ(a.log.Count(LogLevel::Info, "Interstitial closed"), 1);
}

TEST(FullScreenAd, ThePageTakesEveryTapAndTheBackKeyClosesLikeItsButton) {
    AdLaunch a;
    const Vec2 second = MenuLaunch::Centre(a.l.Tile(1));
    a.l.Tap(a.l.Tile(0));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    const int presses = a.l.events->Count(Events::BUTTON_PRESS);
    for (Vec2 at : {second, Vec2{270, 480}, Vec2{30, 930}, Vec2{510, 930}}) {
        a.l.TapAt(at);
    }
    EXPECT_TRUE(a.Ad().IsShowing());
    EXPECT_EQ(a.Selected(), 0) << "no tile behind the page was chosen";
    EXPECT_EQ(a.l.events->Count(Events::BUTTON_PRESS), presses) << "no button behind it pressed";
    EXPECT_EQ(a.l.events->Count(Events::CLICK_MORE) + a.l.events->Count(Events::CLICK_SETTINGS) +
                  a.l.events->Count(Events::CLICK_HELP),
              0);

    a.l.backend.RunFor(3.2);
    a.Back();
    EXPECT_FALSE(a.Ad().IsShowing());
    EXPECT_EQ(a.Selected(), 1);
    EXPECT_EQ(a.l.events->Count(Events::CLICK_EXIT), 0) << "the back key closed only the page";
}

TEST(FullScreenAd, ARewardedOneClosedEarlyGrantsNothingAndOneWatchedToItsEndGrantsOnce) {
    AdLaunch a;
    const int locked = a.LockedTile();
    a.l.Tap(a.l.Tile(locked));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    ASSERT_TRUE(a.Ad().IsRewarded());
    EXPECT_TRUE(a.Ad().CanClose()) << "a rewarded one can be left at any time";
    a.l.backend.RunFor(2.0);
    const float part = a.Ad().RewardFill()->FillAmount();
    EXPECT_GT(part, 0.3f);
    EXPECT_LT(part, 0.5f);
    EXPECT_NE(a.Ad().RewardText()->Text().find('3'), std::string::npos)
        << a.Ad().RewardText()->Text();

    a.Back();  // left early
    EXPECT_FALSE(a.Ad().IsShowing());
    EXPECT_TRUE(a.l.Tile(locked).IsLocked());
    EXPECT_EQ(a.Selected(), 0);
    EXPECT_EQ(a.l.events->Count(Events::ERROR_REWARDED), 0) << "leaving is not an error";

    a.l.backend.RunFor(0.5);  // the next one loads
    a.l.Tap(a.l.Tile(locked));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing()) << "the menu takes the second tap";
    a.l.backend.RunFor(FullScreenAd::REWARDED_DURATION + 0.2);
    EXPECT_TRUE(a.Ad().HasEarned());
    EXPECT_FLOAT_EQ(a.Ad().RewardFill()->FillAmount(), 1.0f);
    EXPECT_EQ(a.Selected(), 0) << "granted when the player closes it";
    a.l.Tap(*a.Ad().CloseButton());
    EXPECT_FALSE(a.Ad().IsShowing());
    EXPECT_EQ(a.Selected(), 1);
    EXPECT_FALSE(a.l.Data().IsImageLocked(locked)) << "the lock is cleared";
    a.Back();
    a.l.backend.RunFor(1.0);
    EXPECT_EQ(a.Selected(), 1) << "granted once";
    EXPECT_EQ(a.log.Count(LogLevel::Info, "Rewarded closed"), 2);
}

// Closed before its end, the unlock says over the tapped tile that watching to the end opens it.
TEST(FullScreenAd, ARewardedOneClosedEarlySaysOverTheTileThatWatchingToTheEndUnlocks) {
    AdLaunch a;
    const int locked = a.LockedTile();
    a.l.Tap(a.l.Tile(locked));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    a.Back();
    a.l.Step(20);
    RectTransform* card = a.l.game->menuPanel->MessageCard();
    ASSERT_TRUE(card->Object().ActiveInHierarchy()) << "the note shows";
    EXPECT_NE(a.l.game->menuPanel->MessageText()->Text().find("to the end"), std::string::npos)
        << a.l.game->menuPanel->MessageText()->Text();
    const UiRect note = card->ScreenRect();
    const UiRect tile = a.l.Tile(locked).Panel()->ScreenRect();
    const Vec2 centre{tile.x + tile.width * 0.5f, tile.y + tile.height * 0.5f};
    EXPECT_LE(std::fabs(note.y + note.height * 0.5f - centre.y), tile.height * 0.5f)
        << "at the tapped tile's height, where the player looks";
    a.l.backend.RunFor(2.5);
    EXPECT_FALSE(card->Object().ActiveInHierarchy()) << "for a moment only";
}

// The card's button opens the collection it shows, in place of the level the advertisement
// stood before; a watched reward still unlocks its level.
TEST(FullScreenAd, StitchItNowOpensTheCollectionTheCardShows) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        AdLaunch a;
        const int tile = rewarded ? a.LockedTile() : 0;
        a.l.Tap(a.l.Tile(tile));
        a.l.Step(3);
        ASSERT_TRUE(a.Ad().IsShowing());
        const int shown = a.Ad().ShownCollection();
        ASSERT_GT(shown, 0) << "a card of a newer collection";
        if (rewarded) {
            a.l.backend.RunFor(FullScreenAd::REWARDED_DURATION + 0.2);
        }
        a.l.Tap(*a.l.game->fullScreenAd->PlayButton());
        a.l.Step(3);
        EXPECT_FALSE(a.Ad().IsShowing());
        EXPECT_EQ(a.Selected(), 0) << "no level opened";
        EXPECT_EQ(a.l.game->menuPanel->CollectionIndex(), shown);
        EXPECT_FALSE(a.l.game->menuPanel->IsWaitingForLevel()) << "the menu takes taps again";
        if (rewarded) {
            a.l.game->menuPanel->SelectCollection(0);
            EXPECT_FALSE(a.l.Data().IsImageLocked(tile)) << "the watched reward was given";
        }
    }
}

// While the chosen picture waits for a slow service, its tile shows the busy mark; the mark
// goes when the wait ends.
TEST(FullScreenAd, TheTappedTileShowsABusyMarkWhileItsAdvertisementIsAwaited) {
    AdLaunch a;
    a.service.delayFrames = 180;  // about three seconds, as --ads slow
    a.l.backend.RunFor(7);
    const int locked = a.LockedTile();
    a.l.Tap(a.l.Tile(locked));
    a.l.Step(2);
    EXPECT_FALSE(a.l.Tile(locked).IsBusyShown()) << "a quick answer never flashes it";
    a.l.backend.RunFor(0.5);
    EXPECT_TRUE(a.l.Tile(locked).IsBusyShown());
    EXPECT_FALSE(a.l.Tile(0).IsBusyShown()) << "only the tapped tile";
    a.l.backend.RunFor(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    a.Back();  // left early: the wait is over
    a.l.Step(2);
    EXPECT_FALSE(a.l.Tile(locked).IsBusyShown());
}

TEST(FullScreenAd, FramesDrawWhileThePageAnimatesAndTheLoopIdlesOnceItCloses) {
    AdLaunch a;
    a.l.backend.RunIdleLoop(2);
    a.l.Tap(a.l.Tile(a.LockedTile()));
    a.l.backend.RunIdleLoop(0.2);
    ASSERT_TRUE(a.Ad().IsShowing());
    const uint64_t before = a.l.backend.GetFrameRenderer().FrameCount();
    EXPECT_GE(a.l.backend.RunIdleLoop(2), 100) << "the bar fills every frame";
    EXPECT_GE(a.l.backend.GetFrameRenderer().FrameCount() - before, 100u);
    a.Back();
    a.l.backend.RunIdleLoop(3);  // the picture's fade
    EXPECT_LE(a.l.backend.RunIdleLoop(10), 25) << "nothing runs once the page has closed";
}

// A start reads none of the cards' pictures; each card reads its own when it first shows, and
// shows them at once; shown again, it reads nothing more.
TEST(FullScreenAd, ACardReadsItsPicturesWhenItFirstShowsNotAtStart) {
    AdLaunch a;
    EXPECT_EQ(a.Ad().LoadedCards(), 0) << "nothing decoded before the first advertisement";
    EXPECT_EQ(a.Ad().Cover()->GetSprite(), nullptr);

    uint64_t before = Resources::DecodeCount();
    a.l.Tap(a.l.Tile(0));
    a.l.Step(3);
    ASSERT_TRUE(a.Ad().IsShowing());
    EXPECT_EQ(a.Ad().LoadedCards(), 1);
    EXPECT_EQ(Resources::DecodeCount() - before, 1u + FullScreenAd::PICTURES)
        << "the card's cover and pictures are read as it first shows";
    ASSERT_NE(a.Ad().Cover()->GetSprite(), nullptr) << "the first card's cover shows";
    EXPECT_GT(a.Ad().Cover()->GetSprite()->width, 1);
    for (size_t i = 0; i < FullScreenAd::PICTURES; ++i) {
        UiImage* picture = a.Ad().Picture(i);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Object().ActiveInHierarchy()) << i;
        ASSERT_NE(picture->GetSprite(), nullptr) << i;
        EXPECT_NE(picture->GetSprite()->texture, 0u) << "packed and uploaded: " << i;
    }

    // The pacing's next requests would wait for its pause; the adapter is asked directly.
    auto closeAndShowNext = [&a]() {
        a.l.backend.RunFor(FullScreenAd::CLOSE_COUNTDOWN + 0.2);
        a.l.Tap(*a.Ad().CloseButton());
        a.l.backend.RunFor(0.5);  // the next one loads
        a.l.game->adsController->GetAdsSdk()->ShowInterstitial(nullptr);
        a.l.Step(3);
    };
    for (int card = 2; card <= static_cast<int>(FullScreenAdScreen::CARDS); ++card) {
        const SpritePtr shownCover = a.Ad().Cover()->GetSprite();
        closeAndShowNext();
        ASSERT_TRUE(a.Ad().IsShowing());
        EXPECT_EQ(a.Ad().LoadedCards(), card) << "each card reads its own";
        EXPECT_NE(a.Ad().Cover()->GetSprite(), shownCover);
    }
    before = Resources::DecodeCount();
    closeAndShowNext();  // the first card again
    ASSERT_TRUE(a.Ad().IsShowing());
    EXPECT_EQ(Resources::DecodeCount(), before) << "read already";
}
