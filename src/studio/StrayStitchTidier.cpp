/*
 * Recolours single cells that share their colour with none of the eight cells around them. For
 * each such cell it gathers the distinct neighbouring colours, then weighs them against the
 * unreduced source picture with the CIEDE2000 colour difference. A cell that stands out from all
 * its neighbours is kept as a deliberate detail, and so is one that no neighbour's colour would
 * suit.
 */
#include "studio/StrayStitchTidier.h"

#include <vector>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"

namespace {

bool SameColour(const Color& p, const Color& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

CieLab LabOf(const Color& c) {
    return CieLab::FromSrgb(c.r, c.g, c.b);
}

}  // namespace

int StrayStitchTidier::Tidy(const Texture& source, Texture& pattern) {
    const int w = pattern.width;
    const int h = pattern.height;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Equal widths and equal pixel counts together mean equal heights, so one index serves both
    // pictures. On a mismatch `pattern` is left untouched.
    if (w <= 0 || h <= 0 || pattern.pixels.size() != size || source.pixels.size() != size ||
        source.width != w) {
        return 0;
    }
    // Neighbours are read from this copy, so a cell already recoloured does not affect the verdict
    // on the next.
    const std::vector<Color> before = pattern.pixels;
    auto at = [&](int x, int y) -> const Color& {
        return before[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    int changed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color& own = at(x, y);
            if (own.a <= 0) {
                continue;
            }
            std::vector<Color> neighbours;
            bool lone = true;
            for (int dy = -1; dy <= 1 && lone; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const Color& n = at(nx, ny);
                    if (n.a <= 0) {
                        continue;
                    }
                    // One match settles it: the break leaves this row and `lone` ends the outer
                    // loop.
                    if (SameColour(n, own)) {
                        lone = false;
                        break;
                    }
                    bool seen = false;
                    for (const Color& c : neighbours) {
                        seen = seen || SameColour(c, n);
                    }
                    if (!seen) {
                        neighbours.push_back(n);
                    }
                }
            }
            // A cell with only empty cells around it has no colour to take and stays.
            if (!lone || neighbours.empty()) {
                continue;
            }
            const CieLab ownLab = LabOf(own);
            const size_t index =
                static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            const Color& s = source.pixels[index];
            const CieLab sourceLab = LabOf(s);
            const double ownCost = Ciede2000::Difference(sourceLab, ownLab);
            bool feature = true;
            const Color* best = nullptr;
            double bestCost = 0;
            for (const Color& n : neighbours) {
                const CieLab lab = LabOf(n);
                // A single neighbour close enough to the cell's own colour is enough to clear
                // `feature`.
                feature = feature && Ciede2000::Difference(ownLab, lab) > FEATURE_DELTA_E;
                // The cost is how much further from the source the cell would move. If its own
                // colour is 3 away and the neighbour's 5, the cost is 2; it is negative when the
                // neighbour's colour is the closer one. On a tie the first neighbour found is
                // kept.
                const double cost = Ciede2000::Difference(sourceLab, lab) - ownCost;
                if (cost < MAX_COST_DELTA_E && (!best || cost < bestCost)) {
                    best = &n;
                    bestCost = cost;
                }
            }
            if (feature || !best) {
                continue;
            }
            pattern.pixels[index] = *best;
            ++changed;
        }
    }
    return changed;
}
