// Between the ad pacing and the advertising service: AdsSdk initialises the service and
// forwards requests to the three placements; BannerAd loads and shows the banner at the bottom
// and knows its height; InterstitialAd and RewardedAd each keep one advertisement loaded, show
// it on request and run the caller's action or reward when it closes. Outcomes reach the game
// as "BANNER_LOADED", "ERROR_BANNER", "ERROR_INTERSTITIAL" and "ERROR_REWARDED".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/services/AdService.h"

class AdsSdk;
class LocalAdService;
struct ScreenInfo;

class BannerAd : public Component {
public:
    void Init(AdService* service, std::string adUnitId);
    void LoadAndShowAd();
    bool IsBannerShow() const { return _isBannerShow; }
    // The banner's height on `screen` in screen pixels: 50 density-independent pixels, 90 on a
    // tablet (a diagonal above 6.5 inches, sides less than twice as long as each other). With an
    // unknown density the height is estimated on the large side, so the banner never covers the
    // controls; 0 only on a zero-sized screen.
    static float GetBannerHeight(const ScreenInfo& screen);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

protected:
    void OnDestroyed() override;

private:
    std::string _adUnitId;
    bool _isBannerShow = false;
    AdService* _service = nullptr;
    int _loadToken = 0;  // answers to an older load are ignored
};

class InterstitialAd : public Component, public AdLoadListener, public AdShowListener {
public:
    using Action = std::function<void()>;
    void Init(AdsSdk* adsSdk, std::string adUnitId);
    void LoadAd();
    void ShowAd(Action actionAfter);
    bool IsLoading() const { return _isAdLoading; }
    bool IsLoaded() const { return _isAdLoaded; }

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdLoadError error,
                          const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, AdShowCompletion state) override;
    void OnShowFailure(const std::string& placementId, AdShowError error,
                       const std::string& message) override;

protected:
    void OnDestroyed() override;

private:
    void RunActionAfter();

    bool _isAdLoading = false;
    bool _isAdLoaded = false;
    std::string _adUnitId;
    AdsSdk* _adsSdk = nullptr;
    Ref<AdsSdk> _adsSdkRef;  // checked at shutdown, when the adapter may be gone first
    Action _actionAfter;
};

class RewardedAd : public Component, public AdLoadListener, public AdShowListener {
public:
    using Action = std::function<void()>;
    void Init(AdsSdk* adsSdk, std::string adUnitId);
    void LoadAd();
    void ShowAd(Action actionReward);
    bool IsLoading() const { return _isAdLoading; }
    bool IsLoaded() const { return _isAdLoaded; }
    bool IsShowing() const { return _isShowing; }

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdLoadError error,
                          const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, AdShowCompletion state) override;
    void OnShowFailure(const std::string& placementId, AdShowError error,
                       const std::string& message) override;

protected:
    void OnDestroyed() override;

private:
    bool _isAdLoading = false;
    bool _isAdLoaded = false;
    std::string _adUnitId;
    AdsSdk* _adsSdk = nullptr;
    Ref<AdsSdk> _adsSdkRef;  // checked at shutdown, when the adapter may be gone first
    Action _actionReward;
    bool _isShowing = false;  // a show was asked for and has not answered yet
};

class AdsSdk : public Component, public AdInitListener {
public:
    using Action = std::function<void()>;
    AdsSdk();
    ~AdsSdk() override;

    void Init();
    void ShowBanner();
    void ShowInterstitial(Action actionAfter);
    void ShowRewarded(Action actionReward);
    bool WasInited() const { return _wasInited; }
    bool IsIniting() const { return _isIniting; }
    bool IsBannerShow() const { return _banner && _banner->IsBannerShow(); }
    // A request that finds the service not initialised, and no initialisation under way, starts
    // one again: the player's next tap works once the service does.
    void EnsureInit();

    AdService& Service();
    // The game's own service when no platform service was given (tests script it).
    LocalAdService* Local();
    InterstitialAd* Interstitial() { return _interstitial; }
    RewardedAd* Rewarded() { return _rewarded; }
    BannerAd* Banner() { return _banner; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdInitError error, const std::string& message) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::string _androidGameId = "5187641";
    std::string _interstitialId = "Interstitial_Android";
    std::string _rewardedId = "Rewarded_Android";
    std::string _bannerId = "Banner_Android";
    bool _testMode = true;
    InterstitialAd* _interstitial = nullptr;
    RewardedAd* _rewarded = nullptr;
    BannerAd* _banner = nullptr;
    bool _isNeedShowBanner = false;
    bool _wasInited = false;
    bool _isIniting = false;
    bool _placementsReady = false;
    std::unique_ptr<LocalAdService> _local;
    AdService* _service = nullptr;
};
