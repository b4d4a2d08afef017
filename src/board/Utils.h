// Small helpers of the board: the hue order the palette bar shows its colours in.
#pragma once

#include "engine/Color.h"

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

}  // namespace Utils
