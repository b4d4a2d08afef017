// The game's one PNG encoder: screenshots of rendered frames, the pictures the studio makes and
// exports, and pictures made by tools, all as 8-bit RGBA. A texture's row 0 is its bottom row,
// so its rows are flipped back to the file's top-first order. Failures (no pixels, a missing
// folder, a full disk) come back as false or empty bytes; nothing is thrown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Texture.h"

class PngWriter {
public:
    // `image` as PNG bytes (channels rounded from 0..1); empty when it has no pixels.
    static std::vector<uint8_t> Encode(const Texture& image);
    // `width` x `height` RGBA bytes, top row first, as PNG bytes; empty when the sizes disagree.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> rgba);
    // Writes `image` as a PNG file at `path`; false with the reason in `error`.
    static bool Write(const std::string& path, const Texture& image, std::string& error);
};
