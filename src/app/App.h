// Runs the game the way the command line asked: the real window on the SDL backend (playing,
// replaying a script, or taking a screenshot), or the model-only headless run. It builds the
// game scene (or, when asked, the UI gallery or the test pattern) between the backend and the
// first frame.
#pragma once

#include "app/AppOptions.h"

class App {
public:
    // The memory a window's pictures may take: a larger --size is refused with what it needs.
    static constexpr long long MAX_WINDOW_BYTES = 1LL << 30;

    // The process's exit code: 0 on success, 1 when the window or a screenshot failed or another
    // game holds the data folder, 2 for a bad script or a window too large.
    static int Run(const AppOptions& options);

    // The data folder of headless runs when none is given: $XDG_DATA_HOME/stitchbook, else
    // ~/.local/share/stitchbook.
    static std::string DefaultDataDir();
};
