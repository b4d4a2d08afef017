/*
 * Finds a sound's length without decoding it, by walking the RIFF chunks: the format chunk
 * supplies the byte rate, and the size of the data chunk is divided by it.
 */
#include "engine/audio/WavInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// Built byte by byte, so the result does not depend on the machine's byte order; each byte is
// widened before shifting to keep the top one out of a signed int's sign bit.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

float WavInfo::Seconds(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return -1;
    }
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = "it is not a WAV file";
        return -1;
    }
    uint32_t byteRate = 0;
    bool haveFormat = false;
    // Walk the chunks; a file has a handful, so a bound keeps a hostile one from looping long.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) {
            break;
        }
        uint32_t size = Le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                error = "its format chunk is cut short";
                return -1;
            }
            uint16_t channels = Le16(fmt + 2);
            byteRate = Le32(fmt + 8);
            // A zero byte rate is refused here because it later becomes the divisor.
            haveFormat = channels > 0 && byteRate > 0;
            // Sixteen bytes are already read, and odd-sized chunks carry a pad byte: size 18 skips
            // 2 more, size 17 skips 1 plus the pad.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "its data comes before a usable format chunk";
                return -1;
            }
            // For example, 176400 data bytes at 88200 bytes per second give 2 seconds.
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    error = "it has no sound data";
    return -1;
}
