// Which screen or dialog of the interface is shown. The screen state machine keeps the current
// one (ScreenState); the back key, the game screen and the options panel read and set it.
#pragma once

#include <cstdint>

enum class PanelStates : int32_t {
    Menu = 0,      // the menu, no dialog open; also the value at start
    Settings = 1,  // the settings screen over the menu
    Exit = 2,      // the exit confirmation over the menu
    More = 3,      // the more-games panel over the menu
    Options = 4,   // the menu's options panel
    Game = 5,      // the game screen
    Clear = 6,     // the clear confirmation over the game screen
    Help = 7,      // the tutorial
};
