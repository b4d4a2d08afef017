// Which of the game's keys a physical key (an SDL scancode) is: positions, not letters, so the
// shortcuts stay in place on every keyboard layout. The Android back button counts as Escape.
#pragma once

#include <optional>

#include "engine/input/InputState.h"

class SdlKeyMap {
public:
    // The key at SDL scancode `scancode`, or nothing for keys the game does not use.
    static std::optional<Key> FromScancode(int scancode);
    // The scancode of `key` (for injecting scripted key presses).
    static int ToScancode(Key key);
};
