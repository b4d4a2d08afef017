/*
 * Both ways of watching the screen end in FitScreen, which compares the current size with the last
 * announced one and raises the event only on a difference. OnFirstFrame starts the timed loop or
 * looks once; OnFrame looks only when there is no polling.
 */
#include "input/CameraFitter.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"

void CameraFitter::OnFirstFrame() {
    if (!_polls) {
        FitScreen();
        return;
    }
    _isNeedCheckFit = true;
    _checkDelay.emplace(CHECK_DELAY);
    StopSequence(_checkScreenFit);
    _checkScreenFit = StartSequence(CheckScreenFit());
}

void CameraFitter::OnFrame() {
    if (!_polls) {
        FitScreen();
    }
}

// The cleared flag ends the loop in CheckScreenFit at its next test.
void CameraFitter::OnDestroyed() {
    _isNeedCheckFit = false;
}

Sequence CameraFitter::CheckScreenFit() {
    while (_isNeedCheckFit) {
        FitScreen();
        co_await *_checkDelay;
    }
}

void CameraFitter::FitScreen() {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (screen.width <= 0 || screen.height <= 0) {
        // Minimised: nothing to fit to. The size is not kept, so coming back to the same size
        // announces nothing.
        if (!_isScreenEmpty) {
            Log::Info(FormatText("The screen has no area ({0} x {1}); waiting for a real size",
                                 {std::to_string(screen.width), std::to_string(screen.height)}));
        }
        _isScreenEmpty = true;
        return;
    }
    _isScreenEmpty = false;
    if (screen.width != _lastWidth || screen.height != _lastHeight) {
        // Kept before the event goes out, so a listener that asks LastWidth or LastHeight gets the
        // new size.
        _lastWidth = screen.width;
        _lastHeight = screen.height;
        EventManager::TriggerEvent(Events::SCREEN_SIZE_CHANGED);
    }
}
