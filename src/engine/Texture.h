// A picture loaded from the game's resources: its name (file name without extension), size and
// pixels as the game's colours. Row 0 is the picture's bottom row (files are flipped on load).
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // width * height, bottom row first

    const Color& GetPixel(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
