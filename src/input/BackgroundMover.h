// The tiled background behind the board: stretches its quad over the whole view and shifts the
// texture so that the pattern stays fixed to the world, one tile per world unit with a tile
// centred on every whole-numbered coordinate, however the camera pans and zooms. The quad is
// scene content placed to stay centred on the view; pointer input and the camera keeper call
// UpdateSize after every zoom change and UpdatePos after every move. The scene owns it.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"

class BackgroundQuad;
class Camera;

class BackgroundMover : public Component {
public:
    // What the scene gives the background.
    struct Wiring {
        Camera* camera = nullptr;              // the board camera
        BackgroundQuad* background = nullptr;  // the tiled quad
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // Refits the quad and the texture repeat to the current zoom and aspect, then UpdatePos.
    // Also runs on "SCREEN_SIZE_CHANGED" while active.
    void UpdateSize();
    // Shifts the texture for the camera's current position.
    void UpdatePos();

    // The texture repeats and the offsets last computed (for tests and the scene's checks).
    Vec2 Tiling() const { return _tiling; }
    Vec2 OffsetLoupe() const { return _offsetLoupe; }
    Vec2 OffsetPos() const { return _offsetPos; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Wiring _w;
    Vec3 _size{1, 1, 1};
    Vec2 _tiling{};
    Vec2 _offsetLoupe{};
    Vec2 _offsetPos{};
};
