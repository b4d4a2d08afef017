// The ad pacing and the adapter over the game's local advertising service with scripted
// outcomes: when an interstitial is attempted, what every answer of the service does to the
// placements, and the faults a player would notice (a reward given twice, a lock that never
// opens again after a failure, a double tap while an advertisement plays).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"
#include "support/EventRecorder.h"

namespace {

// One object carries the event bus, the recorder, the adapter and the pacing. Tests move time
// through Run and Frames, which keep `now` in step with the scene. The member order matters:
// `scene` is built before `model`, and `model` before the components added to it; `log` comes
// first and so is destroyed last.
class AdsFixture {
public:
    LogCapture log;
    Scene scene;
    SceneObject* model = scene.CreateObject("Model");
    EventManager* bus = model->AddComponent<EventManager>();
    // Count is asked only for the names listed here; a test that counts another event should add
    // it to this list.
    EventRecorder* events = model->AddComponent<EventRecorder>(std::vector<std::string_view>{
        Events::BANNER_LOADED, Events::ERROR_BANNER, Events::ERROR_INTERSTITIAL, Events::ERROR_REWARDED});
    AdsController* ads = nullptr;
    double now = 0;

    explicit AdsFixture(LocalAdService::Mode mode = LocalAdService::Mode::Ok, bool recovers = false) {
        // The service is scripted before the pacing asks it to initialise.
        AdsSdk* sdk = model->AddComponent<AdsSdk>();
        if (recovers) {
            sdk->Local()->SetModeThenRecover(mode);
        } else {
            sdk->Local()->SetMode(mode);
        }
        ads = model->AddComponent<AdsController>();
        ads->SetAdsSdk(sdk);
        // This frame is not added to `now`. In Ok mode it leaves the service initialised and the
        // first loads under way but not yet answered.
        scene.Frame(0.016f);
    }
    AdsSdk& Sdk() { return *ads->GetAdsSdk(); }
    LocalAdService& Service() { return *Sdk().Local(); }
    // Frames of 0.1 s until `seconds` have passed.
    void Run(double seconds) {
        const double until = now + seconds;
        // The small tolerance absorbs rounding: ten additions of 0.1 come to just under 1, and
        // without it Run(1) would take an eleventh frame. A length that is no multiple of 0.1 runs
        // over by less than one frame, and zero or a negative length runs none.
        while (now < until - 1e-9) {
            scene.Frame(0.1f);
            now += 0.1;
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(0.016f);
            now += 0.016;
        }
    }
    int Count(std::string_view event) const { return events->Count(event); }
};

}  // namespace

// --- Pacing ---

namespace {

struct PacingStep {
    double at;        // seconds since launch
    char what;        // 'i' a picture chosen, 'r' a locked one chosen, 'p' the tutorial ended,
                      // 'e' an interstitial load failed
    bool attempted;   // for 'i' and 'r': the adapter was asked
};

// The steps play in order with times counted from launch, so `at` must not go down within a row: a
// time already passed is played at once.
struct PacingCase {
    const char* name;
    std::vector<PacingStep> steps;
};

class AdsPacing : public ::testing::TestWithParam<PacingCase> {};

}  // namespace

TEST_P(AdsPacing, AttemptsAnInterstitialAtMostOnceIn45Seconds) {
    AdsFixture f;
    for (const PacingStep& step : GetParam().steps) {
        f.Run(step.at - f.now);
        // The counters run over the whole life of the fixture, so each step compares them with
        // their values just before it.
        const int interstitials = f.ads->InterstitialRequests();
        const int shows = f.Service().showCalls;
        const int loads = f.Service().loadCalls;
        const int rewarded = f.ads->RewardedRequests();
        // The actions hold a reference to this local, so they must have run before the iteration
        // ends; the three frames after each request give them that time.
        int ran = 0;
        switch (step.what) {
            case 'i':
                f.ads->ShowInterstitial([&ran]() { ++ran; });
                f.Frames(3);
                EXPECT_EQ(ran, 1) << "the picture opens in every case, at " << step.at;
                EXPECT_EQ(f.ads->InterstitialRequests() - interstitials, step.attempted ? 1 : 0)
                    << "at " << step.at;
                if (!step.attempted) {
                    EXPECT_EQ(f.Service().showCalls, shows) << "the pause never touches the adapter";
                    EXPECT_EQ(f.Service().loadCalls, loads);
                }
                break;
            // A locked picture has to reach the adapter whatever the pause says, so this branch
            // expects one request without reading `attempted`.
            case 'r':
                f.ads->ShowRewarded([&ran]() { ++ran; });
                f.Frames(3);
                EXPECT_EQ(f.ads->RewardedRequests() - rewarded, 1) << "locked pictures are not paced";
                EXPECT_EQ(ran, 1);
                break;
            case 'p':
                EventManager::TriggerEvent(Events::PASS_FIRST_START);
                break;
            case 'e':
                EventManager::TriggerEvent(Events::ERROR_INTERSTITIAL);
                break;
            default:
                FAIL() << step.what;
        }
    }
}

// Each row brackets the 45 s pause. In OrdinaryLaunch the attempt at 1 s blocks 45.5 (44.5 s
// later) and allows 47 (46 s later). In PauseCountsFromTheAttempt the refusal at 40 must not
// restart the pause, or 46.2 would be refused too. In the last row the locked picture at 4 must
// not end the pause begun at 3, so 5 is still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsPacing,
    ::testing::Values(
        PacingCase{"OrdinaryLaunch", {{1, 'i', true}, {20, 'i', false}, {45.5, 'i', false}, {47, 'i', true}}},
        PacingCase{"PauseCountsFromTheAttempt", {{1, 'i', true}, {40, 'i', false}, {46.2, 'i', true}, {50, 'i', false}}},
        PacingCase{"FirstLaunchTutorialStartsThePause", {{1, 'p', false}, {30, 'i', false}, {46.5, 'i', true}}},
        PacingCase{"FailedLoadEndsThePause", {{1, 'i', true}, {2, 'e', false}, {3, 'i', true}}},
        PacingCase{"LockedPicturesNeitherStartNorEndThePause",
                   {{1, 'r', true}, {2, 'r', true}, {3, 'i', true}, {4, 'r', true}, {5, 'i', false}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AdsPacingBanner, FirstLaunchBannerComesTwoMinutesAfterTheTutorial) {
    AdsFixture f;
    EventManager::TriggerEvent(Events::PASS_FIRST_START);
    f.Run(119);
    EXPECT_EQ(f.ads->BannerRequests(), 0);
    EXPECT_FALSE(f.ads->IsBannerShow());
    // This brings the clock from 119 s to 120.5 s, just past the two minutes. The request is made
    // within this run, and the load's answer needs the frames that follow.
    f.Run(1.5);
    EXPECT_EQ(f.ads->BannerRequests(), 1);
    f.Frames(2);
    EXPECT_TRUE(f.ads->IsBannerShow());
    EXPECT_EQ(f.Count(Events::BANNER_LOADED), 1);
    EXPECT_EQ(f.Service().bannerShows, 1);
}

TEST(AdsPacingBanner, TheRealClockCountsWhileTheGameTimeIsSlowed) {
    AdsFixture f;
    // With the scale at zero a pause counted on game time would never end; 46 s of real time is
    // just past the 45.
    f.scene.SetTimeScale(0);
    f.ads->ShowInterstitial(nullptr);
    f.Run(46);
    EXPECT_FALSE(f.ads->IsWaitInterstitial());
}

// --- The adapter ---

TEST(AdsBanner, ARequestBeforeTheServiceIsReadyShowsOnceItIs) {
    AdsFixture f(LocalAdService::Mode::Slow);
    f.ads->ShowBanner();  // the initialisation answers seconds later
    EXPECT_FALSE(f.ads->IsBannerShow());
    EXPECT_EQ(f.Service().bannerLoads, 0);
    // One Flush carries the whole chain through: the initialisation answers, the banner asked for
    // earlier is loaded, and it is shown. No second ShowBanner is needed.
    f.Service().Flush();
    EXPECT_TRUE(f.Sdk().WasInited());
    EXPECT_TRUE(f.ads->IsBannerShow());
    EXPECT_TRUE(f.Service().bannerOnScreen);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Banner ad loaded"), 1);
}

TEST(AdsBanner, AFailedLoadLeavesNoRoomAndRaisesItsError) {
    AdsFixture f;
    f.Frames(2);
    // The two frames before this let the initialisation finish, so the failure that follows is the
    // banner's own.
    f.Service().bannerOk = false;
    f.ads->ShowBanner();
    f.Frames(2);
    EXPECT_FALSE(f.ads->IsBannerShow());
    EXPECT_EQ(f.Count(Events::ERROR_BANNER), 1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Banner ad error: no banner to fill"), 1);
    EXPECT_EQ(f.ads->BannerHeight(), 0);
}

// A failed banner is tried again after 1, 2, 4 ... minutes (capped); one that loads starts the
// count over.
TEST(AdsBanner, AFailedLoadIsTriedAgainWithAGrowingPause) {
    AdsFixture f;
    f.Frames(2);
    f.Service().bannerOk = false;
    f.ads->ShowBanner();
    f.Frames(2);
    ASSERT_EQ(f.Service().bannerLoads, 1);
    int expectedLoads = 1;
    // The delay doubles from 60 s up to 1920 s. The second 32 proves the cap, since without it the
    // seventh wait would be 64 minutes.
    for (float minutes : {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 32.0f}) {
        EXPECT_FLOAT_EQ(f.Sdk().Banner()->RetryDelay(), minutes * 60) << minutes;
        // The two runs add up to the delay plus 0.2 s: the first stops a second short to show that
        // nothing is retried early, the second goes just past the moment.
        f.Run(minutes * 60 - 1);
        EXPECT_EQ(f.Service().bannerLoads, expectedLoads) << "not before " << minutes << " min";
        f.Run(1.2);
        // EXPECT_EQ evaluates its arguments once, so the increment counts one load for each pass.
        EXPECT_EQ(f.Service().bannerLoads, ++expectedLoads) << "retried after " << minutes << " min";
        f.Frames(2);
    }
    // By now `expectedLoads` is 8: the first load and seven retries, each of which failed and
    // raised the event once.
    EXPECT_EQ(f.Count(Events::ERROR_BANNER), expectedLoads);
    f.Service().bannerOk = true;  // the network is back
    // The last failure left the wait at its cap, so the recovered network is noticed only after
    // another full 32 minutes.
    f.Run(32 * 60 + 1);
    f.Frames(2);
    EXPECT_TRUE(f.ads->IsBannerShow());
    EXPECT_EQ(f.Sdk().Banner()->RetryDelay(), 0) << "no retry waits once it is on screen";
    f.Service().bannerOk = false;  // the next load fails: the pause starts at a minute again
    // Asks the placement directly for another load. A wait of 60 s after this failure, not 1920,
    // shows that the successful load cleared the count.
    f.Sdk().Banner()->LoadAndShowAd();
    f.Frames(2);
    EXPECT_FLOAT_EQ(f.Sdk().Banner()->RetryDelay(), 60);
}

TEST(AdsBanner, AfterAFailedInitialisationTheBannerComesOnlyOnceTheServiceWorks) {
    AdsFixture f(LocalAdService::Mode::FailInit);
    f.Frames(2);
    EXPECT_FALSE(f.Sdk().WasInited());
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Initialization of the advertising service failed: INTERNAL_ERROR - "
                                            "the local service is set to fail"), 1);
    f.ads->ShowBanner();  // tries the initialisation again, which fails again
    f.Frames(3);
    EXPECT_FALSE(f.ads->IsBannerShow());
    // The first call came from the fixture's own start, the second from ShowBanner.
    EXPECT_EQ(f.Service().initCalls, 2);
    f.Service().initOk = true;
    f.ads->ShowBanner();
    f.Frames(3);
    EXPECT_TRUE(f.ads->IsBannerShow());
}

TEST(AdsInterstitial, ShowsWhenLoadedRunsTheActionOnCloseAndLoadsTheNext) {
    AdsFixture f;
    f.Frames(3);
    ASSERT_TRUE(f.Sdk().Interstitial()->IsLoaded());
    f.Service().holdShows = true;
    int ran = 0;
    f.ads->ShowInterstitial([&ran]() { ++ran; });
    f.Frames(2);
    EXPECT_EQ(ran, 0) << "the advertisement is on screen";
    EXPECT_EQ(f.Service().showCalls, 1);
    // Read while the advertisement is still up, so the one extra load expected below can only come
    // from closing it.
    const int loads = f.Service().loadCalls;
    ASSERT_TRUE(f.Service().CloseHeld());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(f.Service().loadCalls, loads + 1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Interstitial closed"), 1);
}

// One row for each state the service can be in when a picture is chosen. The action has to run
// once in all of them, because the picture must open with or without an advertisement.
struct InterstitialCase {
    const char* name;
    LocalAdService::Mode mode;
    int settleFrames;     // before the request
    int showCalls;        // the service was asked to show
    bool loadedAfter;     // the placement stays loaded
    bool errorRaised;     // "ERROR_INTERSTITIAL" was heard
};

class AdsInterstitialOutcome : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(AdsInterstitialOutcome, TheActionRunsExactlyOnce) {
    const InterstitialCase& c = GetParam();
    AdsFixture f(c.mode);
    f.Frames(c.settleFrames);
    const int loads = f.Service().loadCalls;
    int ran = 0;
    f.ads->ShowInterstitial([&ran]() { ++ran; });
    f.Frames(4);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(f.Service().showCalls, c.showCalls);
    EXPECT_EQ(f.Sdk().Interstitial()->IsLoaded(), c.loadedAfter);
    // Only whether the event was heard is compared, not how often.
    EXPECT_EQ(f.Count(Events::ERROR_INTERSTITIAL) > 0, c.errorRaised);
    if (c.mode == LocalAdService::Mode::FailShow) {
        // What failed to show is spent: showing it again would fail again.
        EXPECT_EQ(f.Service().loadCalls, loads + 1) << "a failed show loads a fresh one";
    }
}

// NotInitialisedYet settles for no frames, so its request meets a load still in flight: nothing is
// shown, yet the placement is loaded four frames later. ShowFailed also ends loaded, but through
// the fresh load that replaces the spent one. Of the three failures only the failed load raises
// the event.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsInterstitialOutcome,
    ::testing::Values(
        InterstitialCase{"NotInitialisedYet", LocalAdService::Mode::Ok, 0, 0, true, false},
        InterstitialCase{"SlowServiceNotReady", LocalAdService::Mode::Slow, 10, 0, false, false},
        InterstitialCase{"LoadFailed", LocalAdService::Mode::FailLoad, 4, 0, false, true},
        InterstitialCase{"ShowFailed", LocalAdService::Mode::FailShow, 4, 1, true, false},
        InterstitialCase{"Shown", LocalAdService::Mode::Ok, 4, 1, true, false},
        InterstitialCase{"InitialisationFailed", LocalAdService::Mode::FailInit, 4, 0, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AdsInterstitial, ARequestWhileALoadRunsStartsNoSecondLoad) {
    AdsFixture f;  // initialised in the first frame; the loads answer in the next
    ASSERT_TRUE(f.Sdk().Interstitial()->IsLoading());
    const int loads = f.Service().loadCalls;
    int ran = 0;
    f.ads->ShowInterstitial([&ran]() { ++ran; });
    // No frame has run since the request: with nothing loaded, the action runs inside the call
    // itself.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(f.Service().loadCalls, loads);
}

namespace {

// The rewarded placement, ready to show.
class AdsRewarded : public ::testing::Test {
protected:
    AdsFixture f;
    int granted = 0;
    void SetUp() override {
        f.Frames(3);
        // A fatal failure in SetUp keeps the test body from running, so the tests below can rely
        // on a loaded placement.
        ASSERT_TRUE(f.Sdk().Rewarded()->IsLoaded());
    }
    // Each grant adds one, so a reward given twice shows up as 2.
    void Request() {
        f.ads->ShowRewarded([this]() { ++granted; });
    }
};

}  // namespace

// A watched advertisement grants once; one closed before its end grants nothing, raises no
// error (the player chose to leave) and the next one is loaded.
TEST_F(AdsRewarded, AWatchedAdvertisementGrantsOnceAndASkippedOneNothing) {
    for (bool skipped : {false, true}) {
        granted = 0;
        f.Service().skipShows = skipped;
        // On the second pass these frames let the load started by the first close finish;
        // otherwise the request would find nothing to show.
        f.Frames(3);
        Request();
        f.Frames(2);
        EXPECT_EQ(granted, skipped ? 0 : 1) << skipped;
        EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 0);
    }
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Rewarded closed"), 2);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Rewarded ad skipped: no reward"), 1);
    f.Frames(3);
    EXPECT_TRUE(f.Sdk().Rewarded()->IsLoaded()) << "the next one is ready";
}

TEST_F(AdsRewarded, ARepeatedCloseCallbackNeverGrantsTwice) {
    f.Service().holdShows = true;
    Request();
    ASSERT_TRUE(f.Service().CloseHeld());
    // The held close has already granted the reward. This calls the completion a second time, as a
    // service repeating its callback would, and the count must stay at 1.
    f.Sdk().Rewarded()->OnShowComplete("Rewarded_Android", AdShowCompletion::Completed);
    f.Frames(3);
    EXPECT_EQ(granted, 1);
}

TEST_F(AdsRewarded, ARequestRightAfterAShowFindsNoneAndStartsNoSecondLoad) {
    // The first advertisement is loaded already, so the delay holds back its completion and then
    // the next load. After 31 frames the reward is granted and that load is still running, which
    // is the gap the second request has to hit.
    f.Service().delayFrames = 30;
    Request();
    f.Frames(31);
    ASSERT_EQ(granted, 1);
    ASSERT_TRUE(f.Sdk().Rewarded()->IsLoading());
    const int loads = f.Service().loadCalls;
    Request();
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 1);
    EXPECT_EQ(f.Service().loadCalls, loads);
    // Long enough for the load to finish: the refused request was not kept, so nothing is granted
    // for it later.
    f.Frames(40);
    EXPECT_EQ(granted, 1);
}

TEST_F(AdsRewarded, ASecondTapWhileTheAdvertisementPlaysIsIgnored) {
    f.Service().holdShows = true;
    int other = 0;
    Request();
    f.ads->ShowRewarded([&other]() { ++other; });  // a double tap, or another locked tile
    EXPECT_EQ(f.Service().showCalls, 1);
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 0) << "no 'no advertisement' message over the ad";
    ASSERT_TRUE(f.Service().CloseHeld());
    EXPECT_EQ(granted, 1) << "the watched advertisement unlocks the first choice";
    // The second request's action is dropped, neither replacing the first nor running beside it.
    EXPECT_EQ(other, 0);
}

TEST_F(AdsRewarded, AFailedShowCountsAsNotLoadedAndTheNextTryWorks) {
    f.Service().showOk = false;
    Request();
    f.Frames(2);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 1);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Rewarded ad SHOW FAILED!"), 1);
    EXPECT_TRUE(f.Sdk().Rewarded()->IsLoading() || f.Sdk().Rewarded()->IsLoaded())
        << "a new load started";
    f.Service().showOk = true;  // the service recovers
    f.Frames(3);
    Request();
    f.Frames(2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 1);
}

TEST(AdsRewardedRecovery, AnUninitialisedServiceIsInitialisedAgainByTheNextRequest) {
    AdsFixture f(LocalAdService::Mode::FailInit);
    f.Frames(3);
    int granted = 0;
    f.ads->ShowRewarded([&granted]() { ++granted; });
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 1);
    EXPECT_EQ(f.Service().initCalls, 2);
    f.Service().initOk = true;
    // Setting `initOk` does not help the initialisation already running, and this request neither
    // starts another nor is kept for later.
    f.ads->ShowRewarded([&granted]() { ++granted; });  // while that initialisation runs
    EXPECT_EQ(f.Service().initCalls, 2) << "one initialisation at a time";
    f.Frames(4);
    f.Frames(4);
    f.ads->ShowRewarded([&granted]() { ++granted; });
    // The second initialisation still ended in failure, so this request has to start a third, the
    // first one begun with `initOk` set.
    EXPECT_EQ(f.Service().initCalls, 3);
    f.Frames(4);
    f.ads->ShowRewarded([&granted]() { ++granted; });
    f.Frames(2);
    // Of the four requests only the last found a loaded advertisement; the earlier ones were not
    // saved up and granted together.
    EXPECT_EQ(granted, 1);
}

TEST(AdsRewardedRecovery, AFailedLoadRaisesNothingUntilTheRequestAndThenLoadsAgain) {
    AdsFixture f(LocalAdService::Mode::FailLoad);
    f.Frames(3);
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 0);
    EXPECT_EQ(f.log.Count(LogLevel::Info, "Rewarded ad LOAD FAILED!"), 1);
    const int loads = f.Service().loadCalls;
    // A load that failed in the background stays silent, as no player was waiting for it. The
    // request raises the error at once and starts one new load, even without an action.
    f.ads->ShowRewarded(nullptr);
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), 1);
    EXPECT_EQ(f.Service().loadCalls, loads + 1);
}

TEST(AdsShutdown, AnswersDueForADestroyedAdapterAreDropped) {
    // Declared outside the inner block so that it outlives the scene that is given its address.
    LocalAdService service;
    {
        AdsFixture f;
        f.scene.GetServices().ads = &service;  // too late for this fixture's own adapter
    }
    EXPECT_NO_FATAL_FAILURE(service.Flush());
}

namespace {

struct RecoveryCase {
    const char* name;
    LocalAdService::Mode mode;
    int attempts;  // taps on the locked picture until it opens
};

class AdsRecovery : public ::testing::TestWithParam<RecoveryCase> {};

}  // namespace

// The command line's failures: the menu's message for each failed try, never a stuck lock.
TEST_P(AdsRecovery, AScriptedFailureGivesWayToAWorkingUnlock) {
    const RecoveryCase& c = GetParam();
    AdsFixture f(c.mode, true);
    // Delivers the answers due from the start before the first tap, which is why the Slow row
    // needs only one attempt.
    f.Service().Flush();
    int granted = 0;
    int attempts = 0;
    // The limit turns a lock that never opens into a failed expectation instead of an endless
    // loop; it must stay above the largest `attempts` in the rows.
    while (granted == 0 && attempts < 6) {
        ++attempts;
        f.ads->ShowRewarded([&granted]() { ++granted; });
        f.Service().Flush();
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(attempts, c.attempts);
    // Every try but the last raises the error once, so a row that unlocks at the first tap expects
    // none.
    EXPECT_EQ(f.Count(Events::ERROR_REWARDED), c.attempts - 1);
}

// With FailInit the first tap finds no service and starts it again, and the second is granted.
// With FailShow the first tap's show fails and a fresh load serves the second. FailLoad takes
// three taps, with two errors before the grant.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRecovery,
    ::testing::Values(RecoveryCase{"Ok", LocalAdService::Mode::Ok, 1},
                      RecoveryCase{"Slow", LocalAdService::Mode::Slow, 1},
                      RecoveryCase{"FailInit", LocalAdService::Mode::FailInit, 2},
                      RecoveryCase{"FailShow", LocalAdService::Mode::FailShow, 2},
                      RecoveryCase{"FailLoad", LocalAdService::Mode::FailLoad, 3}),
    [](const auto& row) { return std::string(row.param.name); });
