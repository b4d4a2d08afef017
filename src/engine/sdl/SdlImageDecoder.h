// The desktop's picture decoder: PNG and JPEG through SDL2_image, converted to RGBA bytes.
// Needs no window or video driver, so the command line's import uses it as well.
#pragma once

#include "engine/ImageDecoder.h"

class SdlImageDecoder final : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint8_t>& rgba,
                std::string& error) override;
};
