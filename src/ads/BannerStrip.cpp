/*
 * Keeps a strip of the canvas as tall as the banner, or hides it when there is none. Loaded,
 * failed and resized all lead to the same Refresh, which asks the controller for the current state
 * instead of trusting the event, so the order of events does not matter. It listens only while the
 * component is active.
 */
#include "ads/BannerStrip.h"

#include "ads/AdsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Callback.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void BannerStrip::Wire(const Wiring& wiring) {
    _adsController = wiring.adsController;
    _canvas = wiring.canvas;
    _strip = wiring.strip;
}

void BannerStrip::OnCreated() {
    if (_strip) {
        _strip->Object().SetActive(false);  // until a banner has loaded
    }
}

void BannerStrip::OnActivated() {
    EventManager::AddListener(Events::BANNER_LOADED, Callback::Of<&BannerStrip::Refresh>(this));
    EventManager::AddListener(Events::ERROR_BANNER, Callback::Of<&BannerStrip::Refresh>(this));
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&BannerStrip::Refresh>(this));
}

void BannerStrip::OnDeactivated() {
    EventManager::RemoveListener(Events::BANNER_LOADED, Callback::Of<&BannerStrip::Refresh>(this));
    EventManager::RemoveListener(Events::ERROR_BANNER, Callback::Of<&BannerStrip::Refresh>(this));
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&BannerStrip::Refresh>(this));
}

void BannerStrip::Refresh() {
    if (!_strip) {
        return;
    }
    const bool shown = _adsController && _adsController->IsBannerShow();
    const float pixels = shown ? _adsController->BannerHeight() : 0.0f;
    const float scale = _canvas ? _canvas->ScaleFactor() : 1.0f;
    // A scale of zero cannot be divided by, so the strip is hidden; without a canvas the scale
    // counts as 1.
    if (pixels <= 0 || scale <= 0) {
        _strip->Object().SetActive(false);
        return;
    }
    // The screens stand on the banner's top edge; the strip fills the room below it.
    Vec2 size = _strip->SizeDelta();
    // Screen pixels become canvas units: 150 pixels at a scale of 1.5 give 100 units. The width
    // stays as it was.
    size.y = pixels / scale;
    _strip->SetSizeDelta(size);
    _strip->Object().SetActive(true);
}
