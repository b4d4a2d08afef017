/*
 * Draws symbols and the check mark as square textures from signed distances, which are negative
 * inside a shape and positive outside. Clear makes a transparent white square, then Paint samples
 * a distance function at the pixel centres and turns it into alpha. Positions from SHAPE_COUNT on
 * get a shrunken shape, and block digits are then written straight into the alpha. The colour
 * channels stay white throughout, so tinting works on the soft edges too. Nothing is kept between
 * calls.
 */
#include "aids/SymbolArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "studio/SymbolTable.h"

namespace {

struct P {
    float x, y;
};

float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}

float Length(P a) {
    return std::sqrt(Dot(a, a));
}

P Sub(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}

// Distance from p to a line from a to b with round ends, less its half thickness. The clamp on t
// picks an end point when p lies beyond the line. The two ends must differ, since Dot(ba, ba) is
// the divisor.
float Segment(P p, P a, P b, float radius) {
    const P pa = Sub(p, a);
    const P ba = Sub(b, a);
    const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - radius;
}

// The shared table's symbol at point p (cell units, centre 0, y up).
float SymbolDistance(int shapeIndex, P p) {
    return SymbolTable::Distance(shapeIndex, {p.x, p.y});
}

// Digits 0-9 as 3 x 5 blocks, top row first.
constexpr std::array<std::array<const char*, 5>, 10> DIGITS{{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

Texture Clear(const std::string& name, int px) {
    Texture t;
    t.name = name;
    t.width = px;
    t.height = px;
    t.pixels.assign(static_cast<size_t>(px) * static_cast<size_t>(px), Color{1, 1, 1, 0});
    return t;
}

// Ink from a signed distance in cell units, with a pixel of soft edge.
template <class Distance>
void Paint(Texture& t, Distance&& distance) {
    const int px = t.width;
    const float scale = static_cast<float>(px);
    for (int y = 0; y < px; ++y) {
        for (int x = 0; x < px; ++x) {
            // Samples the pixel's centre, in cell units from -0.5 to 0.5. With px 8 the first
            // column is at 0.5 / 8 - 0.5 = -0.4375. Row 0 is the bottom, as y points up.
            const P p{(static_cast<float>(x) + 0.5f) / scale - 0.5f,
                      (static_cast<float>(y) + 0.5f) / scale - 0.5f};
            // Times scale, the distance is in pixels: 0 on the outline gives 0.5, half a pixel
            // inside gives 1 and half a pixel outside gives 0.
            const float cover = std::clamp(0.5f - distance(p) * scale, 0.0f, 1.0f);
            Color& c =
                t.pixels[static_cast<size_t>(y) * static_cast<size_t>(px) + static_cast<size_t>(x)];
            // Keeping the larger alpha lets a later shape add ink without wiping out what is
            // there.
            c.a = std::max(c.a, cover);
        }
    }
}

}  // namespace

std::string SymbolArt::NameOf(int position) {
    // A negative position would give a negative remainder in ShapeOf, and so a bad table index.
    position = std::max(0, position);
    std::string name = SymbolTable::At(ShapeOf(position)).name;
    if (NumberOf(position) > 0) {
        name += " " + std::to_string(NumberOf(position));
    }
    return name;
}

Texture SymbolArt::MakeSymbol(int position, int px) {
    position = std::max(0, position);
    px = std::max(8, px);
    Texture t = Clear("symbol-" + std::to_string(position), px);
    const int shape = ShapeOf(position);
    const int number = NumberOf(position);
    if (number == 0) {
        Paint(t, [shape](P p) { return SymbolDistance(shape, p); });
        return t;
    }
    // A smaller shape at the upper left and the number at the lower right.
    constexpr float SHRINK = 0.62f;
    const P centre{-0.15f, 0.15f};
    Paint(t, [&](P p) {
        // Dividing the point by SHRINK makes the shape smaller but its distances too large by the
        // same factor. Multiplying back keeps the soft edge one pixel wide.
        return SymbolDistance(shape, {(p.x - centre.x) / SHRINK, (p.y - centre.y) / SHRINK}) *
               SHRINK;
    });
    const std::string digits = std::to_string(number);
    // With px 64 and number 12, block and gap are 2, width is 2 * 8 - 2 = 14, left is 64 - 14 - 4
    // = 46 and bottom is 4.
    const int block = std::max(1, px / 22);
    const int gap = block;
    const int width = static_cast<int>(digits.size()) * (3 * block + gap) - gap;
    // A number too wide for the square starts at the left edge, and the bounds test below drops
    // what runs over the right.
    const int left = std::max(0, px - width - px / 16);
    const int bottom = px / 16;
    for (size_t i = 0; i < digits.size(); ++i) {
        const auto& glyph = DIGITS[static_cast<size_t>(digits[i] - '0')];
        const int x0 = left + static_cast<int>(i) * (3 * block + gap);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[static_cast<size_t>(row)][col] != '#') {
                    continue;
                }
                for (int by = 0; by < block; ++by) {
                    for (int bx = 0; bx < block; ++bx) {
                        const int x = x0 + col * block + bx;
                        // The glyph lists its top row first while y grows upwards, so the rows are
                        // flipped: row 0 lands four blocks above the bottom.
                        const int y = bottom + (4 - row) * block + by;
                        if (x >= 0 && y >= 0 && x < px && y < px) {
                            t.pixels[static_cast<size_t>(y) * static_cast<size_t>(px) +
                                     static_cast<size_t>(x)]
                                .a = 1;
                        }
                    }
                }
            }
        }
    }
    return t;
}

Texture SymbolArt::MakeCheck(int px) {
    px = std::max(8, px);
    Texture t = Clear("check", px);
    Paint(t, [](P p) {
        // The smaller of two distances joins the strokes into one shape. They share the point
        // (-0.08, -0.2), so the corner is closed and round.
        return std::min(Segment(p, {-0.27f, 0.0f}, {-0.08f, -0.2f}, 0.075f),
                        Segment(p, {-0.08f, -0.2f}, {0.28f, 0.22f}, 0.075f));
    });
    return t;
}

BoardArt::SymbolPainter SymbolArt::Painter() {
    return {.shapeCount = SHAPE_COUNT, .symbol = &MakeSymbol, .check = &MakeCheck};
}
