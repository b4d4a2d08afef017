// Paces the game's advertisements: when the banner is asked for, when an interstitial may
// precede a picture, and the rewarded advertisement that opens a locked picture. Until the
// advertising service arrives it stands in for it: an interstitial request runs its action at
// once (no advertisement is due), and a rewarded request grants its reward at once, as after a
// watched advertisement. Tests can hold requests back or make rewarded ones fail.
#pragma once

#include <functional>

#include "engine/Component.h"

struct ScreenInfo;

class AdsController : public Component {
public:
    // What a request runs exactly once: at once, or when its advertisement has closed.
    using Action = std::function<void()>;

    // Asks for the banner at the bottom of the screen.
    void ShowBanner();
    // How many times the banner was asked for (for the game's log and tests).
    int BannerRequests() const { return _bannerRequests; }
    // Attempts an interstitial before a picture opens, then runs `actionAfter`.
    void ShowInterstitial(Action actionAfter);
    // Asks for a rewarded advertisement; `actionReward` is the reward. When none can be shown,
    // "ERROR_REWARDED" is raised and the reward does not run.
    void ShowRewarded(Action actionReward);

    // Test hooks: hold requests until ReleaseHeld (an advertisement on screen), and make
    // rewarded requests fail (none loaded).
    void SetHoldRequests(bool hold) { _hold = hold; }
    void SetRewardedAvailable(bool available) { _rewardedAvailable = available; }
    // Runs the held request's action (the advertisement closed); false when none was held.
    bool ReleaseHeld();
    // Fails the held request (the rewarded show failed); false when none was held.
    bool FailHeld();
    int InterstitialRequests() const { return _interstitialRequests; }
    int RewardedRequests() const { return _rewardedRequests; }

    // --- The banner as the screens see it (until the ads work brings the real banner) ---
    // Whether a banner is on screen; the screens keep their panels above it then.
    bool IsBannerShow() const { return _isBannerShow; }
    // The banner's height on this screen, in screen pixels (0 while no banner shows).
    float BannerHeight() const;
    // The banner's height on `screen`, in screen pixels: 50 density-independent pixels, 90 on a
    // tablet (a diagonal above 6.5 inches and sides less than twice as long as each other);
    // 0 when the pixel density is unknown or a side is 0.
    static float GetBannerHeight(const ScreenInfo& screen);
    // The stand-in's banner: shown or not (tests and the local banner overlay set it).
    void SetBannerShow(bool shown) { _isBannerShow = shown; }

private:
    int _bannerRequests = 0;
    bool _isBannerShow = false;
    int _interstitialRequests = 0;
    int _rewardedRequests = 0;
    bool _hold = false;
    bool _rewardedAvailable = true;
    Action _held;
    bool _heldIsRewarded = false;
};
