/*
 * Finds a clip's length from its container data without decoding any sound. Seconds looks at the
 * first four bytes: an Ogg file goes to OggSeconds, which loads it whole and searches it
 * backwards, and anything else is walked as RIFF chunks up to the sound data. Both report failure
 * as -1 with the reason in `error`.
 */
#include "engine/audio/WavInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Built byte by byte, so the result does not depend on the machine's byte order: 44 AC 00 00 gives
// 44100. The casts keep the top byte's shift out of signed int.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// An Ogg Vorbis file: the sample rate from its first page's identification header, the length
// from the granule position (samples so far) of its last page.
float OggSeconds(std::ifstream& in, std::string& error) {
    constexpr std::streamoff MAX_BYTES = 16 << 20;  // far beyond any clip of the game's
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > MAX_BYTES) {
        error = "it is not a sound clip of a usable size";
        return -1;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "it cannot be read";
        return -1;
    }
    // Byte 26 counts the page's segments, whose table of one byte each precedes the first packet:
    // one segment puts it at 28. The 16 bytes required there reach to the end of the sample rate
    // at offset 12.
    const size_t segments = bytes.size() > 27 ? bytes[26] : 0;
    const size_t packet = 27 + segments;
    if (segments == 0 || packet + 16 > bytes.size() ||
        std::memcmp(bytes.data() + packet, "\x01vorbis", 7) != 0) {
        error = "it is not an Ogg Vorbis file";
        return -1;
    }
    const uint32_t rate = Le32(bytes.data() + packet + 12);
    // Backwards, so the first match is the last page. Starting 14 bytes before the end keeps the
    // granule's last byte, at + 13, inside the buffer. A zero rate skips the search and ends in
    // the error below.
    for (size_t at = bytes.size() - 14; rate > 0 && at > 0; --at) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0 && bytes[at + 4] == 0) {
            uint64_t granule = 0;
            for (int i = 7; i >= 0; --i) {
                granule = granule << 8 | bytes[at + 6 + static_cast<size_t>(i)];
            }
            if (granule == ~uint64_t{0}) {
                continue;  // a page on which no packet ends
            }
            // For example, 132300 samples at 44100 a second are 3 seconds.
            const double seconds = static_cast<double>(granule) / rate;
            if (seconds > 3600) {
                error = "it claims a length of over an hour";
                return -1;
            }
            return static_cast<float>(seconds);
        }
    }
    error = "it has no sound data";
    return -1;
}

}  // namespace

float WavInfo::Seconds(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return -1;
    }
    unsigned char header[12];
    if (in.read(reinterpret_cast<char*>(header), 4) && std::memcmp(header, "OggS", 4) == 0) {
        return OggSeconds(in, error);
    }
    // A file under four bytes leaves the stream failed, and seekg does not move it until that is
    // cleared.
    in.clear();
    in.seekg(0);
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
            haveFormat = channels > 0 && byteRate > 0;
            // Skips the rest of the chunk plus the pad byte that follows an odd size: 18 skips 2,
            // and so does 17.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) {
                error = "its data comes before a usable format chunk";
                return -1;
            }
            // Bytes over bytes per second: 88200 at 176400 is half a second.
            return static_cast<float>(size) / static_cast<float>(byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    error = "it has no sound data";
    return -1;
}
