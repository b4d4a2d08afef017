// Paces the game's advertisements: when the banner is asked for, when an interstitial may
// precede a picture, and the rewarded advertisement that opens a locked picture. For now it
// only records the banner request; the advertising service arrives with the ads work.
#pragma once

#include "engine/Component.h"

class AdsController : public Component {
public:
    // Asks for the banner at the bottom of the screen.
    void ShowBanner();
    // How many times the banner was asked for (for the game's log and tests).
    int BannerRequests() const { return _bannerRequests; }

private:
    int _bannerRequests = 0;
};
