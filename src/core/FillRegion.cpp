#include "core/FillRegion.h"

#include <cstddef>
#include <cstdint>

std::vector<FillRegion::Cell> FillRegion::Cells(int startX, int startY, int width, int height,
                                                const Accepts& accepts) {
    std::vector<Cell> region;
    if (width <= 0 || height <= 0 || startX < 0 || startY < 0 || startX >= width ||
        startY >= height || !accepts) {
        return region;
    }
    const size_t w = static_cast<size_t>(width);
    // Every cell is looked at once: seen before it is asked, so a refused cell is not asked again.
    std::vector<uint8_t> seen(w * static_cast<size_t>(height), 0);
    auto at = [w](int x, int y) { return static_cast<size_t>(y) * w + static_cast<size_t>(x); };
    seen[at(startX, startY)] = 1;
    if (!accepts(startX, startY)) {
        return region;
    }
    region.push_back({startX, startY});
    // The region itself is the queue: cells [0, next) have had their neighbours looked at.
    for (size_t next = 0; next < region.size(); ++next) {
        const Cell c = region[next];
        const Cell neighbours[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
        for (const Cell& n : neighbours) {
            if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height || seen[at(n.x, n.y)]) {
                continue;
            }
            seen[at(n.x, n.y)] = 1;
            if (accepts(n.x, n.y)) {
                region.push_back(n);
            }
        }
    }
    return region;
}
