// libFuzzer target for the sound-file header reader: any bytes under a .wav name give a
// length of zero or more seconds, or a negative one with a reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/WavInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog log;
    static fuzz::MemoryFile file;
    std::string error;
    const float seconds = WavInfo::Seconds(file.Hold(data, size), error);
    if (std::isnan(seconds) || std::isinf(seconds) || (seconds < 0 && error.empty())) {
        __builtin_trap();
    }
    return 0;
}
