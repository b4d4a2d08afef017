#include "ads/AdsController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"

void AdsController::ShowBanner() {
    ++_bannerRequests;
    Log::Info("Banner requested");
}

float AdsController::BannerHeight() const {
    return _isBannerShow ? GetBannerHeight(GetScene().GetServices().screen) : 0.0f;
}

float AdsController::GetBannerHeight(const ScreenInfo& screen) {
    const float dpi = screen.dpi;
    if (screen.width <= 0 || screen.height <= 0 || !(dpi > 0)) {
        return 0;  // a minimised window or an unknown density: no room to reserve
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    const int ratio = std::max(screen.width, screen.height) / std::min(screen.width, screen.height);
    const float k = ratio < 2 && diagonal > 6.5f ? 90.0f : 50.0f;
    return std::nearbyint(dpi * k / 160.0f);  // halves to the even neighbour
}
