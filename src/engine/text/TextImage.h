// A rendered piece of text, ready to become a texture: white glyphs whose alpha is the glyph
// coverage (straight alpha), RGBA8, bottom row first like every texture in the game. The text
// engine returns it by value; the caller owns it.
#pragma once

#include <cstdint>
#include <vector>

struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, row 0 = bottom row
    int lineCount = 0;            // lines the text was laid out in (0 for an empty text)
    bool overflowed = false;      // the text did not fit the box and was clipped

    bool Empty() const { return width == 0 || height == 0; }
    // Coverage (alpha) at column x, row y counted from the bottom; 0 outside the image.
    uint8_t AlphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                       static_cast<size_t>(x)) *
                          4 +
                      3];
    }
};
