// Loading the game's resource folders. Every PNG file of a folder becomes a texture; other files
// are not textures and are skipped without a word, as the catalogue expects. A PNG that does not
// decode, or is larger than the loader accepts, is skipped with a warning naming the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Texture.h"

class Resources {
public:
    // Largest side accepted, so a hostile file cannot make the loader allocate gigabytes.
    static constexpr int MAX_SIDE = 4096;

    // All textures of `folder` (a path), in no particular order. A missing folder gives none and
    // a warning. With `keepBroken`, a picture file that cannot be decoded still gives an entry:
    // a texture with the file's name and no pixels (0 x 0), so it keeps its place in a list.
    static std::vector<std::shared_ptr<const Texture>> LoadAll(const std::string& folder,
                                                               bool keepBroken = false);
    // The PNG files of `folder` (paths), in no particular order, without reading them. A missing
    // folder gives none and the same warning as LoadAll.
    static std::vector<std::string> ListPictures(const std::string& folder);
    // One PNG file; null (with a warning, unless `quiet`) when it cannot be read.
    static std::shared_ptr<const Texture> LoadPicture(const std::string& path, bool quiet = false);

    struct PictureSize {
        int width = 0;
        int height = 0;
        int opaque = 0;  // pixels whose alpha is not 0
    };
    // The size and opaque-pixel count of one PNG file, as LoadPicture's texture would have them,
    // without making the texture; nothing (with the same warning) when it cannot be read.
    static std::optional<PictureSize> MeasurePicture(const std::string& path);

    // How many pictures had their pixels decoded since the program started (a count for tests
    // of when loading happens).
    static uint64_t DecodeCount();
};
