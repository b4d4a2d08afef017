#include "ads/RewardedAd.h"

#include <utility>

#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"

void RewardedAd::ShowAd(Action actionReward) {
    if (_isShowing) {
        // A second tap while the advertisement plays: the reward of the first one stands.
        Log::Info("Rewarded ad already showing; request ignored");
        return;
    }
    AdsSdk* sdk = InitedSdk();
    if (!sdk) {
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
        RetryInit();
        return;
    }
    if (_isAdLoaded) {
        _actionReward = std::move(actionReward);
        _isShowing = true;
        ShowLoaded(*sdk);
        return;
    }
    EventManager::TriggerEvent(Events::ERROR_REWARDED);
    LoadAd();
}

void RewardedAd::OnShowComplete(const std::string&, AdShowCompletion state) {
    if (!_isShowing) {
        return;  // a repeated close: the reward was given already
    }
    _isShowing = false;
    Log::Info("Rewarded closed");
    LoadNext();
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
