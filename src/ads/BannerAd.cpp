/*
 * Runs the banner's cycle of loading, showing and retrying. LoadAndShowAd asks the service, whose
 * answer arrives in OnBannerLoaded or OnBannerError; an error starts a sequence that waits and
 * calls LoadAndShowAd again. A counter numbers the loads, and an answer is dropped unless it
 * carries the newest number.
 */
#include "ads/BannerAd.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/AdBreaks.h"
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
    // Failures 1 to 6 in a row give 60, 120, 240, 480, 960 and 1920 s, and later ones stay at that
    // maximum. The cap of 16 keeps the shift within an int however long the failures go on.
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
    // Lowered before the load, or LoadAndShowAd would take this sequence for a waiting retry and
    // stop it while it is still running.
    _retryWaiting = false;
    LoadAndShowAd();
}

void BannerAd::OnDestroyed() {
    // Makes an answer still on its way stale.
    ++_loadToken;
}

float BannerAd::GetBannerHeight(const ScreenInfo& screen) {
    return AdBreaks::GetBannerHeight(screen);
}
