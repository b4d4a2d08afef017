// What the interstitial and the rewarded placements share: one advertisement kept loaded (one
// load at a time, no retry of its own), the adapter they show through, and forgetting their
// listeners when they go. Each placement adds its own show request and close rules.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/AdService.h"

class AdsSdk;

class AdPlacement : public Component, public AdLoadListener, public AdShowListener {
public:
    using Action = std::function<void()>;
    // Keeps the adapter and the placement; called by AdsSdk before the first load.
    void Init(AdsSdk* adsSdk, std::string adUnitId);
    // Starts a load unless one runs.
    void LoadAd();
    bool IsLoading() const { return _isAdLoading; }
    bool IsLoaded() const { return _isAdLoaded; }

    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdLoadError error,
                          const std::string& message) override;
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}

protected:
    // `kind` opens the placement's log lines ("Interstitial", "Rewarded").
    explicit AdPlacement(const char* kind) : _kind(kind) {}
    // After the failed load is logged; the interstitial reports it.
    virtual void OnLoadFailed() {}
    // The adapter when the service is initialised, else null.
    AdsSdk* InitedSdk() const;
    // Asks the adapter to try its initialisation again (when there is one).
    void RetryInit();
    // Asks the service to show the loaded advertisement, with this placement as listener.
    void ShowLoaded(AdsSdk& sdk);
    // What was shown is spent: start loading the next one.
    void LoadNext();
    void OnDestroyed() override;

    bool _isAdLoading = false;
    bool _isAdLoaded = false;
    std::string _adUnitId;
    Ref<AdsSdk> _adsSdk;  // checked: at shutdown the adapter may be gone first

private:
    const char* _kind;
};
