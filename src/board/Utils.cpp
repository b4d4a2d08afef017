/*
 * Lists a picture's distinct visible colours sorted by hue. PaletteOrder collects them in scan
 * order, then sorts with ColorHComparer, which compares Hue results.
 */
#include "board/Utils.h"

#include <algorithm>

namespace Utils {

float ColorHComparer::Hue(const Color& c) {
    float max = 0;
    float min = 0;
    float h = 0;
    // Cyan ties blue with green, fails this strict test and lands in the green branch: 2 + 1 = 3,
    // then 3 / 6 = 0.5.
    if (c.b > c.r && c.b > c.g) {
        max = c.b;
        min = std::min(c.r, c.g);
        h = 4 + (c.r - c.g) / (max - min);
    } else if (c.g > c.r) {
        max = c.g;
        min = std::min(c.b, c.r);
        h = 2 + (c.b - c.r) / (max - min);
    } else {
        max = c.r;
        min = std::min(c.g, c.b);
        h = max - min == 0 ? 0 : (c.g - c.b) / (max - min);  // a grey has no hue of its own
    }
    if (max == 0) {
        return 0;  // black
    }
    h /= 6;
    // Reds leaning to blue come out negative and wrap: red 1, green 0, blue 0.5 gives -0.083,
    // hence 0.917.
    return h < 0 ? h + 1 : h;
}

int ColorHComparer::Compare(const Color& a, const Color& b) {
    float ha = Hue(a);
    float hb = Hue(b);
    return ha > hb ? 1 : ha < hb ? -1 : 0;
}

std::vector<Color> PaletteOrder(const Texture& picture) {
    std::vector<Color> order;
    std::vector<Color> seen;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color& c = picture.GetPixel(x, y);
            if (c.a != 0 && std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
            }
        }
    }
    order = std::move(seen);
    // The sort must be stable so that equal hues, such as greys, keep their first-met order.
    std::stable_sort(order.begin(), order.end(), ColorHComparer{});
    return order;
}

}  // namespace Utils
