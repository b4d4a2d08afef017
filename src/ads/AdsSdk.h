// Between the ad pacing and the advertising service: AdsSdk initialises the service once, owns
// the three placements (BannerAd, InterstitialAd, RewardedAd, on its own object) and forwards
// the pacing's requests to them. Outcomes reach the game as "BANNER_LOADED", "ERROR_BANNER",
// "ERROR_INTERSTITIAL" and "ERROR_REWARDED". The game and placement identifiers are build
// settings (ADS_GAME_ID and friends), not written into the logic.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/BannerAd.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardedAd.h"
#include "engine/Component.h"
#include "engine/services/AdService.h"

class LocalAdService;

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
    // The placements' identifiers (the local service's screens tell the kinds apart by them).
    const std::string& InterstitialId() const { return _interstitialId; }
    const std::string& RewardedId() const { return _rewardedId; }
    BannerAd* Banner() { return _banner; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdInitError error, const std::string& message) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::string _androidGameId = STITCH_ADS_GAME_ID;
    std::string _interstitialId = STITCH_ADS_INTERSTITIAL_ID;
    std::string _rewardedId = STITCH_ADS_REWARDED_ID;
    std::string _bannerId = STITCH_ADS_BANNER_ID;
    bool _testMode = STITCH_ADS_TEST_MODE != 0;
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
