#include "ads/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"

// --- BannerAd ---

void BannerAd::Init(AdService* service, std::string adUnitId) {
    _service = service;
    _adUnitId = std::move(adUnitId);
    if (_service) {
        _service->SetBannerBottomCentre();
    }
}

void BannerAd::LoadAndShowAd() {
    _isBannerShow = false;
    if (!_service) {
        return;
    }
    const int token = ++_loadToken;
    Ref<BannerAd> self(this);
    _service->LoadBanner(
        _adUnitId,
        [self, token]() {
            BannerAd* banner = self.Get();
            if (banner && banner->_loadToken == token) {
                banner->OnBannerLoaded();
            }
        },
        [self, token](const std::string& message) {
            BannerAd* banner = self.Get();
            if (banner && banner->_loadToken == token) {
                banner->OnBannerError(message);
            }
        });
}

void BannerAd::OnBannerLoaded() {
    _isBannerShow = true;
    Log::Info("Banner ad loaded");
    if (_service) {
        _service->ShowBanner(_adUnitId);
    }
    EventManager::TriggerEvent(Events::BANNER_LOADED);
}

void BannerAd::OnBannerError(const std::string& message) {
    _isBannerShow = false;
    Log::Info("Banner ad error: " + message);
    EventManager::TriggerEvent(Events::ERROR_BANNER);
}

void BannerAd::OnDestroyed() {
    ++_loadToken;
}

float BannerAd::GetBannerHeight(const ScreenInfo& screen) {
    if (screen.width <= 0 || screen.height <= 0) {
        return 0;  // a minimised window: no room to reserve
    }
    float dpi = screen.dpi;
    if (!(dpi > 0)) {
        // Unknown density: take the short side as about 2.5 inches (a small phone held
        // upright), never less than the baseline density. This errs toward a taller banner.
        dpi = std::max(160.0f, static_cast<float>(std::min(screen.width, screen.height)) / 2.5f);
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    const int ratio = std::max(screen.width, screen.height) / std::min(screen.width, screen.height);
    const float k = ratio < 2 && diagonal > 6.5f ? 90.0f : 50.0f;
    return std::nearbyint(dpi * k / 160.0f);  // halves to the even neighbour
}

// --- InterstitialAd ---

void InterstitialAd::Init(AdsSdk* adsSdk, std::string adUnitId) {
    _adsSdk = adsSdk;
    _adsSdkRef = Ref<AdsSdk>(adsSdk);
    _adUnitId = std::move(adUnitId);
}

void InterstitialAd::LoadAd() {
    if (_isAdLoading || !_adsSdk) {
        return;
    }
    _isAdLoading = true;
    _isAdLoaded = false;
    _adsSdk->Service().Load(_adUnitId, this);
}

void InterstitialAd::ShowAd(Action actionAfter) {
    if (!_adsSdk || !_adsSdk->WasInited()) {
        if (_adsSdk) {
            _adsSdk->EnsureInit();
        }
        if (actionAfter) {
            actionAfter();
        }
        return;
    }
    if (_actionAfter) {
        // One is on screen already: this level opens at once, the shown one keeps its action.
        if (actionAfter) {
            actionAfter();
        }
        return;
    }
    if (!_isAdLoaded) {
        // Nothing loaded yet: the level opens at once while the next one loads.
        LoadAd();
        if (actionAfter) {
            actionAfter();
        }
        return;
    }
    _actionAfter = actionAfter ? std::move(actionAfter) : Action([]() {});
    _adsSdk->Service().Show(_adUnitId, this);
}

void InterstitialAd::RunActionAfter() {
    Action action = std::move(_actionAfter);
    _actionAfter = nullptr;
    if (action) {
        action();
    }
}

void InterstitialAd::OnAdLoaded(const std::string&) {
    _isAdLoading = false;
    _isAdLoaded = true;
    Log::Info("Interstitial ad loaded");
}

void InterstitialAd::OnAdFailedToLoad(const std::string&, AdLoadError, const std::string&) {
    _isAdLoading = false;
    Log::Info("Interstitial ad LOAD FAILED!");
    EventManager::TriggerEvent(Events::ERROR_INTERSTITIAL);
}

void InterstitialAd::OnShowComplete(const std::string&, AdShowCompletion) {
    Log::Info("Interstitial closed");
    _isAdLoaded = false;
    LoadAd();
    RunActionAfter();
}

void InterstitialAd::OnShowFailure(const std::string&, AdShowError, const std::string&) {
    Log::Info("Interstitial ad SHOW FAILED!");
    RunActionAfter();
}

void InterstitialAd::OnDestroyed() {
    if (AdsSdk* sdk = _adsSdkRef.Get()) {
        sdk->Service().Forget(static_cast<AdLoadListener*>(this));
        sdk->Service().Forget(static_cast<AdShowListener*>(this));
    }
}

// --- RewardedAd ---

void RewardedAd::Init(AdsSdk* adsSdk, std::string adUnitId) {
    _adsSdk = adsSdk;
    _adsSdkRef = Ref<AdsSdk>(adsSdk);
    _adUnitId = std::move(adUnitId);
}

void RewardedAd::LoadAd() {
    if (_isAdLoading || !_adsSdk) {
        return;
    }
    _isAdLoading = true;
    _isAdLoaded = false;
    _adsSdk->Service().Load(_adUnitId, this);
}

void RewardedAd::ShowAd(Action actionReward) {
    if (_isShowing) {
        // A second tap while the advertisement plays: the reward of the first one stands.
        Log::Info("Rewarded ad already showing; request ignored");
        return;
    }
    _actionReward = std::move(actionReward);
    if (!_adsSdk || !_adsSdk->WasInited()) {
        _actionReward = nullptr;
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
        if (_adsSdk) {
            _adsSdk->EnsureInit();
        }
        return;
    }
    if (_isAdLoaded) {
        _isShowing = true;
        _adsSdk->Service().Show(_adUnitId, this);
        return;
    }
    _actionReward = nullptr;
    EventManager::TriggerEvent(Events::ERROR_REWARDED);
    LoadAd();
}

void RewardedAd::OnAdLoaded(const std::string&) {
    _isAdLoading = false;
    _isAdLoaded = true;
    Log::Info("Rewarded ad loaded");
}

void RewardedAd::OnAdFailedToLoad(const std::string&, AdLoadError, const std::string&) {
    _isAdLoading = false;
    Log::Info("Rewarded ad LOAD FAILED!");
}

void RewardedAd::OnShowComplete(const std::string&, AdShowCompletion) {
    if (!_isShowing) {
        return;  // a repeated close: the reward was given already
    }
    _isShowing = false;
    Log::Info("Rewarded closed");
    _isAdLoaded = false;
    LoadAd();
    // Taken out before it runs: a repeated close callback never grants twice.
    Action reward = std::move(_actionReward);
    _actionReward = nullptr;
    if (reward) {
        reward();
    }
}

void RewardedAd::OnShowFailure(const std::string&, AdShowError, const std::string&) {
    if (!_isShowing) {
        return;
    }
    _isShowing = false;
    Log::Info("Rewarded ad SHOW FAILED!");
    _actionReward = nullptr;
    // What failed to show is spent: the next request needs a fresh load.
    _isAdLoaded = false;
    EventManager::TriggerEvent(Events::ERROR_REWARDED);
    LoadAd();
}

void RewardedAd::OnDestroyed() {
    if (AdsSdk* sdk = _adsSdkRef.Get()) {
        sdk->Service().Forget(static_cast<AdLoadListener*>(this));
        sdk->Service().Forget(static_cast<AdShowListener*>(this));
    }
}

// --- AdsSdk ---

AdsSdk::AdsSdk() = default;
AdsSdk::~AdsSdk() = default;

AdService& AdsSdk::Service() {
    if (_service) {
        return *_service;
    }
    if (!_local) {
        _local = std::make_unique<LocalAdService>();
    }
    return *_local;
}

LocalAdService* AdsSdk::Local() {
    if (_service) {
        return nullptr;
    }
    Service();
    return _local.get();
}

void AdsSdk::OnCreated() {
    if (AdService* platform = GetScene().GetServices().ads) {
        _service = platform;
    }
    SceneObject& object = Object();
    _interstitial = object.AddComponent<InterstitialAd>();
    _rewarded = object.AddComponent<RewardedAd>();
    _banner = object.AddComponent<BannerAd>();
}

void AdsSdk::Init() {
    if (_wasInited || _isIniting) {
        return;
    }
    if (!_placementsReady) {
        _interstitial->Init(this, _interstitialId);
        _rewarded->Init(this, _rewardedId);
        _banner->Init(&Service(), _bannerId);
        _placementsReady = true;
    }
    _wasInited = false;
    _isIniting = true;
    Service().Initialize(_androidGameId, _testMode, this);
}

void AdsSdk::EnsureInit() {
    if (!_wasInited && !_isIniting) {
        Log::Info("The advertising service is not initialised; trying again");
        Init();
    }
}

void AdsSdk::OnInitializationComplete() {
    _isIniting = false;
    _wasInited = true;
    Log::Info("Initialization of the advertising service complete");
    _interstitial->LoadAd();
    _rewarded->LoadAd();
    if (_isNeedShowBanner) {
        _isNeedShowBanner = false;
        _banner->LoadAndShowAd();
    }
}

void AdsSdk::OnInitializationFailed(AdInitError error, const std::string& message) {
    _isIniting = false;
    _wasInited = false;
    Log::Info(std::string("Initialization of the advertising service failed: ") + AdInitErrorName(error) +
              " - " + message);
}

void AdsSdk::ShowBanner() {
    if (_wasInited) {
        _banner->LoadAndShowAd();
    } else {
        _isNeedShowBanner = true;
        EnsureInit();
    }
}

void AdsSdk::ShowInterstitial(Action actionAfter) {
    _interstitial->ShowAd(std::move(actionAfter));
}

void AdsSdk::ShowRewarded(Action actionReward) {
    _rewarded->ShowAd(std::move(actionReward));
}

void AdsSdk::OnFrame() {
    Service().Pump();
}

void AdsSdk::OnDestroyed() {
    Service().Forget(static_cast<AdInitListener*>(this));
}
