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
    _camera = wiring.camera;
    _background = wiring.background;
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
    if (!_camera) {
        return;
    }
    const float h = 2 * _camera->Zoom();
    const float w = h * _camera->Aspect();
    _size.x = _tiling.x = w;
    _size.y = _tiling.y = h;
    if (_background) {
        _background->Object().GetTransform().localScale = {w, h, _size.z};
        _background->SetTextureScale(_tiling);
    }
    _offsetLoupe = {ZoomOffset(w), ZoomOffset(h)};
    UpdatePos();
}

void BackgroundMover::UpdatePos() {
    if (!_camera) {
        return;
    }
    // Truncating remainders: some negative positions give a negative offset, which the repeating
    // texture shows the same.
    const Vec3 position = _camera->Object().GetTransform().localPosition;
    _offsetPos.x = std::fmod(_offsetLoupe.x + std::fmod(position.x, 1.0f), 1.0f);
    _offsetPos.y = std::fmod(_offsetLoupe.y + std::fmod(position.y, 1.0f), 1.0f);
    if (_background) {
        _background->SetTextureOffset(_offsetPos);
    }
}
