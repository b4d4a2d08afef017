// The advertising as the screens ask for it: an interstitial before a picture opens, a rewarded
// advertisement before its reward, whether the banner shows and how tall it is. AdsController
// (ads/) is the one the game has and paces the placements; the menu and the screen state machine
// hold this base so that they need not know the placements. The scene owns it.
#pragma once

#include <functional>

#include "engine/Component.h"

struct ScreenInfo;

class AdBreaks : public Component {
public:
    // What a request runs exactly once: at once, or when its advertisement has closed.
    using Action = std::function<void()>;

    // Attempts an interstitial before a picture opens, then runs `actionAfter`.
    virtual void ShowInterstitial(Action actionAfter) = 0;
    // Asks for a rewarded advertisement; `actionReward` is the reward.
    virtual void ShowRewarded(Action actionReward) = 0;
    // Whether a banner is on screen; the screens keep their panels above it then.
    virtual bool IsBannerShow() const = 0;

    // The banner's height on `screen` in screen pixels: 50 density-independent pixels, 90 on a
    // tablet (a diagonal above 6.5 inches, sides less than twice as long as each other). With an
    // unknown density the height is estimated on the large side, so the banner never covers the
    // controls; 0 only on a zero-sized screen.
    static float GetBannerHeight(const ScreenInfo& screen);
};
