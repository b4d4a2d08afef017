// "Remove background" of the import: when most of a scaled picture's border is one flat colour
// (a photo on a plain wall, a logo on white), the cells of that colour reached from the border
// become transparent, so only the subject is stitched. A picture without a flat border is left
// as it is.
#pragma once

#include "engine/Texture.h"

class BackgroundRemover {
public:
    // Border cells within this ΔE00 of the border colour count as that colour.
    static constexpr double TOLERANCE_DELTA_E = 10.0;
    // The share of the border that must be that colour for it to be a background.
    static constexpr double MIN_BORDER_SHARE = 0.5;

    // Clears the background of `picture` (row 0 at the bottom); the number of cells cleared,
    // 0 when the border is not flat.
    static int Remove(Texture& picture);
};
