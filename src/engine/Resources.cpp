#include "engine/Resources.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

bool IsPng(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}

}  // namespace

std::shared_ptr<const Texture> Resources::LoadPicture(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Log::Warning(FormatText("Picture '{0}' could not be decoded: {1}", {path, image.message}));
        return nullptr;
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE) {
        Log::Warning(FormatText("Picture '{0}' is {1} x {2} pixels; the largest accepted side is {3}",
                                {path, std::to_string(image.width), std::to_string(image.height),
                                 std::to_string(MAX_SIDE)}));
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        Log::Warning(FormatText("Picture '{0}' could not be decoded: {1}", {path, image.message}));
        png_image_free(&image);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = fs::path(path).stem().string();
    texture->width = static_cast<int>(image.width);
    texture->height = static_cast<int>(image.height);
    texture->pixels.resize(static_cast<size_t>(texture->width) * texture->height);
    for (int y = 0; y < texture->height; ++y) {
        // The file's top row is the texture's last row.
        const png_byte* row = bytes.data() + static_cast<size_t>(texture->height - 1 - y) *
                                                 texture->width * 4;
        for (int x = 0; x < texture->width; ++x) {
            const png_byte* p = row + x * 4;
            texture->pixels[static_cast<size_t>(y) * texture->width + x] =
                Color::FromBytes(p[0], p[1], p[2], p[3]);
        }
    }
    return texture;
}

std::vector<std::shared_ptr<const Texture>> Resources::LoadAll(const std::string& folder,
                                                               bool keepBroken) {
    std::vector<std::shared_ptr<const Texture>> textures;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning(FormatText("Resource folder '{0}' could not be read: {1}", {folder, ec.message()}));
        return textures;
    }
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec) || !IsPng(entry.path())) {
            continue;
        }
        if (auto texture = LoadPicture(entry.path().string())) {
            textures.push_back(std::move(texture));
        } else if (keepBroken) {
            auto empty = std::make_shared<Texture>();
            empty->name = entry.path().stem().string();
            textures.push_back(std::move(empty));
        }
    }
    return textures;
}
