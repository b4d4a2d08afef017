// Scales a decoded photo down (or a tiny picture up) to the board's cells: the long side becomes
// the number of cells the player chose and every cell is the area average of the photo pixels it
// covers, on premultiplied alpha in linear light, so transparent pixels never darken an edge.
// A cell is a stitch when at least half its area is opaque.
#pragma once

#include "engine/Texture.h"
#include "studio/RgbaImage.h"

class PictureScaler {
public:
    // The long sides the import dialog steps through (the import takes any from 10 to 128).
    static constexpr int CELL_CHOICES[] = {10, 16, 24, 32, 48, 64, 96, 128};

    // True when `cells` is one of CELL_CHOICES.
    static bool IsCellChoice(int cells);
    // Cells across and down for a `width` x `height` picture scaled to a long side of `cells`.
    static void CellSize(int width, int height, int cells, int& across, int& down);
    // The picture scaled to a long side of `cells`: opaque cells (alpha 1) in sRGB, the rest
    // fully transparent (all channels 0). Row 0 is the bottom row, as the game's textures are.
    static Texture Scale(const RgbaImage& image, int cells);
};
