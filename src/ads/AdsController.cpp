/*
 * Decides when advertisements may be asked for and passes the allowed requests to the adapter.
 * Each interstitial request that goes through starts a pause, held as a flag plus a running
 * sequence, during which further requests go straight to the caller's action. Events end that
 * pause after a failed interstitial, or begin it together with the delayed banner once the first
 * start is passed.
 */
#include "ads/AdsController.h"

#include "ads/AdsSdk.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"

AdsController::AdsController() = default;
AdsController::~AdsController() = default;

void AdsController::OnCreated() {
    if (!_adsSdk) {
        _adsSdk = Object().AddComponent<AdsSdk>();
    }
    _adsSdk->Init();
}

void AdsController::OnActivated() {
    EventManager::AddListener(Events::ERROR_INTERSTITIAL,
                              Callback::Of<&AdsController::ResetWaitInterstitial>(this));
    EventManager::AddListener(Events::PASS_FIRST_START,
                              Callback::Of<&AdsController::OnPassFirstStart>(this));
}

void AdsController::OnDeactivated() {
    EventManager::RemoveListener(Events::ERROR_INTERSTITIAL,
                                 Callback::Of<&AdsController::ResetWaitInterstitial>(this));
    EventManager::RemoveListener(Events::PASS_FIRST_START,
                                 Callback::Of<&AdsController::OnPassFirstStart>(this));
}

void AdsController::ShowBanner() {
    ++_bannerRequests;
    Log::Info("Banner requested");
    if (_adsSdk) {
        _adsSdk->ShowBanner();
    }
}

// The pause counts from the request, not from the close: after one at 0 s, a call at 30 s only
// runs actionAfter, and one at 50 s asks the adapter again. The skipped call is not counted.
void AdsController::ShowInterstitial(Action actionAfter) {
    if (_isWaitInterstitial || !_adsSdk) {
        if (actionAfter) {
            actionAfter();
        }
        return;
    }
    ++_interstitialRequests;
    // Started before the adapter is asked: if the show fails at once and raises
    // ERROR_INTERSTITIAL, the reset finds this pause and ends it. In the other order the pause
    // would outlive the failure.
    RestartWaitInterstitial();
    _adsSdk->ShowInterstitial(std::move(actionAfter));
}

void AdsController::ShowRewarded(Action actionReward) {
    ++_rewardedRequests;
    if (!_adsSdk) {
        EventManager::TriggerEvent(Events::ERROR_REWARDED);
        return;
    }
    _adsSdk->ShowRewarded(std::move(actionReward));
}

void AdsController::ResetWaitInterstitial() {
    // A stopped sequence never reaches its last line, so the flag has to be lowered here by hand.
    StopSequence(_waitInterstitial);
    _waitInterstitialDelay.Reset();
    _isWaitInterstitial = false;
}

void AdsController::RestartWaitInterstitial() {
    StopSequence(_waitInterstitial);
    _waitInterstitialDelay.Reset();
    _waitInterstitial = StartSequence(WaitInterstitial());
}

Sequence AdsController::WaitInterstitial() {
    _isWaitInterstitial = true;
    co_await _waitInterstitialDelay;
    _isWaitInterstitial = false;
}

Sequence AdsController::ShowBannerAfterFirstStart() {
    co_await WaitRealtime{BANNER_AFTER_FIRST_START_SECONDS};
    ShowBanner();
}

void AdsController::OnPassFirstStart() {
    StartSequence(ShowBannerAfterFirstStart());
    RestartWaitInterstitial();
}

LocalAdService* AdsController::Local() const {
    return _adsSdk ? _adsSdk->Local() : nullptr;
}

void AdsController::SetHoldRequests(bool hold) {
    if (LocalAdService* local = Local()) {
        local->holdShows = hold;
    }
}

void AdsController::SetRewardedAvailable(bool available) {
    if (LocalAdService* local = Local()) {
        local->showOk = available;
    }
}

bool AdsController::ReleaseHeld() {
    LocalAdService* local = Local();
    return local && local->CloseHeld();
}

bool AdsController::FailHeld() {
    LocalAdService* local = Local();
    return local && local->FailHeld();
}

bool AdsController::IsBannerShow() const {
    // The override can only force true; set to false, it leaves the answer to the adapter.
    return _bannerShowOverride || (_adsSdk && _adsSdk->IsBannerShow());
}

float AdsController::BannerHeight() const {
    return IsBannerShow() ? GetBannerHeight(GetScene().GetServices().screen) : 0.0f;
}
