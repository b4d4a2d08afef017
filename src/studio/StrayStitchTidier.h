// "Tidy stray stitches" of the import: a cell whose thread none of its eight neighbours shares
// is a lone stitch a stitcher must start and end a thread for. Where one of its neighbours'
// threads looks almost as close to the photo at that cell (its CIEDE2000 to the scaled source
// grows by less than 3), the cell takes that thread. A lone cell that stands out from every
// neighbour (more than 15 apart, such as the highlight in an eye) is a feature and stays.
// Every change is decided on the pattern as it came, so the order of the cells does not matter.
#pragma once

#include "engine/Texture.h"

class StrayStitchTidier {
public:
    // What a change may cost at its cell, in CIEDE2000 to the source.
    static constexpr double MAX_COST_DELTA_E = 3.0;
    // A lone cell further than this from all its neighbours' threads is a feature: kept.
    static constexpr double FEATURE_DELTA_E = 15.0;

    // Tidies `pattern` (the reduced picture) against `source` (the scaled picture it was
    // reduced from, the same size; row 0 at the bottom in both). The number of cells changed.
    static int Tidy(const Texture& source, Texture& pattern);
};
