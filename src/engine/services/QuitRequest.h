// The one way the application ends: closing the window, SIGTERM/SIGINT/SIGHUP, a script's
// quit and the game's own exit all call Request. The first request runs every hook once, in
// the order they were added (the game saves there), and the backend's loop ends after the
// current frame; later requests only log. The backend owns the one instance (Services::quit).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Callback.h"

class QuitRequest {
public:
    // Runs the hooks (first request only) and marks the application as ending.
    void Request(std::string_view reason);
    bool IsRequested() const { return _requested; }
    const std::string& Reason() const { return _reason; }

    // `hook` runs once at the first request. Adding the same hook twice keeps one.
    void AddHook(Callback hook);
    void RemoveHook(Callback hook);

private:
    std::vector<Callback> _hooks;
    std::string _reason;
    bool _requested = false;
};
