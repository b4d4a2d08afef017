// Reads the header of a WAV file: whether it is one, and how long its sound lasts. Used to
// check clips where no sound device decodes them (headless runs, audio that failed to open).
#pragma once

#include <string>

class WavInfo {
public:
    // The length in seconds of the WAV file at `path`, or a negative value (with `error` set)
    // when it is not a readable WAV file.
    static float Seconds(const std::string& path, std::string& error);
};
