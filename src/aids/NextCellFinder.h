// Chooses the cell the "find the next cell" aid takes the player to: the unstitched cell of the
// selected colour nearest to the middle of the view; when that colour is done (or none is
// selected), the nearest unstitched cell of any colour; none once the picture is finished.
// A wrong stitch still counts as unstitched, since it waits to be put right. Distances are
// straight-line distances between cell centres; of cells equally near, the one in the lower row
// wins, then the one further left, which is the order the cells are numbered in.
#pragma once

#include <optional>
#include <vector>

#include "engine/Vec.h"

class NextCellFinder {
public:
    struct Cell {
        int x = 0;  // column
        int y = 0;  // row, 0 at the bottom
        bool stitched = false;  // stitched with its own colour
        bool selected = false;  // of the selected colour

        bool operator==(const Cell&) const = default;
    };

    // The cell to go to from `centre` (in cell units: column, row) among `cells`.
    static std::optional<Cell> Choose(const std::vector<Cell>& cells, Vec2 centre);
};
