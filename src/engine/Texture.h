// A picture loaded from the game's resources: its name (file name without extension), size and
// pixels as the game's colours. Row 0 is the picture's bottom row (files are flipped on load).
// A picture made only to be uploaded (an atlas page) may hold its pixels as bytes instead, in
// the order the graphics card takes them: a quarter of the memory of the colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // width * height, bottom row first
    // Or, with `pixels` empty: width * height * 4 bytes (red, green, blue, alpha), top row first.
    std::vector<uint8_t> rgba;

    const Color& GetPixel(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Whether one of the two forms holds every pixel.
    bool HasPixels() const {
        const size_t count = static_cast<size_t>(width > 0 ? width : 0) *
                             static_cast<size_t>(height > 0 ? height : 0);
        return count > 0 &&
               (pixels.size() == count || (pixels.empty() && rgba.size() == count * 4));
    }
    // Pixel (x, y) (row 0 the bottom one) from whichever form holds it.
    Color PixelColor(int x, int y) const {
        if (!pixels.empty()) {
            return GetPixel(x, y);
        }
        const uint8_t* p =
            rgba.data() + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                           static_cast<size_t>(x)) *
                              4;
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};
