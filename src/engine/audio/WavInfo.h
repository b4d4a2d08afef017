// Reads the header of a sound clip: whether it is a WAV or an Ogg Vorbis file (the browser
// page's), and how long its sound lasts. Used to check clips where no sound device decodes them
// (headless runs, audio that failed to open).
#pragma once

#include <string>

class WavInfo {
public:
    // The length in seconds of the WAV or Ogg Vorbis file at `path`, or a negative value (with
    // `error` set) when it is neither or cannot be read.
    static float Seconds(const std::string& path, std::string& error);
};
