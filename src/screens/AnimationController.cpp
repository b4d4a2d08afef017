#include "screens/AnimationController.h"

#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Callback.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "input/MainCamera.h"

void AnimationController::Wire(Wiring wiring) {
    _confettiPS = wiring.confettiPS;
    _mainCamera = wiring.mainCamera;
    _easeIn = std::move(wiring.easeIn);
    _easeOut = std::move(wiring.easeOut);
    _easeInOut = std::move(wiring.easeInOut);
}

void AnimationController::OnActivated() {
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&AnimationController::OnLevelCompleted>(this));
}

void AnimationController::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&AnimationController::OnLevelCompleted>(this));
}

void AnimationController::OnLevelCompleted() {
    if (!_confettiPS) {
        Log::Warning("No confetti effect in the scene; the completion is not celebrated");
        return;
    }
    if (_mainCamera) {
        // The camera zooms out to its widest view on completion: start the burst one view
        // height below that view's bottom edge, scaled with it, so it climbs through the
        // whole screen for pictures of every size.
        const float maxZoom = _mainCamera->MaxZoom();
        Transform& place = _confettiPS->Object().GetTransform();
        place.localPosition = {0, -2 * maxZoom, -0.1f};
        place.localScale = {0.1f * maxZoom, 0.1f * maxZoom, 0.1f * maxZoom};
    } else {
        Log::Warning("No board camera for the confetti; it plays where it is");
    }
    _confettiPS->Play();
}
