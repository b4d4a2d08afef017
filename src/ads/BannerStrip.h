// The local advertising service's banner as the player sees it: a cream strip along the bottom
// of the screen, exactly as tall as the room the screens leave for the banner, showing one of the
// game's own cards (the "Ad" badge, a collection cover and "New collection"). It shows while the
// banner is loaded and shown, goes on a failed banner, and follows the window's size. A scene
// component on an object that is never switched off; it switches its strip.
#pragma once

#include "engine/Component.h"

class AdsController;
class Canvas;
class RectTransform;

class BannerStrip : public Component {
public:
    struct Wiring {
        AdsController* adsController = nullptr;
        Canvas* canvas = nullptr;
        RectTransform* strip = nullptr;  // anchored along the canvas's bottom edge
    };
    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The strip's rectangle (for tests and the layout report).
    RectTransform* Strip() const { return _w.strip; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // Shows the strip at the banner's height while a banner shows, else hides it.
    void Refresh();

    Wiring _w;
};
