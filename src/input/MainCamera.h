// The board camera and the zoom limits of the current picture. This is its least form so far;
// the camera framing work completes it.
#pragma once

#include "engine/Component.h"

class MainCamera : public Component {
public:
    // The largest zoom (camera half-height in world units) of the current picture.
    float MaxZoom() const { return _maxZoom; }

protected:
    float _maxZoom = 18;
};
