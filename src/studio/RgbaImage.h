// A decoded picture file as 8-bit RGBA, top row first, as image files store it: what an imported
// photo is before it is scaled down to cells. Plain data, owned by whoever decoded it.
#pragma once

#include <cstdint>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first

    const uint8_t* Pixel(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};
