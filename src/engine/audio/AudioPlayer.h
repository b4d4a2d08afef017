// The game's one sound source: it plays clips once each, at a volume scale, overlapping (a new
// sound never cuts an earlier one), and carries the mute flag: while muted every play call
// still happens but nothing is heard. Clips are loaded from WAV or Ogg Vorbis files
// (assets/sounds/). Implemented with SDL_mixer by the SDL backend and as a recorder by the headless
// one; the backend owns the one instance (Services::audio).
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioClip.h"

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Loads one WAV or Ogg Vorbis file; null, with a warning naming the file, when it cannot be
    // read.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    // Plays `clip` once at `volumeScale` (0..1, times the base volume) on top of whatever plays.
    // A null clip is ignored.
    virtual void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1) = 0;

    // Muting also silences sounds already playing; unmuting lets them be heard again.
    void SetMute(bool mute) {
        _mute = mute;
        OnLoudnessChanged();
    }
    bool IsMuted() const { return _mute; }
    // The source's own volume (0..1) every play is scaled by.
    void SetVolume(float volume) {
        _volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
        OnLoudnessChanged();
    }
    float Volume() const { return _volume; }

    // Every .wav and .ogg file of `folder`, by name without extension; a missing folder gives none
    // and a warning.
    std::map<std::string, AudioClipPtr> LoadFolder(const std::string& folder);

protected:
    // The mute flag or the volume changed.
    virtual void OnLoudnessChanged() {}

    // A new clip for the WAV or Ogg Vorbis file at `path`: its name, its length from the file's
    // header and the next handle of this player. Null, with the warning naming the file, when it
    // is neither or cannot be read; what decodes the sound itself is up to the player.
    std::shared_ptr<AudioClip> ReadClip(const std::string& path);

private:
    uint32_t _nextHandle = 1;
    bool _mute = false;
    float _volume = 1;
};
