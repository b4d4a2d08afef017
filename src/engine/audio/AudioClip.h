// A loaded sound: a name (the file name without extension), its length, and the handle of the
// player that loaded it. Clips are shared values (AudioClipPtr) made by an AudioPlayer; the
// sound data stays with the player, so a clip outliving it is simply silent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct AudioClip {
    std::string name;
    float seconds = 0;    // length, 0 when unknown
    uint32_t handle = 0;  // the player's own number for the sound data
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
