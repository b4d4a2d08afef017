// The interstitial placement: keeps one advertisement loaded, shows it when a level is chosen
// and runs the caller's action exactly once, when it closes or cannot be shown. Owned by
// AdsSdk's object; reports "ERROR_INTERSTITIAL" when a load fails.
#pragma once

#include <string>

#include "ads/AdPlacement.h"

class InterstitialAd : public AdPlacement {
public:
    InterstitialAd() : AdPlacement("Interstitial") {}
    // Shows the loaded advertisement and runs `actionAfter` when it closes; runs it at once
    // when none can be shown.
    void ShowAd(Action actionAfter);

    void OnShowComplete(const std::string& placementId, AdShowCompletion state) override;
    void OnShowFailure(const std::string& placementId, AdShowError error,
                       const std::string& message) override;

protected:
    void OnLoadFailed() override;

private:
    void RunActionAfter();

    Action _actionAfter;
};
