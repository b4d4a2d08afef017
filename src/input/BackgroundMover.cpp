#include "input/BackgroundMover.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/render/BackgroundQuad.h"
#include "engine/render/Camera.h"

namespace {

// A tile is centred on a whole coordinate when an even count of tiles spans the view with half a
// tile of shift, an odd count with none; the fraction of a tile that sticks out is split evenly.
float ZoomOffset(float span) {
    const float base = std::fmod(std::floor(span), 2.0f) == 0 ? 0.5f : 1.0f;
    return base - std::fmod(span, 1.0f) * 0.5f;
}

}  // namespace

void BackgroundMover::Wire(const Wiring& wiring) {
    _w = wiring;
}

void BackgroundMover::OnActivated() {
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&BackgroundMover::UpdateSize>(this));
}

void BackgroundMover::OnDeactivated() {
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&BackgroundMover::UpdateSize>(this));
}

void BackgroundMover::UpdateSize() {
    if (!_w.camera) {
        return;
    }
    const float h = 2 * _w.camera->Zoom();
    const float w = h * _w.camera->Aspect();
    _size.x = _tiling.x = w;
    _size.y = _tiling.y = h;
    if (_w.background) {
        _w.background->Object().GetTransform().localScale = {w, h, _size.z};
        _w.background->SetTextureScale(_tiling);
    }
    _offsetLoupe = {ZoomOffset(w), ZoomOffset(h)};
    UpdatePos();
}

void BackgroundMover::UpdatePos() {
    if (!_w.camera) {
        return;
    }
    // Truncating remainders: some negative positions give a negative offset, which the repeating
    // texture shows the same.
    const Vec3 position = _w.camera->Object().GetTransform().localPosition;
    _offsetPos.x = std::fmod(_offsetLoupe.x + std::fmod(position.x, 1.0f), 1.0f);
    _offsetPos.y = std::fmod(_offsetLoupe.y + std::fmod(position.y, 1.0f), 1.0f);
    if (_w.background) {
        _w.background->SetTextureOffset(_offsetPos);
    }
}
