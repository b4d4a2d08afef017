/*
 * Blends the two size ratios as logarithms, then applies the floor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

float CanvasScaler::Scale(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    float m = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // A ratio of 2 across and 1 down with match 0.5 gives 2^0.5, about 1.41.
    return std::exp2((1 - m) * logWidth + m * logHeight);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    const float scale = Scale(screen, _referenceResolution, _match);
    // Without a screen size the neutral 1 stands, even under a higher floor.
    if (screen.x <= 0 || screen.y <= 0) {
        return scale;
    }
    return std::max(scale, _minScale);
}
