// The cells one tap of the fill tool stitches: the tapped cell and every cell joined to it
// through its four neighbours (left, right, below, above) that the caller accepts, typically
// "of the tapped colour and not stitched yet". A plain function over a grid of width x height
// cells, so the board and any model of it share one walk; it knows nothing of colours or looks.
#pragma once

#include <functional>
#include <vector>

class FillRegion {
public:
    struct Cell {
        int x = 0;
        int y = 0;

        bool operator==(const Cell&) const = default;
    };
    // Whether cell (x, y) joins the region; asked at most once per cell, only inside the grid.
    using Accepts = std::function<bool(int x, int y)>;

    // The region of (startX, startY) in the order a breadth-first walk meets it, the start cell
    // first; empty when the start lies outside the grid or is not accepted.
    static std::vector<Cell> Cells(int startX, int startY, int width, int height,
                                   const Accepts& accepts);
};
