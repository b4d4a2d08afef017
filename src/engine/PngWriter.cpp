/*
 * Turns a texture into PNG bytes and, on request, into a file. Write calls the texture form of
 * Encode, which reorders the pixels through TopFirstBytes and passes them to the byte form, where
 * libpng compresses them. An empty vector signals failure between these steps, so callers test for
 * it before going on.
 */
#include "engine/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The texture's pixels as RGBA bytes, top row first; empty when it has no pixels.
std::vector<uint8_t> TopFirstBytes(const Texture& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // The file's first row is the picture's top row.
        uint8_t* row = bytes.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            const Color& c = image.GetPixel(x, y);
            row[x * 4 + 0] = Color::ToByte(c.r);
            row[x * 4 + 1] = Color::ToByte(c.g);
            row[x * 4 + 2] = Color::ToByte(c.b);
            row[x * 4 + 3] = Color::ToByte(c.a);
        }
    }
    return bytes;
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return out;
    }
    png_image png;
    // libpng expects unset fields to be zero, the opaque pointer above all; only then are version,
    // size and format filled in.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the encoded size; the second call does the writing.
    // The row stride of 0 means tightly packed rows, width * 4 bytes each.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    out.resize(size);
    png_image_free(&png);
    return out;
}

std::vector<uint8_t> PngWriter::Encode(const Texture& image) {
    const std::vector<uint8_t> bytes = TopFirstBytes(image);
    if (bytes.empty()) {
        return {};
    }
    return Encode(image.width, image.height, bytes);
}

bool PngWriter::Write(const std::string& path, const Texture& image, std::string& error) {
    const std::vector<uint8_t> png = Encode(image);
    if (png.empty()) {
        error = "the picture has no pixels";
        return false;
    }
    // Opened only after encoding succeeded, because "wb" empties an existing file at once.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Saved before fclose, which may overwrite errno.
    const int writeError = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeError);
        std::remove(path.c_str());
        return false;
    }
    return true;
}
