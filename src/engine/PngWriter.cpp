/*
 * Turns a bottom-up float texture into packed 8-bit RGBA rows and hands them to libpng's
 * simplified API, reporting failure through the return value and the error text.
 */
#include "engine/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

png_byte ToByte(float channel) { return Color::ToByte(channel); }

}  // namespace

bool PngWriter::Write(const std::string& path, const Texture& image, std::string& error) {
    // The pixel count must match the sides exactly, since the loop below reads width times height
    // pixels.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        error = "the picture has no pixels";
        return false;
    }
    std::vector<png_byte> bytes(static_cast<size_t>(image.width) * image.height * 4);
    // With a height of 3, texture row 0 lands in file row 2 and row 2 in file row 0.
    for (int y = 0; y < image.height; ++y) {
        // The file's first row is the picture's top row.
        png_byte* row = bytes.data() + static_cast<size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            const Color& c = image.GetPixel(x, y);
            row[x * 4 + 0] = ToByte(c.r);
            row[x * 4 + 1] = ToByte(c.g);
            row[x * 4 + 2] = ToByte(c.b);
            row[x * 4 + 3] = ToByte(c.a);
        }
    }
    png_image png;
    // libpng requires the struct to be zeroed and its version set before use.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // The stride of 0 tells libpng that the rows are packed without padding, as they were filled
    // above.
    if (!png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr)) {
        error = png.message[0] ? png.message : "the file could not be written";
        png_image_free(&png);
        return false;
    }
    png_image_free(&png);
    return true;
}
