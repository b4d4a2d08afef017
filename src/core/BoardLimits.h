// The largest pictures the game plays: how many cells a side and how many colours. Every place
// that refuses or scales a picture by size asks here (the catalogue, the importer, the pattern
// files, the board), so they never disagree about what fits. Plain constants.
#pragma once

struct BoardLimits {
    // Cells on the longer side of a picture.
    static constexpr int MAX_SIDE = 500;
    // Cells of a picture: as many as a square of the longest side holds.
    static constexpr int MAX_CELLS = MAX_SIDE * MAX_SIDE;
    // Colours of one picture (palette entries).
    static constexpr int MAX_COLORS = 100;
};
