// The picture as it looks stitched: every stitched cell a cross of its colour on linen Aida
// cloth, every other cell bare cloth, drawn at a chosen size per cell. What "export picture"
// saves, finished or not, and the finished piece in thread colours.
#pragma once

#include <vector>

#include "engine/Texture.h"
#include "studio/RgbaImage.h"

class ThreadCatalogue;

class StitchedLook {
public:
    static constexpr int MIN_CELL_PIXELS = 4;
    static constexpr int MAX_CELL_PIXELS = 64;
    static constexpr int DEFAULT_CELL_PIXELS = 16;
    // The drawing's long side is kept to this many pixels; a larger cell size is reduced.
    static constexpr int MAX_SIDE_PIXELS = 4096;

    // The cell size actually used for a `width` x `height` picture asked at `cellPixels`.
    static int FitCellPixels(int width, int height, int cellPixels);
    // Draws `picture` (row 0 at the bottom); `stitched[i]` tells whether cell i (the opaque
    // cells counted row by row from the bottom) is stitched; missing entries are not.
    static RgbaImage Draw(const Texture& picture, const std::vector<bool>& stitched,
                          int cellPixels);
    // The finished piece: every cell stitched, each in the colour of its nearest thread of
    // `threads` (its own colour when the catalogue is empty).
    static RgbaImage DrawFinished(const Texture& picture, const ThreadCatalogue& threads,
                                  int cellPixels);
};
