#include "ads/RewardedAd.h"

#include <utility>

#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"

void RewardedAd::Init(AdsSdk* adsSdk, std::string adUnitId) {
    _adsSdk = adsSdk;
    _adUnitId = std::move(adUnitId);
}

void RewardedAd::LoadAd() {
    AdsSdk* sdk = _adsSdk.Get();
    if (_isAdLoading || !sdk) {
        return;
    }
    _isAdLoading = true;
    _isAdLoaded = false;
    sdk->Service().Load(_adUnitId, this);
}

void RewardedAd::ShowAd(Action actionReward) {
    if (_isShowing) {
        // A second tap while the advertisement plays: the reward of the first one stands.
        Log::Info("Rewarded ad already showing; request ignored");
        return;
    }
    _actionReward = std::move(actionReward);
    AdsSdk* sdk = _adsSdk.Get();
    if (!sdk || !sdk->WasInited()) {
        _actionReward = nullptr;
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
        if (sdk) {
            sdk->EnsureInit();
        }
        return;
    }
    if (_isAdLoaded) {
        _isShowing = true;
        sdk->Service().Show(_adUnitId, this);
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

void RewardedAd::OnShowComplete(const std::string&, AdShowCompletion state) {
    if (!_isShowing) {
        return;  // a repeated close: the reward was given already
    }
    _isShowing = false;
    Log::Info("Rewarded closed");
    _isAdLoaded = false;
    LoadAd();
    // Taken out before it runs: a repeated close callback never grants twice. An advertisement
    // closed before its end earns nothing; the lock stays for the next try.
    Action reward = std::move(_actionReward);
    _actionReward = nullptr;
    if (state == AdShowCompletion::Skipped) {
        Log::Info("Rewarded ad skipped: no reward");
        EventManager::TriggerEvent(Events::REWARDED_SKIPPED);
        return;
    }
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
    if (AdsSdk* sdk = _adsSdk.Get()) {
        sdk->Service().Forget(static_cast<AdLoadListener*>(this));
        sdk->Service().Forget(static_cast<AdShowListener*>(this));
    }
}
