// The confetti that celebrates a finished picture: on "LEVEL_COMPLETED" it places the effect
// below the board camera's widest view, sized to that view, and plays it. One per scene; the
// scene owns it and gives it the confetti effect and the board camera.
#pragma once

#include "engine/Component.h"

class MainCamera;
class ParticleEffect;

class Confetti final : public Component {
public:
    // What the scene gives the confetti.
    struct Wiring {
        ParticleEffect* confettiPS = nullptr;  // under a parent at the board's origin
        MainCamera* mainCamera = nullptr;      // read for its MaxZoom
    };

    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnLevelCompleted();

    Wiring _w;
};
