/*
 * Paints a picture as cross stitches by working out each output pixel on its own: find its cell,
 * lay down cloth and holes, then blend two diagonal strokes over it if the cell is stitched.
 * FitCellPixels settles the scale first. DrawFinished swaps the colours for thread colours and
 * passes the result to Draw with every cell marked. Draw and DrawFinished must agree on which
 * cells are opaque, because `stitched` is indexed by counting them.
 */
#include "studio/StitchedLook.h"

#include "studio/ThreadCatalogue.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb LINEN{0.95f, 0.917f, 0.855f};
constexpr Rgb HOLE{0.78f, 0.75f, 0.69f};

// The clamp comes before the cast so that a value outside 0 to 1 cannot wrap round in a byte.
uint8_t Byte(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of a stroke from corner to corner of the cell, at distance `d` (cell units) from
// its centre line, with soft edges one pixel wide.
float Stroke(float d, float along, float pixels) {
    // Lengths are fractions of a cell, scaled by `pixels` to give a ramp one pixel wide. At 16
    // pixels a cell, d = 0.15 gives 0.5 coverage, the centre line gives 1 and d = 0.2 gives 0.
    constexpr float HALF_WIDTH = 0.15f;
    constexpr float END = 0.62f;  // the stroke stops short of the hole at the corner
    const float side = std::clamp((HALF_WIDTH - d) * pixels + 0.5f, 0.0f, 1.0f);
    const float end = std::clamp((END - std::fabs(along)) * pixels + 0.5f, 0.0f, 1.0f);
    return side * end;
}

}  // namespace

int StitchedLook::FitCellPixels(int width, int height, int cellPixels) {
    int size = std::clamp(cellPixels, MIN_CELL_PIXELS, MAX_CELL_PIXELS);
    const int side = std::max(1, std::max(width, height));
    // The limit on the whole drawing wins over MIN_CELL_PIXELS: a side of 400 asked at 16 gets
    // 4096 / 400 = 10, and a side of 2000 gets 2. The result is at least 1 because Draw divides by
    // it.
    size = std::min(size, std::max(1, MAX_SIDE_PIXELS / side));
    return size;
}

RgbaImage StitchedLook::Draw(const Texture& picture, const std::vector<bool>& stitched,
                             int cellPixels) {
    RgbaImage out;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() !=
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        return out;
    }
    const int px = FitCellPixels(picture.width, picture.height, cellPixels);
    // Which cell index each opaque pixel has (row by row from the bottom).
    std::vector<int> cellIndex(picture.pixels.size(), -1);
    int next = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        if (picture.pixels[i].a != 0) {
            cellIndex[i] = next++;
        }
    }
    out.width = picture.width * px;
    out.height = picture.height * px;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 255);
    const float fpx = static_cast<float>(px);
    for (int y = 0; y < out.height; ++y) {
        // The output is stored top row first and the texture bottom row first, so the first `px`
        // output rows show the last texture row.
        const int row = picture.height - 1 - y / px;  // texture row of this pixel row
        // Samples at the pixel's centre, as a fraction of the cell; `v` runs downwards.
        const float v = (static_cast<float>(y % px) + 0.5f) / fpx;
        for (int x = 0; x < out.width; ++x) {
            const int column = x / px;
            const float u = (static_cast<float>(x % px) + 0.5f) / fpx;
            const size_t texel = static_cast<size_t>(row) * static_cast<size_t>(picture.width) +
                                 static_cast<size_t>(column);
            // The cloth: linen with a hole at each corner where four stitches meet.
            const float cu = std::min(u, 1.0f - u);
            const float cv = std::min(v, 1.0f - v);
            // `cu` and `cv` are distances to the nearest edges, so hypot gives the distance to the
            // nearest corner. Each cell draws a quarter of the hole it shares with its neighbours.
            const float hole = std::clamp((0.14f - std::hypot(cu, cv)) * fpx + 0.5f, 0.0f, 1.0f);
            Rgb colour = Mix(LINEN, HOLE, hole * 0.8f);
            const int cell = cellIndex[texel];
            // The sign test must come first: -1 marks an empty cell, and cast to size_t it would
            // become a huge index.
            if (cell >= 0 && static_cast<size_t>(cell) < stitched.size() &&
                stitched[static_cast<size_t>(cell)]) {
                const Color& c = picture.pixels[texel];
                const Rgb thread{c.r, c.g, c.b};
                const float du = u - 0.5f;
                const float dv = v - 0.5f;
                // The under stroke, a little darker, then the top stroke over it.
                const float under =
                    Stroke(std::fabs(du - dv) * 0.70710678f, (du + dv) * 0.70710678f, fpx);
                // The factor 1/√2 turns the sum and difference into distances across and along a
                // diagonal. With v downwards, the under stroke runs from top left to bottom right
                // and this one from bottom left to top right. The corner lies 0.707 from the
                // centre.
                const float top =
                    Stroke(std::fabs(du + dv) * 0.70710678f, (du - dv) * 0.70710678f, fpx);
                colour = Mix(colour, Mix(thread, {0, 0, 0}, 0.18f), under);
                colour = Mix(colour, thread, top);
            }
            uint8_t* p =
                out.rgba.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                    4;
            p[0] = Byte(colour.r);
            p[1] = Byte(colour.g);
            p[2] = Byte(colour.b);
            p[3] = 255;
        }
    }
    return out;
}

RgbaImage StitchedLook::DrawFinished(const Texture& picture, const ThreadCatalogue& threads,
                                     int cellPixels) {
    Texture threaded = picture;
    size_t cells = 0;
    for (Color& c : threaded.pixels) {
        if (c.a == 0) {
            continue;
        }
        // Counted with the same alpha test as Draw uses, so the vector has one entry per cell.
        ++cells;
        if (const ThreadCatalogue::Thread* t = threads.Nearest(c)) {
            c = Color::FromBytes(t->r, t->g, t->b, 255);
        }
    }
    return Draw(threaded, std::vector<bool>(cells, true), cellPixels);
}
