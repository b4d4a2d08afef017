// The interstitial placement: keeps one advertisement loaded, shows it when a level is chosen
// and runs the caller's action exactly once, when it closes or cannot be shown. Owned by
// AdsSdk's object; reports "ERROR_INTERSTITIAL" when a load fails.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/AdService.h"

class AdsSdk;

class InterstitialAd : public Component, public AdLoadListener, public AdShowListener {
public:
    using Action = std::function<void()>;
    // Keeps the adapter and the placement; called by AdsSdk before the first load.
    void Init(AdsSdk* adsSdk, std::string adUnitId);
    // Starts a load unless one runs.
    void LoadAd();
    // Shows the loaded advertisement and runs `actionAfter` when it closes; runs it at once
    // when none can be shown.
    void ShowAd(Action actionAfter);
    bool IsLoading() const { return _isAdLoading; }
    bool IsLoaded() const { return _isAdLoaded; }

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
    void RunActionAfter();

    bool _isAdLoading = false;
    bool _isAdLoaded = false;
    std::string _adUnitId;
    Ref<AdsSdk> _adsSdk;  // checked: at shutdown the adapter may be gone first
    Action _actionAfter;
};
