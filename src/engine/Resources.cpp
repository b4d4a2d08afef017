/*
 * Finds PNG files in a folder and decodes them through libpng's simplified API. Loading and
 * measuring share one decoding step, which checks the sides, counts the decode and logs the reason
 * for a failure. Loading then flips the rows into a float texture, while measuring only counts
 * alpha bytes. Folder loading calls the single-picture loader for each file, and folder listing
 * stops at the file names.
 */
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
    // The extension is compared in lower case, so "A.PNG" counts too. The lambda takes unsigned
    // char because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png";
}

uint64_t g_decodes = 0;  // pictures whose pixels were read, since the start

// The file's pixels as 8-bit RGBA rows, top row first; false (with a warning naming the file,
// unless `quiet`) when it cannot be read, does not decode or is larger than the loader accepts.
bool DecodeRgba(const std::string& path, png_uint_32& width, png_uint_32& height,
                std::vector<png_byte>& bytes, bool quiet = false) {
    auto warn = [quiet](const std::string& line) {
        if (!quiet) {
            Log::Warning(line);
        }
    };
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header, so the sides are known before any memory is set aside for
    // pixels.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        warn(FormatText("Picture '{0}' could not be decoded: {1}", {path, image.message}));
        return false;
    }
    // At the largest accepted size, 4096 x 4096, the RGBA buffer takes 67,108,864 bytes.
    if (image.width == 0 || image.height == 0 || image.width > Resources::MAX_SIDE ||
        image.height > Resources::MAX_SIDE) {
        warn(FormatText("Picture '{0}' is {1} x {2} pixels; the largest accepted side is {3}",
                                {path, std::to_string(image.width), std::to_string(image.height),
                                 std::to_string(Resources::MAX_SIDE)}));
        png_image_free(&image);
        return false;
    }
    // The format must be set first, because PNG_IMAGE_SIZE works out the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    bytes.resize(PNG_IMAGE_SIZE(image));
    // Counted before the read, so a picture whose pixel data turns out to be broken counts as
    // well; one rejected by its header or its size does not.
    ++g_decodes;
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        warn(FormatText("Picture '{0}' could not be decoded: {1}", {path, image.message}));
        png_image_free(&image);
        return false;
    }
    // The sides are handed over only on success, when libpng has already released its own read
    // state, so no free is needed here.
    width = image.width;
    height = image.height;
    return true;
}

}  // namespace

uint64_t Resources::DecodeCount() {
    return g_decodes;
}

std::shared_ptr<const Texture> Resources::LoadPicture(const std::string& path, bool quiet) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> bytes;
    if (!DecodeRgba(path, width, height, bytes, quiet)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    // The name is the file name without folder and extension: "art/cat.png" gives "cat".
    texture->name = fs::path(path).stem().string();
    texture->width = static_cast<int>(width);
    texture->height = static_cast<int>(height);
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

// This decodes the whole picture, so it adds to DecodeCount just as loading does; what it saves is
// the float texture.
std::optional<Resources::PictureSize> Resources::MeasurePicture(const std::string& path) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> bytes;
    if (!DecodeRgba(path, width, height, bytes)) {
        return std::nullopt;
    }
    PictureSize size;
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
    // An alpha byte of 0 is an alpha of 0 in the texture LoadPicture makes, any other byte is not.
    for (size_t i = 3; i < bytes.size(); i += 4) {
        // The loop starts at byte 3 and steps by 4, so it visits just the alpha bytes. The count
        // is at most 16,777,216, which fits an int.
        size.opaque += bytes[i] != 0 ? 1 : 0;
    }
    return size;
}

std::vector<std::shared_ptr<const Texture>> Resources::LoadAll(const std::string& folder,
                                                               bool keepBroken) {
    std::vector<std::shared_ptr<const Texture>> textures;
    std::error_code ec;
    // Given an error code, the constructor reports a missing folder through it instead of
    // throwing. Subfolders are not entered.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning(FormatText("Resource folder '{0}' could not be read: {1}", {folder, ec.message()}));
        return textures;
    }
    for (const fs::directory_entry& entry : it) {
        // An entry whose type cannot be read counts as no regular file and is skipped.
        if (!entry.is_regular_file(ec) || !IsPng(entry.path())) {
            continue;
        }
        if (auto texture = LoadPicture(entry.path().string())) {
            textures.push_back(std::move(texture));
        } else if (keepBroken) {
            // LoadPicture has already logged the warning, so the placeholder is added without
            // another.
            auto empty = std::make_shared<Texture>();
            empty->name = entry.path().stem().string();
            textures.push_back(std::move(empty));
        }
    }
    return textures;
}

std::vector<std::string> Resources::ListPictures(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning(FormatText("Resource folder '{0}' could not be read: {1}", {folder, ec.message()}));
        return paths;
    }
    for (const fs::directory_entry& entry : it) {
        // Only the name and the file type are checked, so a broken PNG is listed here although
        // LoadAll drops it by default.
        if (entry.is_regular_file(ec) && IsPng(entry.path())) {
            paths.push_back(entry.path().string());
        }
    }
    return paths;
}
