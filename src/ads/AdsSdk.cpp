/*
 * Joins the three placements to one advertising service, the platform's or a local one made on
 * first use. OnCreated picks the service and adds the placements, which Init needs, so it must run
 * first. Initialisation is asynchronous: success starts the first loads and shows a banner asked
 * for meanwhile, while failure leaves the state ready for EnsureInit to try again. OnFrame pumps
 * the service each frame.
 */
#include "ads/AdsSdk.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"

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
    // Called for its side effect: it creates the local service if nothing has used it yet.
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
    // A retry after a failed initialisation comes through here again, but the placements are set
    // up only once.
    if (!_placementsReady) {
        _interstitial->Init(this, _interstitialId);
        _rewarded->Init(this, _rewardedId);
        _banner->Init(&Service(), _bannerId);
        _placementsReady = true;
    }
    _wasInited = false;
    // Raised before Initialize: a callback made inside that call clears it, and setting it
    // afterwards would block every later attempt.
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
    Log::Info(std::string("Initialization of the advertising service failed: ") +
              AdInitErrorName(error) + " - " + message);
}

void AdsSdk::ShowBanner() {
    if (_wasInited) {
        _banner->LoadAndShowAd();
    } else {
        // Several early requests merge into one banner, and the flag survives a failed attempt
        // until an initialisation succeeds.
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
