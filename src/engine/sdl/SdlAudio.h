// The game's sound source on SDL_mixer: clips are decoded WAV chunks owned here, each play takes
// a free mixer channel at its own volume (so sounds overlap and none cuts another), and the mute
// flag and base volume act through the master volume, silencing sounds already playing too. If
// the audio device cannot be opened (no sound card, SDL_AUDIODRIVER=dummy failing) one warning
// is logged and everything stays silent; clips still load as named, silent handles. The
// SdlBackend owns it.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/audio/AudioPlayer.h"

struct Mix_Chunk;

class SdlAudio final : public AudioPlayer {
public:
    // Mixer channels, so that this many sounds can overlap.
    static constexpr int CHANNELS = 16;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    AudioClipPtr LoadClip(const std::string& path) override;
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1) override;

    // The device is open and sounds are heard.
    bool IsOpen() const { return _open; }
    // Plays started so far (also while muted or without a device), for tests.
    size_t PlayCount() const { return _plays; }

protected:
    void OnLoudnessChanged() override;

private:
    std::unordered_map<uint32_t, Mix_Chunk*> _chunks;
    bool _open = false;
    bool _subsystem = false;
    size_t _plays = 0;
};
