// The grid lines over the board. This is its least form so far (what the camera and pointer
// input call); the board work completes it.
#pragma once

#include "engine/Component.h"

class GridMesh : public Component {
public:
    // Fades every line to `alpha`, keeping the line colour.
    void SetAlpha(float alpha) { (void)alpha; }
};
