#include "core/AdBreaks.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Services.h"

float AdBreaks::GetBannerHeight(const ScreenInfo& screen) {
    if (screen.width <= 0 || screen.height <= 0) {
        return 0;  // a minimised window: no room to reserve
    }
    float dpi = screen.dpi;
    if (!(dpi > 0)) {
        // Unknown density: take the short side as about 2.5 inches (a small phone held
        // upright), never less than the baseline density. This errs toward a taller banner.
        dpi = std::max(160.0f, static_cast<float>(std::min(screen.width, screen.height)) / 2.5f);
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    const int ratio = std::max(screen.width, screen.height) / std::min(screen.width, screen.height);
    const float k = ratio < 2 && diagonal > 6.5f ? 90.0f : 50.0f;
    return std::nearbyint(dpi * k / 160.0f);  // halves to the even neighbour
}
