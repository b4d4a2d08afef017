// Small pictures for tests: written as PNG files (to exercise the real loader) or built in
// memory as textures.
#pragma once

#include <png.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace TestPictures {

// A w x h RGBA PNG whose first `opaque` pixels (file order) are opaque red (or the red value
// given), the rest clear.
inline bool WritePng(const std::string& path, int w, int h, int opaque, png_byte red = 200) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<png_byte> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int i = 0; i < opaque && i < w * h; ++i) {
        rgba[static_cast<size_t>(i) * 4 + 0] = red;
        rgba[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// A w x h texture in memory with its first `opaque` pixels opaque.
inline std::shared_ptr<const Texture> Make(int w, int h, int opaque, std::string name = "t") {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = w;
    t->height = h;
    t->pixels.assign(static_cast<size_t>(w) * h, Color{});
    for (int i = 0; i < opaque && i < w * h; ++i) {
        t->pixels[static_cast<size_t>(i)] = Color{1, 0, 0, 1};
    }
    return t;
}

}  // namespace TestPictures
