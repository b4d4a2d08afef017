// The palette bar at the bottom of the game screen. This is its least form so far (what input
// reads and calls); the board work completes it.
#pragma once

#include "engine/Component.h"

class ColorsPanel : public Component {
public:
    // The strip's height in screen pixels.
    float Height() const { return _height; }
    // Selects the entry at `index` (keyboard) and scrolls to it; no entry there: nothing.
    void SetColorPalette(int index) { (void)index; }

protected:
    float _height = 0;
};
