// Decodes picture files the player brings (PNG, JPEG) into 8-bit RGBA, top row first. A platform
// service: the desktop backend decodes with the image library it links; a build without one has
// none, and the game then offers no import. Failures come back as false with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Decodes `bytes` into `width` x `height` RGBA pixels (`rgba`, 4 bytes each, top row first).
    virtual bool Decode(std::span<const uint8_t> bytes, int& width, int& height,
                        std::vector<uint8_t>& rgba, std::string& error) = 0;
};
