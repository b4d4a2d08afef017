/*
 * Takes one advertisement through its load cycle. LoadAd passes this object to the service as
 * listener, and the service's callbacks settle the loading and loaded flags. Loading, retrying and
 * cleanup look the adapter up through the Ref and do nothing once it is gone.
 */
#include "ads/AdPlacement.h"

#include <utility>

#include "ads/AdsSdk.h"
#include "engine/Log.h"

void AdPlacement::Init(AdsSdk* adsSdk, std::string adUnitId) {
    _adsSdk = adsSdk;
    _adUnitId = std::move(adUnitId);
}

void AdPlacement::LoadAd() {
    AdsSdk* sdk = _adsSdk.Get();
    if (_isAdLoading || !sdk) {
        return;
    }
    // Set before the call, so a callback made from inside Load has the last word on both flags.
    _isAdLoading = true;
    _isAdLoaded = false;
    sdk->Service().Load(_adUnitId, this);
}

void AdPlacement::OnAdLoaded(const std::string&) {
    _isAdLoading = false;
    _isAdLoaded = true;
    Log::Info(std::string(_kind) + " ad loaded");
}

void AdPlacement::OnAdFailedToLoad(const std::string&, AdLoadError, const std::string&) {
    _isAdLoading = false;
    Log::Info(std::string(_kind) + " ad LOAD FAILED!");
    OnLoadFailed();
}

AdsSdk* AdPlacement::InitedSdk() const {
    AdsSdk* sdk = _adsSdk.Get();
    return sdk && sdk->WasInited() ? sdk : nullptr;
}

void AdPlacement::RetryInit() {
    if (AdsSdk* sdk = _adsSdk.Get()) {
        sdk->EnsureInit();
    }
}

void AdPlacement::ShowLoaded(AdsSdk& sdk) {
    sdk.Service().Show(_adUnitId, this);
}

void AdPlacement::LoadNext() {
    _isAdLoaded = false;
    LoadAd();
}

void AdPlacement::OnDestroyed() {
    if (AdsSdk* sdk = _adsSdk.Get()) {
        // The two listener bases are separate subobjects, so each is forgotten through its own
        // pointer.
        sdk->Service().Forget(static_cast<AdLoadListener*>(this));
        sdk->Service().Forget(static_cast<AdShowListener*>(this));
    }
}
