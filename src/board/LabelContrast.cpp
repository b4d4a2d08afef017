/*
 * LegibleOn settles the label's colour first, then MinAlpha bisects for its opacity, measuring
 * each blend from Over against the bare cell with Ratio.
 */
#include "board/LabelContrast.h"

#include <algorithm>
#include <cmath>

namespace {

float Linear(float channel) {
    // Out-of-range channels are clamped so that luminance stays within 0 to 1 and Ratio's divisor
    // stays positive.
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float LabelContrast::Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float LabelContrast::Ratio(Color a, Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color LabelContrast::Over(Color label, Color cell, float alpha) {
    return {cell.r + (label.r - cell.r) * alpha, cell.g + (label.g - cell.g) * alpha,
            cell.b + (label.b - cell.b) * alpha, 1};
}

float LabelContrast::MinAlpha(Color label, Color cell, float ratio) {
    if (Ratio(Over(label, cell, 1), cell) < ratio) {
        return 1;
    }
    // The ratio grows with the alpha: halve the interval to well below a step of 8-bit alpha.
    float lo = 0;
    float hi = 1;
    for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Ratio(Over(label, cell, mid), cell) >= ratio ? hi : lo) = mid;
    }
    // hi has met the ratio at every step, so the result errs towards opaque, by at most 1/4096
    // after twelve halvings.
    return hi;
}

LabelContrast::Legible LabelContrast::LegibleOn(Color label, Color look) {
    Color color{label.r, label.g, label.b, 1};
    if (Ratio(color, look) < MIN_RATIO) {
        const Color other = color.r > 0.5f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
        // Black on a look of luminance 0.08 gives 0.13 / 0.05 = 2.6, below 3; white gives 1.05 /
        // 0.13, about 8.1, and replaces it.
        if (Ratio(other, look) > Ratio(color, look)) {
            color = other;
        }
    }
    return {color, MinAlpha(color, look)};
}
