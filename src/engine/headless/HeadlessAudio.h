// The test sound source: it checks that clips are real WAV files (reading their header for the
// length) and records every play call with its volume and whether it was heard, instead of
// making sound. Owned by the HeadlessBackend or by a test.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"

class HeadlessAudio final : public AudioPlayer {
public:
    struct Play {
        std::string clip;
        float volumeScale = 1;
        bool heard = true;  // false while muted
    };

    AudioClipPtr LoadClip(const std::string& path) override;
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1) override;

    const std::vector<Play>& Plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }

private:
    std::vector<Play> _plays;
};
