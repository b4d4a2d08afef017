// The one holder of the interface's three easing curves (ease-in, ease-out, ease-in-out) that
// every eased animation of the screens samples at a normalised time, and the owner of the
// confetti that celebrates a finished picture: on "LEVEL_COMPLETED" it places the effect below
// the board camera's widest view, sized to that view, and plays it. One per scene; the scene
// owns it and gives it the curves, the confetti effect and the board camera.
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

class MainCamera;
class ParticleEffect;

class AnimationController final : public Component {
public:
    // What the scene gives the controller.
    struct Wiring {
        ParticleEffect* confettiPS = nullptr;  // under a parent at the board's origin
        MainCamera* mainCamera = nullptr;      // read for its MaxZoom
        AnimationCurve easeIn = AnimationCurve::EaseIn();
        AnimationCurve easeOut = AnimationCurve::EaseOut();
        AnimationCurve easeInOut = AnimationCurve::EaseInOut();
    };

    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // The shared curves, each from 0 at t = 0 to 1 at t = 1.
    const AnimationCurve& EaseIn() const { return _easeIn; }
    const AnimationCurve& EaseOut() const { return _easeOut; }
    const AnimationCurve& EaseInOut() const { return _easeInOut; }

    // The confetti effect it plays (null when the scene gave none).
    ParticleEffect* Confetti() const { return _confettiPS; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnLevelCompleted();

    ParticleEffect* _confettiPS = nullptr;
    MainCamera* _mainCamera = nullptr;
    AnimationCurve _easeIn = AnimationCurve::EaseIn();
    AnimationCurve _easeOut = AnimationCurve::EaseOut();
    AnimationCurve _easeInOut = AnimationCurve::EaseInOut();
};
