// The rewarded placement: keeps one advertisement loaded, shows it when a locked level is chosen
// and runs the caller's reward once, when it closes after running to its end; reports
// "ERROR_REWARDED" when none can be shown. Owned by AdsSdk's object.
#pragma once

#include <string>

#include "ads/AdPlacement.h"

class RewardedAd : public AdPlacement {
public:
    RewardedAd() : AdPlacement("Rewarded") {}
    // Shows the loaded advertisement with `actionReward` as its reward, or raises
    // "ERROR_REWARDED" (and loads) when none is ready. Ignored while one is on screen.
    void ShowAd(Action actionReward);
    bool IsShowing() const { return _isShowing; }

    void OnShowComplete(const std::string& placementId, AdShowCompletion state) override;
    void OnShowFailure(const std::string& placementId, AdShowError error,
                       const std::string& message) override;

private:
    Action _actionReward;
    bool _isShowing = false;  // a show was asked for and has not answered yet
};
