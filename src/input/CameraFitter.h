// The screen-size watcher: from its first frame it looks at the screen every half second of real
// time and raises "SCREEN_SIZE_CHANGED" whenever the size differs from the last one it
// announced; the first look runs at once, so the first frame announces the starting size. A
// screen with a zero side (a minimised window) is not a size to fit to and is passed over. The
// background refits at once; the game screen and the screen state machine listen too. In the
// browser it does not poll: the page runs frames only when something wakes it, a resize among
// them, so it looks at the screen in each frame that runs and an idle page stays asleep. The
// scene owns it.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Sequence.h"

class CameraFitter : public Component {
public:
    static constexpr float CHECK_DELAY = 0.5f;
#ifdef __EMSCRIPTEN__
    static constexpr bool POLLS = false;
#else
    static constexpr bool POLLS = true;
#endif

    // Polls every CHECK_DELAY (the desktop) or looks in every frame that runs (the browser,
    // whose page wakes on a resize). Call before the first frame.
    void SetPolling(bool polls) { _polls = polls; }

    // The size last announced, in pixels; 0 before the first.
    int LastWidth() const { return _lastWidth; }
    int LastHeight() const { return _lastHeight; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Sequence CheckScreenFit();
    // Announces the screen's size if it changed and has an area.
    void FitScreen();

    bool _polls = POLLS;
    bool _isNeedCheckFit = false;
    bool _isScreenEmpty = false;  // the last look saw no area (logged once per stretch)
    int _lastWidth = 0;
    int _lastHeight = 0;
    std::optional<RealtimeWait> _checkDelay;
    SequenceHandle _checkScreenFit;
};
