#include "screens/Confetti.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "input/MainCamera.h"

void Confetti::Wire(Wiring wiring) { _w = wiring; }

void Confetti::OnActivated() {
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&Confetti::OnLevelCompleted>(this));
}

void Confetti::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&Confetti::OnLevelCompleted>(this));
}

void Confetti::OnLevelCompleted() {
    if (!_w.confettiPS) {
        Log::Warning("No confetti effect in the scene; the completion is not celebrated");
        return;
    }
    if (_w.mainCamera) {
        // The camera zooms out to its widest view on completion: start the burst one view
        // height below that view's bottom edge, scaled with it, so it climbs through the
        // whole screen for pictures of every size.
        const float maxZoom = _w.mainCamera->MaxZoom();
        Transform& place = _w.confettiPS->Object().GetTransform();
        place.localPosition = {0, -2 * maxZoom, -0.1f};
        place.localScale = {0.1f * maxZoom, 0.1f * maxZoom, 0.1f * maxZoom};
    } else {
        Log::Warning("No board camera for the confetti; it plays where it is");
    }
    _w.confettiPS->Play();
}
