// Runs the game the way the command line asked: the real window on the SDL backend (playing,
// replaying a script, or taking a screenshot), or the model-only headless run. It builds the
// game scene (or, when asked, the UI gallery or the test pattern) between the backend and the
// first frame.
#pragma once

#include "app/AppOptions.h"

class App {
public:
    // The process's exit code: 0 on success, 1 when the window or a screenshot failed, 2 for a
    // bad script.
    static int Run(const AppOptions& options);

    // The data folder of headless runs when none is given: $XDG_DATA_HOME/stitchbook, else
    // ~/.local/share/stitchbook.
    static std::string DefaultDataDir();
};
