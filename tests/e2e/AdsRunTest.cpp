// The advertising flows in the real game with the local service told to misbehave: a rewarded
// unlock whose first show fails keeps the lock and shows the menu's message, and the next tap
// unlocks the picture once the service has recovered (the advertisement runs its five seconds
// and the back key closes it); with a slow service a picture chosen
// while the interstitial still loads opens at once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/E2eRunner.h"
#include "e2e/ReportedLayout.h"

namespace {

using e2e::Box;
using e2e::Outcome;

// The last reported rectangle of tile `index` of the shown collection, and whether it is locked.
bool TileIn(const std::string& log, int index, Box& box, bool& locked) {
    std::istringstream lines(log);
    std::string line;
    const std::string key = "Layout: tile 0 " + std::to_string(index) + " ";
    bool found = false;
    while (std::getline(lines, line)) {
        const size_t at = line.find(key);
        if (at == std::string::npos) {
            continue;
        }
        std::istringstream words(line.substr(at + key.size()));
        int lockedFlag = 0;
        found = static_cast<bool>(words >> box.x >> box.y >> box.w >> box.h >> lockedFlag);
        locked = lockedFlag != 0;
    }
    return found;
}

// The tutorial's skip button on a 540 x 960 window.
constexpr int SKIP_X = 452, SKIP_Y = 723;

class AdsRun : public e2e::Stitchbook, public ::testing::WithParamInterface<const char*> {
protected:
    // A first start whose tutorial is skipped, then the menu as a later start shows it.
    std::string MenuLayout() {
        const std::string skip = (out / "skip.txt").string();
        std::ofstream(skip) << "wait 1.2\ntap " << SKIP_X << ' ' << SKIP_Y << "\nwait 1\nquit\n";
        Outcome first = Start({"--size", GetParam(), "--script", skip});
        EXPECT_EQ(first.exitCode, 0) << first.log;
        const std::string look = (out / "look.txt").string();
        std::ofstream(look) << "wait 4\nquit\n";
        Outcome menu = Start({"--report-layout", "--size", GetParam(), "--script", look});
        EXPECT_EQ(menu.exitCode, 0) << menu.log;
        return menu.log;
    }
};

TEST_P(AdsRun, AFailedRewardedShowKeepsTheLockAndTheNextTapUnlocks) {
    const std::string menu = MenuLayout();
    Box tile;
    bool locked = false;
    int index = 0;
    while (index < 10 && !(TileIn(menu, index, tile, locked) && locked)) {
        ++index;
    }
    ASSERT_TRUE(locked) << menu;

    const std::string script = (out / "unlock.txt").string();
    std::ofstream(script) << "wait 5\ntap " << tile.Cx() << ' ' << tile.Cy()
                          << "\nwait 0.5\nscreenshot failed\nwait 2\ntap " << tile.Cx() << ' '
                          << tile.Cy()
                          << "\nwait 5.5\nkey escape\nwait 2\nscreenshot opened\nquit\n";
    Outcome run = Start({"--ads", "fail-show", "--size", GetParam(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("Rewarded ad SHOW FAILED!"), 1) << run.log;
    EXPECT_EQ(run.Count("Rewarded closed"), 1) << "the second tap's advertisement ran" << run.log;
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;

    // Back on a later start the picture stays open.
    const std::string look = (out / "look.txt").string();
    Outcome after = Start({"--report-layout", "--size", GetParam(), "--script", look});
    ASSERT_EQ(after.exitCode, 0) << after.log;
    bool lockedAfter = true;
    Box again;
    ASSERT_TRUE(TileIn(after.log, index, again, lockedAfter)) << after.log;
    EXPECT_FALSE(lockedAfter) << "the reward was written";
}

TEST_P(AdsRun, APictureChosenWhileTheInterstitialLoadsOpensAtOnce) {
    const std::string menu = MenuLayout();
    Box tile;
    bool locked = true;
    ASSERT_TRUE(TileIn(menu, 0, tile, locked)) << menu;
    ASSERT_FALSE(locked);

    // The slow service initialises in about three seconds and loads in three more: the tap at
    // four seconds finds it initialised with the interstitial still loading.
    const std::string script = (out / "open.txt").string();
    std::ofstream(script) << "wait 4\ntap " << tile.Cx() << ' ' << tile.Cy()
                          << "\nwait 1.5\nscreenshot board\nwait 3\nquit\n";
    Outcome run = Start({"--ads", "slow", "--report-layout", "--size", GetParam(), "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("Initialization of the advertising service complete"), 1) << run.log;
    EXPECT_EQ(run.Count("Interstitial closed"), 0) << "no advertisement was shown";
    EXPECT_FALSE(e2e::LayoutsIn(run.log).empty()) << "the board opened" << run.log;
    EXPECT_EQ(run.Count("Interstitial ad loaded"), 1) << "the load ran on under the picture";
    EXPECT_EQ(run.Count("[error]"), 0) << run.log;
}

INSTANTIATE_TEST_SUITE_P(ads, AdsRun, ::testing::Values("540x960"));

}  // namespace
