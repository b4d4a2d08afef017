#include "ads/BannerAd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/services/AdService.h"
#include "engine/services/Services.h"

void BannerAd::Init(AdService* service, std::string adUnitId) {
    _service = service;
    _adUnitId = std::move(adUnitId);
    if (_service) {
        _service->SetBannerBottomCentre();
    }
}

void BannerAd::LoadAndShowAd() {
    _isBannerShow = false;
    if (_retryWaiting) {
        // Asked again while a retry waits: this load is the retry.
        StopSequence(_retry);
        _retryWaiting = false;
    }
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
    _failuresInARow = 0;
    Log::Info("Banner ad loaded");
    if (_service) {
        _service->ShowBanner(_adUnitId);
    }
    EventManager::TriggerEvent(Events::BANNER_LOADED);
}

void BannerAd::OnBannerError(const std::string& message) {
    _isBannerShow = false;
    Log::Info("Banner ad error: " + message);
    const int doublings = std::min(_failuresInARow, 16);
    ++_failuresInARow;
    _retryDelay = std::min(RETRY_FIRST_DELAY * static_cast<float>(1 << doublings), RETRY_MAX_DELAY);
    StopSequence(_retry);
    _retryWaiting = true;
    _retry = StartSequence(RetryAfter(_retryDelay));
    Log::Info(FormatText("Banner ad retry in {0} s", {std::to_string(static_cast<int>(_retryDelay))}));
    EventManager::TriggerEvent(Events::ERROR_BANNER);
}

Sequence BannerAd::RetryAfter(float seconds) {
    co_await WaitRealtime{seconds};
    _retryWaiting = false;
    LoadAndShowAd();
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
