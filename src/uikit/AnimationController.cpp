/*
 * Takes over the scene's curves, replacing the defaults.
 */
#include "uikit/AnimationController.h"

#include <utility>

void AnimationController::Wire(Wiring wiring) {
    _w = std::move(wiring);
}
