#include "uikit/AnimationController.h"

#include <utility>

void AnimationController::Wire(Wiring wiring) {
    _easeIn = std::move(wiring.easeIn);
    _easeOut = std::move(wiring.easeOut);
    _easeInOut = std::move(wiring.easeInOut);
}
