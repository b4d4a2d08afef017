#include "ads/InterstitialAd.h"

#include <utility>

#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"

void InterstitialAd::Init(AdsSdk* adsSdk, std::string adUnitId) {
    _adsSdk = adsSdk;
    _adUnitId = std::move(adUnitId);
}

void InterstitialAd::LoadAd() {
    AdsSdk* sdk = _adsSdk.Get();
    if (_isAdLoading || !sdk) {
        return;
    }
    _isAdLoading = true;
    _isAdLoaded = false;
    sdk->Service().Load(_adUnitId, this);
}

void InterstitialAd::ShowAd(Action actionAfter) {
    AdsSdk* sdk = _adsSdk.Get();
    if (!sdk || !sdk->WasInited()) {
        if (sdk) {
            sdk->EnsureInit();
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
    sdk->Service().Show(_adUnitId, this);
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
    if (AdsSdk* sdk = _adsSdk.Get()) {
        sdk->Service().Forget(static_cast<AdLoadListener*>(this));
        sdk->Service().Forget(static_cast<AdShowListener*>(this));
    }
}
