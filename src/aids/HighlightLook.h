// How the highlight marks the board: the unstitched cells of the selected colour take a clear
// blue marker tint over their grey (so the picture's shading still shows through, and it reads
// at every zoom, also when the labels have faded), and the other unstitched cells fade a little
// towards the cloth, their labels too. Stitched cells and wrong stitches are never touched.
// Plain functions of a cell's grey; the board aids apply them.
#pragma once

#include "engine/Color.h"

class HighlightLook {
public:
    static constexpr Color MARKER{0.22f, 0.50f, 0.96f, 1};
    // Share of the marker in a selected cell's look.
    static constexpr float MARKER_SHARE = 0.58f;
    // The cloth the other cells fade towards, and how far.
    static constexpr Color CLOTH{0.96f, 0.94f, 0.90f, 1};
    static constexpr float DIM_SHARE = 0.5f;
    // Labels of the dimmed cells keep this share of their alpha.
    static constexpr float DIM_LABEL = 0.45f;

    // The unstitched look of a cell of grey `grey` ((v, v, v, 1)) whose colour is selected.
    static Color Selected(Color grey);
    // The same for a cell of another colour.
    static Color Dimmed(Color grey);
};
