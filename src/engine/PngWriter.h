// Writes pictures as PNG files: screenshots of rendered frames and pictures made by tools. The
// texture's row 0 is its bottom row, so rows are flipped back to the file's top-first order.
// Failures (a missing folder, a full disk) come back as false with a reason; nothing is thrown.
#pragma once

#include <string>

#include "engine/Texture.h"

class PngWriter {
public:
    // Writes `image` as an 8-bit RGBA PNG at `path` (channels rounded from 0..1).
    static bool Write(const std::string& path, const Texture& image, std::string& error);
};
