// The advertising service as the game sees it: initialise once, then load and show the
// interstitial and rewarded placements, and load and show the banner. Every answer arrives
// later, on the main thread, through the listener passed with the request.
#pragma once

#include <functional>
#include <string>

enum class AdInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdLoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class AdShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, NoConnection, AlreadyShowing, InternalError };
enum class AdShowCompletion { Completed, Skipped, Unknown };

const char* AdInitErrorName(AdInitError error);
const char* AdLoadErrorName(AdLoadError error);
const char* AdShowErrorName(AdShowError error);

class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, AdLoadError error,
                                  const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, AdShowCompletion state) = 0;
    virtual void OnShowFailure(const std::string& placementId, AdShowError error,
                               const std::string& message) = 0;
};

// Puts an advertisement of the game's own service on screen and says how it ended. The local
// service hands it each show that succeeds; a platform network draws its own and has none.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Shows the advertisement of `placementId`; `closed` is called once, when the player closes
    // it: Completed after it ran to its end, Skipped when closed before.
    virtual void Present(const std::string& placementId,
                         std::function<void(AdShowCompletion)> closed) = 0;
    // Takes the shown advertisement away without an answer (whoever asked for it is gone).
    virtual void Dismiss() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) = 0;
    virtual void Load(const std::string& placementId, AdLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, AdShowListener* listener) = 0;
    // Banners sit centred at the bottom edge of the screen.
    virtual void SetBannerBottomCentre() = 0;
    virtual void LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                            std::function<void(const std::string&)> onError) = 0;
    virtual void ShowBanner(const std::string& placementId) = 0;
    // Called once per frame on the main thread: delivers the answers that are due.
    virtual void Pump() = 0;
    // A listener that goes away is never called again.
    virtual void Forget(const void* listener) = 0;
    // Who draws the shows (null: nobody). Only the game's own service draws through the game.
    virtual void SetPresenter(AdPresenter* presenter) { (void)presenter; }
};
