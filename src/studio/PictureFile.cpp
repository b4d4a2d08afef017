/*
 * Moves pictures between files and RGBA pixels and checks them on the way in. Read loads the bytes
 * and passes them to Decode, which takes the size from the header with PeekSize, has
 * PictureImporter check it, and starts the decoder after that, so a picture of a refused size is
 * not decoded at all. The caller's image is assigned once both size checks and the decode have
 * passed. Writing goes the other way in two steps: EncodePng makes the bytes and WriteFile stores
 * them.
 */
#include "studio/PictureFile.h"

#include <algorithm>
#include <cstring>

#include "engine/ImageDecoder.h"
#include "engine/PngWriter.h"
#include "engine/services/FileStore.h"
#include "studio/PictureDecoder.h"
#include "studio/PictureImporter.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool PeekJpeg(std::span<const uint8_t> bytes, int& width, int& height) {
    size_t i = 2;
    // i stands where a marker should start; four bytes are needed for the marker and its length.
    while (i + 4 <= bytes.size()) {
        if (bytes[i] != 0xFF) {
            return false;
        }
        const uint8_t marker = bytes[i + 1];
        if (marker == 0xFF) {
            ++i;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const size_t length = (static_cast<size_t>(bytes[i + 2]) << 8) | bytes[i + 3];
        // The length counts its own two bytes, so less than 2 cannot be valid.
        if (length < 2) {
            return false;
        }
        // Start of frame (baseline, progressive, ...): height then width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two marker bytes, two of length, one of sample precision, then two each for height
            // and width make 9.
            if (i + 9 > bytes.size()) {
                return false;
            }
            height = (bytes[i + 5] << 8) | bytes[i + 6];
            width = (bytes[i + 7] << 8) | bytes[i + 8];
            return true;
        }
        // Example: at i = 2 a length of 16 leads to the next marker at 2 + 2 + 16 = 20.
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool PictureFile::PeekSize(std::span<const uint8_t> bytes, int& width, int& height) {
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // In a PNG the header chunk's name is at byte 12 and the two sizes at 16 and 20, so 24 bytes
    // suffice.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0 &&
        std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const uint32_t w = BigEndian32(bytes.data() + 16);
        const uint32_t h = BigEndian32(bytes.data() + 20);
        // Capped before the cast: 0xFFFFFFFF becomes 2147483647 instead of a negative width, so
        // CheckSize gets a huge size to judge.
        width = static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF));
        height = static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF));
        return true;
    }
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        return PeekJpeg(bytes, width, height);
    }
    return false;
}

bool PictureFile::Decode(std::span<const uint8_t> bytes, ImageDecoder& decoder, RgbaImage& image,
                         std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    int width = 0;
    int height = 0;
    if (!PeekSize(bytes, width, height)) {
        error = "the file is not a PNG or JPEG picture";
        return false;
    }
    if (!PictureImporter::CheckSize(width, height, error)) {
        return false;
    }
    RgbaImage decoded;
    std::string reason;
    // Decoded straight down to the size an import needs, when this build can.
    const bool ok =
        PictureDecoder::Available()
            ? PictureDecoder::Decode(bytes, decoded, reason)
            : decoder.Decode(bytes, decoded.width, decoded.height, decoded.rgba, reason);
    if (!ok) {
        error = "the picture cannot be decoded: " + reason;
        return false;
    }
    // Checked again because the decoded size can differ from the header's, through reduction or a
    // turn.
    if (!PictureImporter::CheckSize(decoded.width, decoded.height, error)) {
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool PictureFile::Read(const std::string& path, FileStore& files, ImageDecoder& decoder,
                       RgbaImage& image, std::string& error) {
    if (!files.Exists(path)) {
        error = "there is no file '" + path + "'";
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes = files.Read(path, MAX_FILE_BYTES);
    if (!bytes) {
        error = "the file '" + path + "' cannot be read, or is larger than 256 MB";
        return false;
    }
    return Decode(*bytes, decoder, image, error);
}

std::vector<uint8_t> PictureFile::EncodePng(const RgbaImage& image) {
    return PngWriter::Encode(image.width, image.height, image.rgba);
}

std::vector<uint8_t> PictureFile::EncodePng(const Texture& picture) {
    return PngWriter::Encode(picture);
}

bool PictureFile::WriteFile(const std::string& path, FileStore& files,
                            std::span<const uint8_t> bytes, std::string& error) {
    // Refused before the store is touched, so a file already at path is left as it was.
    if (bytes.empty()) {
        error = "nothing to write";
        return false;
    }
    std::string reason;
    if (!files.WriteAtomic(path, bytes, reason)) {
        error = "cannot write '" + path + "': " + reason;
        return false;
    }
    return true;
}
