// Paces the game's advertisements: when the banner is asked for, when an interstitial may
// precede a picture, and the rewarded advertisement that opens a locked picture. For now it
// only records the banner request; the advertising service arrives with the ads work.
#pragma once

#include "engine/Component.h"

struct ScreenInfo;

class AdsController : public Component {
public:
    // Asks for the banner at the bottom of the screen.
    void ShowBanner();
    // How many times the banner was asked for (for the game's log and tests).
    int BannerRequests() const { return _bannerRequests; }

    // --- The banner as the screens see it (until the ads work brings the real banner) ---
    // Whether a banner is on screen; the screens keep their panels above it then.
    bool IsBannerShow() const { return _isBannerShow; }
    // The banner's height on this screen, in screen pixels (0 while no banner shows).
    float BannerHeight() const;
    // The banner's height on `screen`, in screen pixels: 50 density-independent pixels, 90 on a
    // tablet (a diagonal above 6.5 inches and sides less than twice as long as each other);
    // 0 when the pixel density is unknown or a side is 0.
    static float GetBannerHeight(const ScreenInfo& screen);
    // The stand-in's banner: shown or not (tests and the local banner overlay set it).
    void SetBannerShow(bool shown) { _isBannerShow = shown; }

private:
    int _bannerRequests = 0;
    bool _isBannerShow = false;
};
