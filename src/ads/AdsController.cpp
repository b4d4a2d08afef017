#include "ads/AdsController.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/Services.h"

void AdsController::ShowBanner() {
    ++_bannerRequests;
    Log::Info("Banner requested");
}

float AdsController::BannerHeight() const {
    return _isBannerShow ? GetBannerHeight(GetScene().GetServices().screen) : 0.0f;
}

void AdsController::ShowInterstitial(Action actionAfter) {
    ++_interstitialRequests;
    if (_hold) {
        _held = std::move(actionAfter);
        _heldIsRewarded = false;
        return;
    }
    if (actionAfter) {
        actionAfter();
    }
}

void AdsController::ShowRewarded(Action actionReward) {
    ++_rewardedRequests;
    if (!_rewardedAvailable) {
        Log::Warning("Rewarded ad SHOW FAILED!");
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
        return;
    }
    if (_hold) {
        _held = std::move(actionReward);
        _heldIsRewarded = true;
        return;
    }
    Log::Info("Rewarded closed");
    if (actionReward) {
        actionReward();
    }
}

bool AdsController::ReleaseHeld() {
    if (!_held) {
        return false;
    }
    Action action = std::move(_held);
    _held = nullptr;
    action();
    return true;
}

bool AdsController::FailHeld() {
    if (!_held) {
        return false;
    }
    Action action = std::move(_held);
    _held = nullptr;
    if (_heldIsRewarded) {
        Log::Warning("Rewarded ad SHOW FAILED!");
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
    } else {
        action();  // no interstitial to show: the picture opens at once
    }
    return true;
}

float AdsController::GetBannerHeight(const ScreenInfo& screen) {
    const float dpi = screen.dpi;
    if (screen.width <= 0 || screen.height <= 0 || !(dpi > 0)) {
        return 0;  // a minimised window or an unknown density: no room to reserve
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    const int ratio = std::max(screen.width, screen.height) / std::min(screen.width, screen.height);
    const float k = ratio < 2 && diagonal > 6.5f ? 90.0f : 50.0f;
    return std::nearbyint(dpi * k / 160.0f);  // halves to the even neighbour
}
