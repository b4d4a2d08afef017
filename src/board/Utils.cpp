/*
 * Derives a hue from the largest colour channel and its distance to the others, and compares
 * colours by it.
 */
#include "board/Utils.h"

#include <algorithm>

namespace Utils {

float ColorHComparer::Hue(const Color& c) {
    float max = 0;
    float min = 0;
    float h = 0;
    if (c.b > c.r && c.b > c.g) {
        max = c.b;
        min = std::min(c.r, c.g);
        h = 4 + (c.r - c.g) / (max - min);
    } else if (c.g > c.r) {
        max = c.g;
        min = std::min(c.b, c.r);
        h = 2 + (c.b - c.r) / (max - min);
    } else {
        // Ties with red land here: yellow (1, 1, 0) gives 1, a sixth after the division.
        max = c.r;
        min = std::min(c.g, c.b);
        h = max - min == 0 ? 0 : (c.g - c.b) / (max - min);  // a grey has no hue of its own
    }
    if (max == 0) {
        return 0;  // black
    }
    h /= 6;
    // Magenta (1, 0, 1) arrives as -1/6 and wraps to 5/6.
    return h < 0 ? h + 1 : h;
}

int ColorHComparer::Compare(const Color& a, const Color& b) {
    float ha = Hue(a);
    float hb = Hue(b);
    return ha > hb ? 1 : ha < hb ? -1 : 0;
}

}  // namespace Utils
