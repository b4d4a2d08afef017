// The game's own advertising service: it never touches the network and answers in a later
// frame, as a real network would. Its outcomes are chosen up front (the --ads flag) or scripted
// by tests: initialisation, loads and shows succeed, fail, or answer late; shows can also be
// held on screen until the test closes them. With a presenter set, a show that succeeds is drawn
// by the game and answers when the player closes it.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdService.h"

class LocalAdService : public AdService {
public:
    enum class Mode { Ok, FailInit, FailLoad, FailShow, Slow };
    // "ok", "fail-init", "fail-load", "fail-show", "slow"; false for anything else.
    static bool ParseMode(const std::string& text, Mode& mode);

    explicit LocalAdService(Mode mode = Mode::Ok) { SetMode(mode); }
    void SetMode(Mode mode);

    // Scripted outcomes (each is the answer from now on).
    bool initOk = true;
    bool loadOk = true;
    bool showOk = true;
    bool bannerOk = true;
    bool skipShows = false;   // shows end skipped rather than watched to the end
    int delayFrames = 1;      // frames between a request and its answer (at least 1)
    bool holdShows = false;   // shows stay on screen until CloseHeld / FailHeld
    // A rewarded/interstitial placement whose loads fail while the others work ("" = none).
    std::string failLoadsOf;
    // How many failures the scripted outcomes give before the service recovers and everything
    // succeeds from then on; -1: they fail for good.
    int failuresLeft = -1;
    // The outcomes for the command line: the chosen step fails the first time or times it is
    // reached, then the service recovers, as a network coming back would.
    void SetModeThenRecover(Mode mode);

    // Answers a held show: watched to its end, or failed. False when none is held.
    bool CloseHeld();
    bool FailHeld();
    bool HasHeld() const { return !_held.empty(); }
    // Delivers every answer at once, however late it is due (tests).
    void Flush();

    // What was asked (tests and the log).
    int initCalls = 0;
    int loadCalls = 0;
    int showCalls = 0;
    int bannerLoads = 0;
    int bannerShows = 0;
    bool bannerOnScreen = false;

    void Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) override;
    void Load(const std::string& placementId, AdLoadListener* listener) override;
    void Show(const std::string& placementId, AdShowListener* listener) override;
    void SetBannerBottomCentre() override {}
    void LoadBanner(const std::string& placementId, std::function<void()> onLoaded,
                    std::function<void(const std::string&)> onError) override;
    void ShowBanner(const std::string& placementId) override;
    void Pump() override;
    void Forget(const void* listener) override;
    void SetPresenter(AdPresenter* presenter) override;
    // A drawn show is on screen.
    bool IsPresenting() const { return _presented.listener != nullptr; }

private:
    struct Answer {
        int dueIn = 1;
        const void* listener = nullptr;
        std::function<void()> run;
    };
    void Later(const void* listener, std::function<void()> run);
    // Whether the step succeeds, counting a failure toward the recovery.
    bool Outcome(bool ok);

    std::deque<Answer> _queue;
    struct Held {
        std::string placementId;
        AdShowListener* listener = nullptr;
    };
    std::vector<Held> _held;
    AdPresenter* _presenter = nullptr;
    struct Presented {
        int id = 0;
        std::string placementId;
        AdShowListener* listener = nullptr;
    };
    Presented _presented;  // the drawn show on screen (listener null: none)
    int _presentations = 0;
    // Hands a show to the presenter; the player's close answers it.
    void Present(const std::string& placementId, AdShowListener* listener);
};
