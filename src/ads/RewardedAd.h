// The rewarded placement: keeps one advertisement loaded, shows it when a locked level is chosen
// and runs the caller's reward once, when it closes after running to its end; reports
// "ERROR_REWARDED" when none can be shown. Owned by AdsSdk's object.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/AdService.h"

class AdsSdk;

class RewardedAd : public Component, public AdLoadListener, public AdShowListener {
public:
    using Action = std::function<void()>;
    // Keeps the adapter and the placement; called by AdsSdk before the first load.
    void Init(AdsSdk* adsSdk, std::string adUnitId);
    // Starts a load unless one runs.
    void LoadAd();
    // Shows the loaded advertisement with `actionReward` as its reward, or raises
    // "ERROR_REWARDED" (and loads) when none is ready. Ignored while one is on screen.
    void ShowAd(Action actionReward);
    bool IsLoading() const { return _isAdLoading; }
    bool IsLoaded() const { return _isAdLoaded; }
    bool IsShowing() const { return _isShowing; }

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdLoadError error,
                          const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string& placementId, AdShowCompletion state) override;
    void OnShowFailure(const std::string& placementId, AdShowError error,
                       const std::string& message) override;

protected:
    void OnDestroyed() override;

private:
    bool _isAdLoading = false;
    bool _isAdLoaded = false;
    std::string _adUnitId;
    Ref<AdsSdk> _adsSdk;  // checked: at shutdown the adapter may be gone first
    Action _actionReward;
    bool _isShowing = false;  // a show was asked for and has not answered yet
};
