/*
 * Loads clips by reading only their WAV header and logs plays in call order instead of sounding
 * them.
 */
#include "engine/headless/HeadlessAudio.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/audio/WavInfo.h"

AudioClipPtr HeadlessAudio::LoadClip(const std::string& path) {
    std::string error;
    float seconds = WavInfo::Seconds(path, error);
    if (seconds < 0) {
        Log::Warning(FormatText("Sound '{0}' could not be loaded: {1}", {path, error}));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->seconds = seconds;
    // Only a successful load takes a number, so handles run 1, 2, 3 without gaps.
    clip->handle = _nextHandle++;
    return clip;
}

void HeadlessAudio::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        return;
    }
    // The scale is stored as passed, not multiplied by Volume().
    _plays.push_back({clip->name, volumeScale, !IsMuted()});
}
