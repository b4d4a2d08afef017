/*
 * Latches the first request before any hook runs, so a hook that calls Request again only reaches
 * the log line.
 */
#include "engine/services/QuitRequest.h"

#include <algorithm>

#include "engine/Log.h"

void QuitRequest::Request(std::string_view reason) {
    if (_requested) {
        Log::Info(FormatText("Quit already under way; '{0}' changes nothing", {reason}));
        return;
    }
    _requested = true;
    _reason = std::string(reason);
    Log::Info(FormatText("Quitting: {0}", {reason}));
    // A copy: a hook may remove itself or others while the hooks run.
    std::vector<Callback> hooks = _hooks;
    for (const Callback& hook : hooks) {
        // A hook removed by an earlier one is skipped; one added meanwhile is not in the copy and
        // does not run.
        if (std::find(_hooks.begin(), _hooks.end(), hook) != _hooks.end()) {
            hook();
        }
    }
}

void QuitRequest::AddHook(Callback hook) {
    if (std::find(_hooks.begin(), _hooks.end(), hook) == _hooks.end()) {
        _hooks.push_back(hook);
    }
}

void QuitRequest::RemoveHook(Callback hook) {
    std::erase(_hooks, hook);
}
