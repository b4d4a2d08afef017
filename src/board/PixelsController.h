// The board: the pool of stitch cells, the layout of the current picture, painting and
// completion. This is its least form so far (what pointer input calls); the board work
// completes it.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"

class PixelsController : public Component {
public:
    // Stitches the cell under `point` (world units) with the selected colour.
    void DrawPixel(Vec3 point) { (void)point; }
    // Fades every cell label to `alpha`.
    void SetPixelsAlpha(float alpha) { (void)alpha; }
};
