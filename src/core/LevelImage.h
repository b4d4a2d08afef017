// The saved fill state of one level: which of its cells are stitched and the stitched share.
// A plain record, owned by its SaveCollection and written to the collection's save file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct PictureInfo;
struct Texture;

class LevelImage {
public:
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t PixelsCount = 0;
    // Pixels[i]: cell i is stitched with its own colour. Missing when a file held a null.
    std::optional<std::vector<bool>> Pixels;
    float Percentage = 0;  // stitched cells / PixelsCount; 1 is complete

    // An empty record, as read back from a file before its members are filled in.
    LevelImage() = default;
    // A fresh record for `picture`: nothing stitched.
    explicit LevelImage(const Texture& picture);
    // The same from the size and cell count the catalogue counted for a picture file.
    explicit LevelImage(const PictureInfo& picture);

    // True when `pixelIndex` is a cell of this record and that cell is stitched.
    bool GetPixel(int pixelIndex) const;

    // The number of pixels of `picture` whose alpha is not 0: its cells.
    static int PixelCountInImage(const Texture& picture);

    bool operator==(const LevelImage&) const = default;
};
