/*
 * Makes one pass over the cells with two running bests, one within the selected colour and one
 * over all unstitched cells, and prefers the first. Squared distances are compared, since they
 * sort the same way as the real ones without a square root.
 */
#include "aids/NextCellFinder.h"

namespace {

// Whether `a` is a better choice than `b` at squared distances da and db.
bool Before(const NextCellFinder::Cell& a, double da, const NextCellFinder::Cell& b, double db) {
    if (da != db) {
        return da < db;
    }
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

}  // namespace

std::optional<NextCellFinder::Cell> NextCellFinder::Choose(const std::vector<Cell>& cells,
                                                           Vec2 centre) {
    // Both pointers refer into `cells`; null means no candidate yet, and the matching distance is
    // not read until one is set.
    const Cell* bestSelected = nullptr;
    const Cell* bestAny = nullptr;
    double selectedDistance = 0;
    double anyDistance = 0;
    for (const Cell& cell : cells) {
        if (cell.stitched) {
            continue;
        }
        const double dx = static_cast<double>(cell.x) - centre.x;
        const double dy = static_cast<double>(cell.y) - centre.y;
        const double d = dx * dx + dy * dy;
        if (!bestAny || Before(cell, d, *bestAny, anyDistance)) {
            bestAny = &cell;
            anyDistance = d;
        }
        if (cell.selected && (!bestSelected || Before(cell, d, *bestSelected, selectedDistance))) {
            bestSelected = &cell;
            selectedDistance = d;
        }
    }
    if (bestSelected) {
        return *bestSelected;
    }
    if (bestAny) {
        return *bestAny;
    }
    return std::nullopt;
}
