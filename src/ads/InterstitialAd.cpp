#include "ads/InterstitialAd.h"

#include <utility>

#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"

void InterstitialAd::ShowAd(Action actionAfter) {
    AdsSdk* sdk = InitedSdk();
    if (!sdk) {
        RetryInit();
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
    ShowLoaded(*sdk);
}

void InterstitialAd::RunActionAfter() {
    Action action = std::move(_actionAfter);
    _actionAfter = nullptr;
    if (action) {
        action();
    }
}

void InterstitialAd::OnLoadFailed() {
    EventManager::TriggerEvent(Events::ERROR_INTERSTITIAL);
}

void InterstitialAd::OnShowComplete(const std::string&, AdShowCompletion) {
    Log::Info("Interstitial closed");
    LoadNext();
    RunActionAfter();
}

void InterstitialAd::OnShowFailure(const std::string&, AdShowError, const std::string&) {
    Log::Info("Interstitial ad SHOW FAILED!");
    // What failed to show is spent, as for the rewarded placement: showing it again would
    // fail again, so the next request finds a fresh one loading.
    LoadNext();
    RunActionAfter();
}
