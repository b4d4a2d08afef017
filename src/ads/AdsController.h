// Paces the game's advertisements: the banner (every launch but the first, and two minutes after
// the first launch's tutorial), an interstitial before a picture opens at most once in 45
// seconds, and the rewarded advertisement that opens a locked picture whenever one is chosen.
// The advertising itself goes through AdsSdk. The screens know it by its base, AdBreaks.
#pragma once

#include <functional>

#include "core/AdBreaks.h"
#include "engine/Sequence.h"

class AdsSdk;
class LocalAdService;

class AdsController : public AdBreaks {
public:
    static constexpr float INTERSTITIAL_PAUSE_SECONDS = 45;
    static constexpr float BANNER_AFTER_FIRST_START_SECONDS = 120;

    AdsController();
    ~AdsController() override;

    // The adapter the scene gives; without one, the controller makes its own at creation.
    void SetAdsSdk(AdsSdk* adsSdk) { _adsSdk = adsSdk; }
    AdsSdk* GetAdsSdk() const { return _adsSdk; }

    // Asks for the banner at the bottom of the screen.
    void ShowBanner();
    // How many times the banner was asked for (for the game's log and tests).
    int BannerRequests() const { return _bannerRequests; }
    // Attempts an interstitial before a picture opens, then runs `actionAfter`.
    void ShowInterstitial(Action actionAfter) override;
    // Asks for a rewarded advertisement; `actionReward` is the reward. When none can be shown,
    // "ERROR_REWARDED" is raised and the reward does not run.
    void ShowRewarded(Action actionReward) override;
    // Ends the interstitial pause: the next level choice attempts an interstitial.
    void ResetWaitInterstitial();
    bool IsWaitInterstitial() const { return _isWaitInterstitial; }

    // Test hooks over the game's local advertising service: hold shows on screen until
    // ReleaseHeld (closed) or FailHeld (failed), and make rewarded loads fail (none to show).
    void SetHoldRequests(bool hold);
    void SetRewardedAvailable(bool available);
    bool ReleaseHeld();
    bool FailHeld();
    int InterstitialRequests() const { return _interstitialRequests; }
    int RewardedRequests() const { return _rewardedRequests; }
    // The local service, or null when the platform gave one.
    LocalAdService* Local() const;

    // Whether a banner is on screen; the screens keep their panels above it then.
    bool IsBannerShow() const override;
    // The banner's height on this screen, in screen pixels (0 while no banner shows).
    float BannerHeight() const;
    // Forces the banner's shown state as the screens see it (tests of the layout).
    void SetBannerShow(bool shown) { _bannerShowOverride = shown; }

    void OnPassFirstStart();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void RestartWaitInterstitial();
    Sequence WaitInterstitial();
    Sequence ShowBannerAfterFirstStart();

    AdsSdk* _adsSdk = nullptr;
    bool _isWaitInterstitial = false;
    RealtimeWait _waitInterstitialDelay{INTERSTITIAL_PAUSE_SECONDS};
    SequenceHandle _waitInterstitial;

    int _bannerRequests = 0;
    int _interstitialRequests = 0;
    int _rewardedRequests = 0;
    bool _bannerShowOverride = false;
};
