/*
 * Plays the part of an advertising network without one, with outcomes set by flags and modes. Each
 * request fixes its result at once through Outcome, then Later queues the answer and Pump delivers
 * it some frames on. Shows have two other routes: held ones wait for CloseHeld or FailHeld, and
 * with a presenter set the show is drawn and answered when it closes. Listeners are kept as plain
 * pointers in the queue, the held list and the presented slot, so Forget must be called before one
 * is destroyed.
 */
#include "engine/services/LocalAdService.h"

#include <algorithm>
#include <utility>

// Unknown leaves the switch and shares the final return with values outside the enum. The names
// are string literals, so callers must not free them.
const char* AdInitErrorName(AdInitError error) {
    switch (error) {
        case AdInitError::InternalError: return "INTERNAL_ERROR";
        case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdInitError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
        case AdInitError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* AdLoadErrorName(AdLoadError error) {
    switch (error) {
        case AdLoadError::Initialize: return "INITIALIZE_FAILED";
        case AdLoadError::Internal: return "INTERNAL_ERROR";
        case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case AdLoadError::NoFill: return "NO_FILL";
        case AdLoadError::Timeout: return "TIMEOUT";
        case AdLoadError::Unknown: break;
    }
    return "UNKNOWN";
}

const char* AdShowErrorName(AdShowError error) {
    switch (error) {
        case AdShowError::NotInitialized: return "NOT_INITIALIZED";
        case AdShowError::NotReady: return "NOT_READY";
        case AdShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case AdShowError::NoConnection: return "NO_CONNECTION";
        case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case AdShowError::InternalError: return "INTERNAL_ERROR";
        case AdShowError::Unknown: break;
    }
    return "UNKNOWN";
}

// Matches the exact, case-sensitive text; on false, mode is left as it was.
bool LocalAdService::ParseMode(const std::string& text, Mode& mode) {
    static const std::pair<const char*, Mode> NAMES[] = {{"ok", Mode::Ok},
                                                         {"fail-init", Mode::FailInit},
                                                         {"fail-load", Mode::FailLoad},
                                                         {"fail-show", Mode::FailShow},
                                                         {"slow", Mode::Slow}};
    for (const auto& [name, value] : NAMES) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

// Sets every outcome flag afresh, so modes do not add up. FailLoad covers the banner too. The
// recovery count is not touched here.
void LocalAdService::SetMode(Mode mode) {
    initOk = mode != Mode::FailInit;
    loadOk = mode != Mode::FailLoad;
    showOk = mode != Mode::FailShow;
    bannerOk = mode != Mode::FailLoad;
    delayFrames = mode == Mode::Slow ? 180 : 1;  // about three seconds at 60 frames a second
}

// Like SetMode, but failures run out. FailLoad allows three, FailInit and FailShow one, and -1 for
// the other modes means no countdown.
void LocalAdService::SetModeThenRecover(Mode mode) {
    SetMode(mode);
    // A failed load hits both placements and the banner before the player can ask again.
    failuresLeft = mode == Mode::FailLoad ? 3 : mode == Mode::Ok || mode == Mode::Slow ? -1 : 1;
}

bool LocalAdService::Outcome(bool ok) {
    if (ok) {
        return true;
    }
    // With a count of 3, three requests fail; the third brings it to 0 and sets all flags, so the
    // fourth succeeds. Successful requests do not use up the count.
    if (failuresLeft > 0 && --failuresLeft == 0) {
        initOk = loadOk = showOk = bannerOk = true;  // recovered from the next request on
    }
    return false;
}

void LocalAdService::Later(const void* listener, std::function<void()> run) {
    // At least one frame, so an answer never arrives inside the request itself. The listener is
    // stored beside the callback only so that Forget can find it.
    _queue.push_back(Answer{std::max(1, delayFrames), listener, std::move(run)});
}

void LocalAdService::Initialize(const std::string&, bool, AdInitListener* listener) {
    ++initCalls;
    // Decided now and captured, so a mode change before delivery does not alter this answer.
    const bool ok = Outcome(initOk);
    Later(listener, [listener, ok]() {
        if (ok) {
            listener->OnInitializationComplete();
        } else {
            listener->OnInitializationFailed(AdInitError::InternalError, "the local service is set to fail");
        }
    });
}

void LocalAdService::Load(const std::string& placementId, AdLoadListener* listener) {
    ++loadCalls;
    // A placement named in failLoadsOf fails even when loads succeed, without using up the
    // recovery count.
    const bool ok = Outcome(loadOk) && placementId != failLoadsOf;
    Later(listener, [listener, placementId, ok]() {
        if (ok) {
            listener->OnAdLoaded(placementId);
        } else {
            listener->OnAdFailedToLoad(placementId, AdLoadError::NoFill, "no advertisement to fill");
        }
    });
}

void LocalAdService::Show(const std::string& placementId, AdShowListener* listener) {
    ++showCalls;
    const bool ok = Outcome(showOk);
    const bool skipped = skipShows;
    // A held show starts inside this call, not in Pump, and takes precedence over the presenter. A
    // show set to fail is not held and takes the queued path below.
    if (holdShows && ok) {
        listener->OnShowStart(placementId);
        _held.push_back(Held{placementId, listener});
        return;
    }
    if (ok && _presenter) {
        Later(listener, [this, listener, placementId]() { Present(placementId, listener); });
        return;
    }
    Later(listener, [listener, placementId, ok, skipped]() {
        if (ok) {
            listener->OnShowStart(placementId);
            listener->OnShowComplete(placementId,
                                     skipped ? AdShowCompletion::Skipped : AdShowCompletion::Completed);
        } else {
            listener->OnShowFailure(placementId, AdShowError::VideoPlayerError, "the video did not play");
        }
    });
}

void LocalAdService::Present(const std::string& placementId, AdShowListener* listener) {
    // Checked again because the presenter may have been removed while the show was queued.
    if (!_presenter) {
        listener->OnShowFailure(placementId, AdShowError::InternalError,
                                "nothing draws the advertisement");
        return;
    }
    if (_presented.listener) {
        listener->OnShowFailure(placementId, AdShowError::AlreadyShowing,
                                "another advertisement is on screen");
        return;
    }
    // The number ties the closing callback to this show, so a late call from an earlier one cannot
    // complete a newer one.
    const int id = ++_presentations;
    // The slot is filled before the calls below, so a presenter that closes at once still finds
    // its show.
    _presented = Presented{id, placementId, listener};
    listener->OnShowStart(placementId);
    _presenter->Present(placementId, [this, id](AdShowCompletion state) {
        if (_presented.id != id || !_presented.listener) {
            return;  // answered already, or its listener went away
        }
        // Moved out and cleared before answering, so the listener can find the slot free and a
        // second close does nothing.
        Presented shown = std::move(_presented);
        _presented = Presented{};
        shown.listener->OnShowComplete(shown.placementId, state);
    });
}

void LocalAdService::SetPresenter(AdPresenter* presenter) {
    // Setting the same presenter again keeps the current show. Queued shows stay queued and meet
    // whichever presenter is set when they come due.
    if (presenter != _presenter) {
        // The screen that drew a show goes with the scene that is shutting down: nobody is left
        // to answer.
        _presented = Presented{};
    }
    _presenter = presenter;
}

void LocalAdService::LoadBanner(const std::string&, std::function<void()> onLoaded,
                                std::function<void(const std::string&)> onError) {
    ++bannerLoads;
    // A new load takes the banner off screen, even if that load then fails.
    bannerOnScreen = false;
    const bool ok = Outcome(bannerOk);
    // Banner answers have no listener, so Forget cannot withdraw them; what the callbacks refer to
    // must outlive the wait.
    Later(nullptr, [onLoaded = std::move(onLoaded), onError = std::move(onError), ok]() {
        if (ok) {
            onLoaded();
        } else {
            onError("no banner to fill");
        }
    });
}

void LocalAdService::ShowBanner(const std::string&) {
    ++bannerShows;
    bannerOnScreen = true;
}

bool LocalAdService::CloseHeld() {
    if (_held.empty()) {
        return false;
    }
    // Oldest first. The entry is copied and erased before the call, as the listener may ask for
    // another held show and change the list.
    Held held = _held.front();
    _held.erase(_held.begin());
    // skipShows is read at closing time here, whereas queued shows use its value from the request.
    held.listener->OnShowComplete(held.placementId,
                                  skipShows ? AdShowCompletion::Skipped : AdShowCompletion::Completed);
    return true;
}

bool LocalAdService::FailHeld() {
    if (_held.empty()) {
        return false;
    }
    Held held = _held.front();
    _held.erase(_held.begin());
    held.listener->OnShowFailure(held.placementId, AdShowError::VideoPlayerError, "the video stopped");
    return true;
}

void LocalAdService::Pump() {
    // Answers queued while answering wait for a later frame.
    std::deque<Answer> due;
    for (auto it = _queue.begin(); it != _queue.end();) {
        // A delay of 1 comes due on the next Pump, 180 on the 180th. Due answers leave the queue
        // before any runs, because a callback may add to it.
        if (--it->dueIn <= 0) {
            due.push_back(std::move(*it));
            it = _queue.erase(it);
        } else {
            ++it;
        }
    }
    for (Answer& answer : due) {
        answer.run();
    }
}

// Delivers everything without waiting out the delays, including answers queued by other answers,
// so it returns only once no callback adds more.
void LocalAdService::Flush() {
    while (!_queue.empty()) {
        for (Answer& answer : _queue) {
            answer.dueIn = 1;
        }
        Pump();
    }
}

void LocalAdService::Forget(const void* listener) {
    // Banner answers are stored with a null listener, so a null here would otherwise erase them
    // all.
    if (!listener) {
        return;
    }
    // Addresses are compared as plain pointers, so a class with several listener bases must pass
    // the same base pointer it gave with the request.
    _queue.erase(std::remove_if(_queue.begin(), _queue.end(),
                                [listener](const Answer& a) { return a.listener == listener; }),
                 _queue.end());
    _held.erase(std::remove_if(_held.begin(), _held.end(),
                               [listener](const Held& h) { return h.listener == listener; }),
                _held.end());
    if (_presented.listener && static_cast<const void*>(_presented.listener) == listener) {
        // Cleared before Dismiss, so a closing callback made from there finds nothing to answer.
        _presented = Presented{};
        if (_presenter) {
            _presenter->Dismiss();
        }
    }
}
