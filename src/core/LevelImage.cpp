/*
 * Builds unstitched fill records from a picture's size and cell count, and reads single cells with
 * bounds checks.
 */
#include "core/LevelImage.h"

#include "core/PictureInfo.h"
#include "engine/Texture.h"

// Pixels can be sized from PixelsCount because the class declares PixelsCount first, and members
// are initialised in declaration order.
LevelImage::LevelImage(const Texture& picture)
    : Width(picture.width),
      Height(picture.height),
      PixelsCount(PixelCountInImage(picture)),
      Pixels(std::vector<bool>(static_cast<size_t>(PixelsCount), false)),
      Percentage(0) {}

LevelImage::LevelImage(const PictureInfo& picture)
    : Width(picture.width),
      Height(picture.height),
      PixelsCount(picture.cells),
      Pixels(std::vector<bool>(static_cast<size_t>(picture.cells), false)),
      Percentage(0) {}

bool LevelImage::GetPixel(int pixelIndex) const {
    // Count and list size are checked separately, as the two public members can disagree.
    if (pixelIndex < 0 || pixelIndex >= PixelsCount || !Pixels ||
        static_cast<size_t>(pixelIndex) >= Pixels->size()) {
        return false;
    }
    return (*Pixels)[static_cast<size_t>(pixelIndex)];
}

int LevelImage::PixelCountInImage(const Texture& picture) {
    int count = 0;
    for (const Color& c : picture.pixels) {
        count += c.a != 0 ? 1 : 0;
    }
    return count;
}
