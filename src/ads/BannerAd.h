// The banner placement: loads the banner, has the service show it centred at the bottom edge,
// and knows how tall it is on the screen. A failed load is tried again after a pause that doubles
// with each failure in a row (one minute, two, four ... up to RETRY_MAX_DELAY), so a network that
// comes back brings the banner back without a restart. Owned by AdsSdk's object; reports
// "BANNER_LOADED" and "ERROR_BANNER".
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"

class AdService;
struct ScreenInfo;

class BannerAd : public Component {
public:
    // Seconds before the first retry of a failed load, and the longest pause between retries.
    static constexpr float RETRY_FIRST_DELAY = 60;
    static constexpr float RETRY_MAX_DELAY = 32 * 60;

    // Keeps the placement and the service (which outlives the scene) and sets the position.
    void Init(AdService* service, std::string adUnitId);
    // Starts a load; a loaded banner is shown at once.
    void LoadAndShowAd();
    bool IsBannerShow() const { return _isBannerShow; }
    // The banner's height on `screen` in screen pixels (see AdBreaks::GetBannerHeight).
    static float GetBannerHeight(const ScreenInfo& screen);
    // The service's answers to a load.
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    // The pause before the next retry: 0 while no retry waits.
    float RetryDelay() const { return _retryWaiting ? _retryDelay : 0; }

protected:
    void OnDestroyed() override;

private:
    Sequence RetryAfter(float seconds);

    std::string _adUnitId;
    bool _isBannerShow = false;
    AdService* _service = nullptr;
    int _loadToken = 0;  // answers to an older load are ignored
    int _failuresInARow = 0;
    float _retryDelay = 0;
    bool _retryWaiting = false;
    SequenceHandle _retry;
};
