/*
 * Finds the commonest colour along a picture's border and flood-fills inward from the border cells
 * of that colour, clearing what it reaches. Remove gathers the border, compares its visible cells
 * pairwise in CIELAB, gives up if too few agree, and then spreads from all matching border cells.
 * The picture is changed only after that last test, so a return of 0 means it is untouched.
 */
#include "studio/BackgroundRemover.h"

#include <vector>

#include "studio/CieLab.h"
#include "studio/Ciede2000.h"

namespace {

CieLab LabOf(const Color& c) {
    return CieLab::FromSrgb(c.r, c.g, c.b);
}

}  // namespace

int BackgroundRemover::Remove(Texture& picture) {
    const int w = picture.width;
    const int h = picture.height;
    if (w <= 0 || h <= 0 ||
        picture.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        return 0;
    }
    auto index = [w](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };
    std::vector<size_t> border;
    for (int x = 0; x < w; ++x) {
        border.push_back(index(x, 0));
        if (h > 1) {
            border.push_back(index(x, h - 1));
        }
    }
    // The side columns skip the corners already taken, so each border cell counts once: 40 by 30
    // gives 80 + 56 = 136.
    for (int y = 1; y + 1 < h; ++y) {
        border.push_back(index(0, y));
        if (w > 1) {
            border.push_back(index(w - 1, y));
        }
    }
    std::vector<CieLab> labs;
    std::vector<size_t> opaque;
    for (size_t i : border) {
        if (picture.pixels[i].a > 0) {
            opaque.push_back(i);
            labs.push_back(LabOf(picture.pixels[i]));
        }
    }
    if (opaque.empty()) {
        return 0;
    }
    // The border colour: the border cell with the most border cells close to it (first wins).
    size_t best = 0;
    size_t bestCount = 0;
    for (size_t i = 0; i < labs.size(); ++i) {
        size_t count = 0;
        for (size_t j = 0; j < labs.size(); ++j) {
            count += Ciede2000::Difference(labs[i], labs[j]) < TOLERANCE_DELTA_E ? 1 : 0;
        }
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    // Transparent cells count towards the whole border but cannot match; with 136 border cells, 68
    // must agree.
    if (static_cast<double>(bestCount) < MIN_BORDER_SHARE * static_cast<double>(border.size())) {
        return 0;
    }
    const CieLab background = labs[best];
    std::vector<char> seen(picture.pixels.size(), 0);
    auto matches = [&](size_t i) {
        return picture.pixels[i].a > 0 &&
               Ciede2000::Difference(LabOf(picture.pixels[i]), background) < TOLERANCE_DELTA_E;
    };
    std::vector<size_t> stack;
    for (size_t i : opaque) {
        if (!seen[i] && matches(i)) {
            // Marked when pushed, not when popped, so that two neighbours cannot queue the same
            // cell.
            seen[i] = 1;
            stack.push_back(i);
        }
    }
    int cleared = 0;
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        picture.pixels[i] = Color{};
        ++cleared;
        const int x = static_cast<int>(i % static_cast<size_t>(w));
        const int y = static_cast<int>(i / static_cast<size_t>(w));
        const int dx[] = {1, -1, 0, 0};
        const int dy[] = {0, 0, 1, -1};
        // Only side neighbours are followed: a patch of the background colour enclosed by the
        // subject stays.
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d];
            const int ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                continue;
            }
            const size_t n = index(nx, ny);
            if (!seen[n] && matches(n)) {
                seen[n] = 1;
                stack.push_back(n);
            }
        }
    }
    return cleared;
}
