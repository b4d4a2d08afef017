/*
 * Turns a folder of sound files into clips by name: LoadFolder picks the files and hands each to
 * the backend's LoadClip, which can use ReadClip for the name, length and handle. A file that
 * yields no clip is left out and the rest still load.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/WavInfo.h"

std::map<std::string, AudioClipPtr> AudioPlayer::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, AudioClipPtr> clips;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning(
            FormatText("Sound folder '{0}' could not be read: {1}", {folder, ec.message()}));
        return clips;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : it) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The browser page carries its sounds as Ogg Vorbis, a tenth of the WAV's bytes.
        if ((ext == ".wav" || ext == ".ogg") && entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting makes the load order repeatable. It also settles
    // clashes: for a.ogg and a.wav the WAV loads later and takes the entry.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (AudioClipPtr clip = LoadClip(file.string())) {
            clips[file.stem().string()] = clip;
        }
    }
    return clips;
}

std::shared_ptr<AudioClip> AudioPlayer::ReadClip(const std::string& path) {
    std::string error;
    const float seconds = WavInfo::Seconds(path, error);
    if (seconds < 0) {
        Log::Warning(FormatText("Sound '{0}' could not be loaded: {1}", {path, error}));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->seconds = seconds;
    // Taken only on success, so failed files use up no number.
    clip->handle = _nextHandle++;
    return clip;
}
