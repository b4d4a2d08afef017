/*
 * Brings up SDL_mixer in two steps, each remembered in its own flag, so that the destructor undoes
 * just the steps that succeeded. LoadClip files a decoded chunk under the clip's handle and
 * PlayOneShot finds it again by that handle. Without an open device the chunk map stays empty and
 * plays are only counted.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/Log.h"

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(
            FormatText("No sound: the audio system could not start ({0})", {SDL_GetError()}));
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(
            FormatText("No sound: the audio device could not be opened ({0})", {Mix_GetError()}));
        return;
    }
    _open = true;
    Mix_AllocateChannels(CHANNELS);
    OnLoudnessChanged();
}

SdlAudio::~SdlAudio() {
    if (_open) {
        Mix_HaltChannel(-1);
    }
    // The halt above comes first, so that no channel still reads a chunk while it is freed.
    for (auto& [handle, chunk] : _chunks) {
        Mix_FreeChunk(chunk);
    }
    if (_open) {
        Mix_CloseAudio();
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioClipPtr SdlAudio::LoadClip(const std::string& path) {
    std::shared_ptr<AudioClip> clip = ReadClip(path);
    // Without a device the clip is returned undecoded; with one, a file that cannot be decoded
    // gives null instead.
    if (clip && _open) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) {
            Log::Warning(
                FormatText("Sound '{0}' could not be decoded: {1}", {path, Mix_GetError()}));
            return nullptr;
        }
        _chunks[clip->handle] = chunk;
    }
    return clip;
}

void SdlAudio::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        return;
    }
    _plays += 1;
    auto it = _chunks.find(clip->handle);
    if (!_open || it == _chunks.end()) {
        return;
    }
    // A free channel at this play's volume; when all are busy the oldest sound gives way.
    int channel = -1;
    for (int c = 0; c < CHANNELS; ++c) {
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
    }
    if (channel < 0) {
        return;
    }
    float scale = volumeScale < 0 ? 0 : volumeScale > 1 ? 1 : volumeScale;
    // The volume is set before the sound starts. With the mixer's full volume of 128, a scale of
    // 0.5 gives 64 and 1.7 is cut to 128.
    Mix_Volume(channel, static_cast<int>(std::lround(scale * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, it->second, 0) < 0) {
        Log::Warning(
            FormatText("Sound '{0}' could not be played: {1}", {clip->name, Mix_GetError()}));
    }
}

void SdlAudio::OnLoudnessChanged() {
    if (_open) {
        float master = IsMuted() ? 0.0f : Volume();
        Mix_MasterVolume(static_cast<int>(std::lround(master * MIX_MAX_VOLUME)));
    }
}
