/*
 * Draws the symbols from signed distances: ShapeDistance says how far a point lies from a shape's
 * edge, SymbolDistance turns the later half of the shapes into outlines, and Paint turns the
 * distance at each pixel's centre into alpha. MakeSymbol adds a number, set from block digits,
 * once the plain shapes have run out. Shapes are laid out in a cell one unit wide with its centre
 * at 0, so the same figures serve every pixel size. Textures have their bottom row first.
 */
#include "aids/SymbolArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Indices 0 to 11 are the filled shapes, 12 to 23 the same ones hollow.
constexpr int BASE_SHAPES = SymbolArt::SHAPE_COUNT / 2;
// Hollow shapes are outlines this thick (in cell units).
constexpr float OUTLINE = 0.075f;

struct P {
    float x, y;
};

P Sub(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}

float Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}

float Length(P a) {
    return std::sqrt(Dot(a, a));
}

// Signed distance to a closed polygon (negative inside).
float Polygon(P p, const std::vector<P>& v) {
    // Squared distances are compared along the way, so one square root at the end is enough. The
    // list needs at least one corner, and neighbouring corners must differ, because the edge's
    // squared length is a divisor.
    float d = Dot(Sub(p, v[0]), Sub(p, v[0]));
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e = Sub(v[j], v[i]);
        const P w = Sub(p, v[i]);
        // The clamp keeps the nearest point on the edge itself, not on the endless line through
        // it.
        const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const P b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        // Each edge that a level ray from p crosses flips the sign, so an odd number of crossings
        // means inside. One comparison includes equality and the other does not, so a corner at
        // exactly p's height is not counted twice. The corners may run either way round.
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

float Box(P p, float hx, float hy) {
    const float qx = std::fabs(p.x) - hx;
    const float qy = std::fabs(p.y) - hy;
    return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f);
}

float Segment(P p, P a, P b, float radius) {
    const P pa = Sub(p, a);
    const P ba = Sub(b, a);
    // Clamping to the ends gives the stroke round caps; a and b must differ.
    const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length({pa.x - ba.x * t, pa.y - ba.y * t}) - radius;
}

// With an inner radius the corners alternate between the two radii. The star gets ten points 36
// degrees apart, the even ones at 0.32 and the odd ones at 0.14; its turn of a quarter circle puts
// the first point at the top.
std::vector<P> Regular(int corners, float radius, float turn, float innerRadius = 0) {
    std::vector<P> v;
    const float pi = 3.14159265f;
    const int count = innerRadius > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const float a = turn + 2 * pi * static_cast<float>(i) / static_cast<float>(count);
        const float r = innerRadius > 0 && i % 2 == 1 ? innerRadius : radius;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// The filled form of base shape `shape` at point p (cell units, centre 0, y up).
float ShapeDistance(int shape, P p) {
    static const std::vector<P> triangleUp{{0, 0.29f}, {-0.3f, -0.23f}, {0.3f, -0.23f}};
    static const std::vector<P> triangleDown{{0, -0.29f}, {0.3f, 0.23f}, {-0.3f, 0.23f}};
    static const std::vector<P> diamond{{0, 0.32f}, {0.25f, 0}, {0, -0.32f}, {-0.25f, 0}};
    static const std::vector<P> star = Regular(5, 0.32f, 3.14159265f / 2, 0.14f);
    static const std::vector<P> hexagon = Regular(6, 0.28f, 0);
    static const std::vector<P> bowTop{{-0.25f, 0.28f}, {0.25f, 0.28f}, {0, 0.0f}};
    static const std::vector<P> bowBottom{{0, 0.0f}, {0.25f, -0.28f}, {-0.25f, -0.28f}};
    static const std::vector<P> heartTip{{-0.265f, 0.04f}, {0.265f, 0.04f}, {0, -0.27f}};
    // The first shapes are the ones that differ most from each other, since small palettes
    // use only them.
    switch (shape) {
        case 0:  // circle
            return Length(p) - 0.27f;
        case 1:
            return Polygon(p, triangleUp);
        case 2:  // plus
            // The smaller of two distances joins the shapes: a point is inside if either one holds
            // it.
            return std::min(Box(p, 0.3f, 0.115f), Box(p, 0.115f, 0.3f));
        case 3:
            return Polygon(p, diamond);
        case 4:
            return Polygon(p, star);
        case 5:  // heart
            return std::min({Length(Sub(p, {-0.125f, 0.1f})) - 0.145f,
                             Length(Sub(p, {0.125f, 0.1f})) - 0.145f, Polygon(p, heartTip)});
        case 6:  // square
            return Box(p, 0.23f, 0.23f);
        case 7:
            return Polygon(p, triangleDown);
        case 8:  // crescent moon
            // The larger of one distance and the negative of another cuts the second circle out of
            // the first. At the cell's centre these are -0.28 and about 0.06, so the centre stays
            // clear.
            return std::max(Length(p) - 0.28f, -(Length(Sub(p, {0.14f, 0.08f})) - 0.22f));
        case 9:  // hourglass
            return std::min(Polygon(p, bowTop), Polygon(p, bowBottom));
        case 10:
            return Polygon(p, hexagon);
        default:  // a saltire cross, last: it is the one most like a stitched cell
            return std::min(Segment(p, {-0.22f, -0.22f}, {0.22f, 0.22f}, 0.085f),
                            Segment(p, {-0.22f, 0.22f}, {0.22f, -0.22f}, 0.085f));
    }
}

// Palette position's shape, filled or as an outline.
float SymbolDistance(int shapeIndex, P p) {
    const int base = shapeIndex % BASE_SHAPES;
    const float d = ShapeDistance(base, p);
    if (shapeIndex < BASE_SHAPES) {
        return d;
    }
    // Ink remains only where d lies between -0.075 and 0. The band lies inside the filled shape's
    // edge, so both forms have the same outer size.
    return std::fabs(d + OUTLINE * 0.5f) - OUTLINE * 0.5f;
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
    // Even clear pixels are white, so drawing has to write nothing but alpha.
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
            // Samples at pixel centres: with 64 pixels, the first lies at about -0.492 and the
            // last at about 0.492.
            const P p{(static_cast<float>(x) + 0.5f) / scale - 0.5f,
                      (static_cast<float>(y) + 0.5f) / scale - 0.5f};
            // Multiplying by the scale turns the distance into pixels. A centre right on the edge
            // gets 0.5, one half a pixel inside gets 1, and one half a pixel outside gets 0.
            const float cover = std::clamp(0.5f - distance(p) * scale, 0.0f, 1.0f);
            Color& c =
                t.pixels[static_cast<size_t>(y) * static_cast<size_t>(px) + static_cast<size_t>(x)];
            c.a = std::max(c.a, cover);
        }
    }
}

}  // namespace

std::string SymbolArt::NameOf(int position) {
    static const char* const names[BASE_SHAPES] = {
        "circle", "triangle",      "plus",     "diamond",   "star",    "heart",
        "square", "triangle down", "crescent", "hourglass", "hexagon", "cross"};
    // The remainder of a negative number is negative in C++ and would index before the names.
    // Position 90 has shape 18 and number 3, hence "hollow square 3".
    position = std::max(0, position);
    const int shape = ShapeOf(position);
    std::string name =
        std::string(shape < BASE_SHAPES ? "filled " : "hollow ") + names[shape % BASE_SHAPES];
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
        // Dividing the point by SHRINK makes the shape smaller; multiplying the result back
        // returns it to cell units, so the soft edge stays one pixel wide.
        return SymbolDistance(shape, {(p.x - centre.x) / SHRINK, (p.y - centre.y) / SHRINK}) *
               SHRINK;
    });
    const std::string digits = std::to_string(number);
    const int block = std::max(1, px / 22);
    const int gap = block;
    // The last digit has no gap after it. At 64 pixels a block is 2 wide, so "12" takes 2 * (6 +
    // 2) - 2 = 14 pixels and starts at 64 - 14 - 4 = 46.
    const int width = static_cast<int>(digits.size()) * (3 * block + gap) - gap;
    // A number too wide for the square starts at the left border, and the bounds check below drops
    // what runs over on the right.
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
                        // Glyph rows run from the top but texture rows from the bottom, so the row
                        // is flipped.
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
        // Both strokes share the point (-0.08, -0.2), where their round caps form the corner.
        return std::min(Segment(p, {-0.27f, 0.0f}, {-0.08f, -0.2f}, 0.075f),
                        Segment(p, {-0.08f, -0.2f}, {0.28f, 0.22f}, 0.075f));
    });
    return t;
}
