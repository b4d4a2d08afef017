/*
 * Keeps a strip on the canvas in step with the banner's state. Three events, for a loaded banner,
 * a failed one and a new screen size, all lead to Refresh, which reads the state afresh from the
 * controller instead of taking it from the event. OnCreated hides the strip until the first of
 * them arrives.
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
    _w = wiring;
}

void BannerStrip::OnCreated() {
    if (_w.strip) {
        _w.strip->Object().SetActive(false);  // until a banner has loaded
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
    if (!_w.strip) {
        return;
    }
    const bool shown = _w.adsController && _w.adsController->IsBannerShow();
    const float pixels = shown ? _w.adsController->BannerHeight() : 0.0f;
    const float scale = _w.canvas ? _w.canvas->ScaleFactor() : 1.0f;
    if (pixels <= 0 || scale <= 0) {
        _w.strip->Object().SetActive(false);
        return;
    }
    // The screens stand on the banner's top edge; the strip fills the room below it.
    Vec2 size = _w.strip->SizeDelta();
    // The height comes in screen pixels while the rectangle is measured in canvas units: 150
    // pixels at a scale factor of 1.5 make 100 units. Only y changes; the width is kept.
    size.y = pixels / scale;
    _w.strip->SetSizeDelta(size);
    _w.strip->Object().SetActive(true);
}
