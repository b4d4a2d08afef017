// Reading the picture file a player brings and writing the pictures the game makes. A file is
// read whole (up to a size limit), its size is taken from its header before anything is decoded,
// so a huge or hostile file is refused cheaply, and only PNG and JPEG are accepted; decoding
// brings a large picture down to the import's working size as it goes (PictureDecoder). Written
// files go through the file layer's atomic replace: a failed write leaves nothing half-written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "studio/RgbaImage.h"

class FileStore;
class ImageDecoder;

class PictureFile {
public:
    // Larger files are refused unread.
    static constexpr size_t MAX_FILE_BYTES = 256u * 1024 * 1024;

    // Width and height from a PNG's or JPEG's header; false when the bytes are neither.
    static bool PeekSize(std::span<const uint8_t> bytes, int& width, int& height);
    // Reads and decodes `path`; false with a sentence for the player in `error`.
    static bool Read(const std::string& path, FileStore& files, ImageDecoder& decoder,
                     RgbaImage& image, std::string& error);
    // Decodes bytes already read (a dropped file, a test's fixture); a picture larger than the
    // import's working size comes back reduced, its proportions kept.
    static bool Decode(std::span<const uint8_t> bytes, ImageDecoder& decoder, RgbaImage& image,
                       std::string& error);
    // `picture` (row 0 at the bottom) as PNG bytes; empty on failure.
    static std::vector<uint8_t> EncodePng(const Texture& picture);
    // RGBA bytes (top row first) as PNG bytes; empty on failure.
    static std::vector<uint8_t> EncodePng(const RgbaImage& image);
    // Writes `bytes` to `path` atomically; false with the reason in `error`.
    static bool WriteFile(const std::string& path, FileStore& files, std::span<const uint8_t> bytes,
                          std::string& error);
};
