// The one holder of the interface's three easing curves (ease-in, ease-out, ease-in-out) that
// every eased animation of the screens samples at a normalised time. One per scene; the scene
// owns it and gives it the curves. The confetti that celebrates a finished picture is the game
// screen's own (Confetti).
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

class AnimationController final : public Component {
public:
    // What the scene gives the controller.
    struct Wiring {
        AnimationCurve easeIn = AnimationCurve::EaseIn();
        AnimationCurve easeOut = AnimationCurve::EaseOut();
        AnimationCurve easeInOut = AnimationCurve::EaseInOut();
    };

    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // The shared curves, each from 0 at t = 0 to 1 at t = 1.
    const AnimationCurve& EaseIn() const { return _w.easeIn; }
    const AnimationCurve& EaseOut() const { return _w.easeOut; }
    const AnimationCurve& EaseInOut() const { return _w.easeInOut; }

private:
    Wiring _w;
};
