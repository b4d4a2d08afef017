// Decodes the player's PNG and JPEG files with libpng and libjpeg straight down to the size an
// import needs, so that any picture the importer accepts fits in a small, fixed amount of memory
// whatever its size in pixels: a JPEG is decoded with the library's DCT scaling (1/2 ... 1/8) to
// the smallest size at or above the working size, a PNG row by row into an area-average
// accumulator (premultiplied alpha in linear light, as the scaler averages). A JPEG that ends
// before its picture does is refused, as a truncated PNG is, and a JPEG's EXIF orientation is
// applied. PictureFile uses it; it holds no state.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "studio/RgbaImage.h"

class PictureDecoder {
public:
    // The long side a large picture is brought down to (at least): far more pixels than the
    // largest choice of cells needs for its area average.
    static constexpr int WORKING_SIDE = 1024;
    // What decoding one picture may take beyond its result, at most (libjpeg's own buffers).
    static constexpr long MAX_DECODER_BYTES = 96L << 20;

    // Whether this build decodes with the libraries itself (else the platform's decoder does).
    static bool Available();
    // Decodes a PNG or JPEG file's bytes into `image` (top row first), its long side brought down
    // towards WORKING_SIDE when longer. False with the reason for the player.
    static bool Decode(std::span<const uint8_t> bytes, RgbaImage& image, std::string& error);
    // Turns `image` as EXIF orientation `orientation` (1 to 8) asks, so that it shows upright.
    static void Orient(RgbaImage& image, int orientation);
    // The EXIF orientation (tag 0x0112) in the TIFF data of an APP1 "Exif" segment; 1 when none.
    static int ExifOrientation(std::span<const uint8_t> app1);
};
