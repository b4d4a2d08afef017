// Small helpers of the board: the hue order the palette bar shows its colours in.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

namespace Utils {

// Orders colours by hue alone (alpha ignored): red 0, yellow 1/6, green 1/3, cyan 1/2, blue 2/3,
// magenta 5/6; black, white and every grey have the hue of pure red. Equal hues compare equal.
struct ColorHComparer {
    // The hue in 0 up to below 1, in single precision.
    static float Hue(const Color& c);
    // -1, 0 or 1 as the hue of `a` is below, equal to or above that of `b`.
    static int Compare(const Color& a, const Color& b);
    // As a "less than" for sorting.
    bool operator()(const Color& a, const Color& b) const { return Compare(a, b) < 0; }
};

// The colours of `picture`'s cells (alpha above 0) in the order the palette bar shows them: as
// first met row by row from the picture's bottom, then by hue, equal hues keeping that order.
// The printed chart gives its symbols in this order, so a colour's symbol is the game's.
std::vector<Color> PaletteOrder(const Texture& picture);

}  // namespace Utils
