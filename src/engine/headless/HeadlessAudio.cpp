/*
 * Records plays instead of sounding them; muted ones are kept too, marked as not heard.
 */
#include "engine/headless/HeadlessAudio.h"

AudioClipPtr HeadlessAudio::LoadClip(const std::string& path) {
    return ReadClip(path);
}

void HeadlessAudio::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        return;
    }
    _plays.push_back({clip->name, volumeScale, !IsMuted()});
}
