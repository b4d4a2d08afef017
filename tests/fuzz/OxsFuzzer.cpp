// libFuzzer target for the reader of pattern files (.oxs): any bytes are refused with a reason
// or give a pattern within the board's size, whose stitches are cells of listed threads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "studio/OxsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int SIDE = 128;
    const std::vector<uint8_t> bytes(data, data + size);
    OxsReader::Pattern pattern;
    std::string error;
    if (!OxsReader::Read(bytes, SIDE, pattern, error)) {
        if (error.empty() || !pattern.picture.pixels.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const Texture& p = pattern.picture;
    if (p.width <= 0 || p.height <= 0 || p.width > SIDE || p.height > SIDE ||
        p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) ||
        pattern.threads.empty() || pattern.stitches <= 0) {
        __builtin_trap();
    }
    int cells = 0;
    for (const Color& c : p.pixels) {
        cells += c.a != 0 ? 1 : 0;
    }
    if (cells != pattern.stitches) {
        __builtin_trap();
    }
    OxsReader::LeftOut(pattern);
    return 0;
}
