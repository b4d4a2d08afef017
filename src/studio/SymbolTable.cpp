/*
 * Builds the outlines of the colour symbols from a few shape generators and answers questions
 * about them by index. The generators return closed polygons, MakeTable labels them as filled or
 * hollow parts, and Table keeps the result for the life of the program. At is the one door to that
 * table: Utf8, IndexOf and Distance go through it, so they share its wrapping of the index.
 * Distance combines the polygon distances of a symbol's parts into one signed distance to its ink.
 */
#include "studio/SymbolTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Point = SymbolTable::Point;
using Part = SymbolTable::Part;
using Kind = SymbolTable::Part::Kind;

constexpr float PI = 3.14159265f;

// With `inner` above 0 the corner count doubles and the odd points drop to the inner radius, which
// makes a star: 5 corners give 10 points 36 degrees apart. `turn` is the angle of the first outer
// corner, so PI / 2 points it straight up.
std::vector<Point> Regular(int corners, float radius, float turn, float inner = 0,
                           Point centre = {}) {
    std::vector<Point> v;
    const int count = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const float a = turn + 2 * PI * static_cast<float>(i) / static_cast<float>(count);
        const float r = inner > 0 && i % 2 == 1 ? inner : radius;
        v.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return v;
}

// A circle is a 64-corner polygon, so PolygonDistance serves every shape. Its edges cut inside the
// true circle by about 0.12 percent of the radius.
std::vector<Point> Circle(float radius, Point centre = {}) {
    return Regular(64, radius, 0, 0, centre);
}

std::vector<Point> Box(float half) {
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

std::vector<Point> Diamond(float hx, float hy) {
    return {{0, hy}, {hx, 0}, {0, -hy}, {-hx, 0}};
}

// A triangle pointing along (dx, dy), one of the four axis directions.
std::vector<Point> Triangle(float dx, float dy) {
    const float tip = 0.31f, back = 0.24f, half = 0.31f;
    std::vector<Point> v{{tip, 0}, {-back, half}, {-back, -half}};
    // Rotates with (dx, dy) as cosine and sine, so the pair must have length 1 or the triangle
    // changes size. For (0, 1) the tip (0.31, 0) becomes (0, 0.31), pointing up.
    for (Point& p : v) {
        p = {p.x * dx - p.y * dy, p.x * dy + p.y * dx};
    }
    return v;
}

// The heart curve, `scale` wide per unit, upside down for a spade.
std::vector<Point> Heart(float scale, float shift, bool flip) {
    std::vector<Point> v;
    for (int i = 0; i < 64; ++i) {
        const float t = 2 * PI * static_cast<float>(i) / 64;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The flip comes before the shift, so a positive shift moves the shape up either way
        // round. The sideways reach is 16 times `scale`: 0.016 gives 0.256 on each side.
        v.push_back({x * scale, (flip ? -y : y) * scale + shift});
    }
    return v;
}

// A disc of `outer` radius less a disc of `inner` radius at `bite`, as one outline: the outer
// circle's arc outside the bite, then the bite's arc inside the disc, back to the start.
std::vector<Point> Crescent(float outer, float inner, Point bite) {
    // The two circles have to cross, with sampled points in both runs, because front() and back()
    // are read below. The table's bite has its centre about 0.153 from the disc's, between the
    // radii's difference of 0.06 and their sum of 0.52, so they do.
    constexpr int STEPS = 96;
    auto inside = [](Point p, Point centre, float r) {
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        return dx * dx + dy * dy < r * r;
    };
    // Walk each circle from a point of the other run, so that its own run is in one piece.
    auto arc = [&](float r, Point centre, bool keepInside, Point otherCentre, float otherR) {
        std::vector<Point> ring = Regular(STEPS, r, 0, 0, centre);
        size_t start = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            if (inside(ring[i], otherCentre, otherR) != keepInside) {
                start = i;
                break;
            }
        }
        std::vector<Point> run;
        for (size_t k = 0; k < ring.size(); ++k) {
            const Point& p = ring[(start + k) % ring.size()];
            if (inside(p, otherCentre, otherR) == keepInside) {
                run.push_back(p);
            }
        }
        return run;
    };
    std::vector<Point> outline = arc(outer, {}, false, bite, inner);
    std::vector<Point> hollow = arc(inner, bite, true, {}, outer);
    // The bite's arc goes back the other way, from the end of the outer arc to its start.
    const Point end = outline.back();
    const auto distance = [](Point a, Point b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    };
    // Joins the end of the hollow run that lies nearer to the outer arc's last point. Joined the
    // other way round, the outline would cross itself.
    if (distance(hollow.front(), end) > distance(hollow.back(), end)) {
        std::reverse(hollow.begin(), hollow.end());
    }
    outline.insert(outline.end(), hollow.begin(), hollow.end());
    return outline;
}

// A heart of two round lobes (centres at +-lobeX, lobeY, radius r) and lines from them down to a
// tip at `tipY`, as one outline without a cusp, so its hollow form keeps an even band.
std::vector<Point> RoundHeart(float lobeX, float lobeY, float r, float tipY) {
    const Point tip{0, tipY};
    const float dx = lobeX, dy = lobeY - tipY;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The right lobe's tangent from the tip, on its outer side.
    const float along = std::atan2(dy, dx) - std::asin(r / d);
    const float reach = std::sqrt(d * d - r * r);
    const Point touch{tip.x + reach * std::cos(along), tip.y + reach * std::sin(along)};
    const float from = std::atan2(touch.y - lobeY, touch.x - lobeX);
    // The lobes must reach the middle line, so lobeX may not exceed r. For 0.13 and 0.16 the dip
    // is about 0.093 above the lobe centres.
    const float dip = std::sqrt(r * r - lobeX * lobeX);
    const float to = std::atan2(dip, -lobeX);  // where the lobes meet at the top
    std::vector<Point> right;
    constexpr int STEPS = 24;
    for (int i = 0; i <= STEPS; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / STEPS;
        right.push_back({lobeX + r * std::cos(a), lobeY + r * std::sin(a)});
    }
    std::vector<Point> outline{tip};
    // The arc's last point lies on the middle line and is left out here and in the mirrored half,
    // then added once with x exactly 0. The outline so has no doubled point there: 1 tip, 24
    // right, 1 middle and 24 left make 50.
    outline.insert(outline.end(), right.begin(), right.end() - 1);
    outline.push_back({0, lobeY + dip});
    for (auto it = right.rbegin() + 1; it != right.rend(); ++it) {
        outline.push_back({-it->x, it->y});
    }
    return outline;
}

// The list must hold COUNT entries, since At and IndexOf rely on that number without checking the
// size. An entry's position is its index, so moving one changes the symbol a colour gets.
std::vector<SymbolTable::Symbol> MakeTable() {
    const auto fill = [](std::vector<Point> p) { return Part{Kind::Fill, std::move(p)}; };
    const auto hollow = [](std::vector<Point> p) { return Part{Kind::Hollow, std::move(p)}; };
    const std::vector<Point> star = Regular(5, 0.33f, PI / 2, 0.14f);
    const std::vector<Point> heart = RoundHeart(0.13f, 0.1f, 0.16f, -0.29f);
    return {
        {U'\u25CF', "filled circle", {fill(Circle(0.28f))}},
        {U'\u25A1', "hollow square", {hollow(Box(0.25f))}},
        {U'\u25B2', "filled triangle", {fill(Triangle(0, 1))}},
        {U'\u25C7', "hollow diamond", {hollow(Diamond(0.27f, 0.34f))}},
        {U'\u2605', "filled star", {fill(star)}},
        {U'\u25CB', "hollow circle", {hollow(Circle(0.29f))}},
        {U'\u25A0', "filled square", {fill(Box(0.24f))}},
        {U'\u25BD', "hollow triangle down", {hollow(Triangle(0, -1))}},
        {U'\u2665', "filled heart", {fill(heart)}},
        {U'\u25C6', "filled diamond", {fill(Diamond(0.26f, 0.33f))}},
        {U'\u25B3', "hollow triangle", {hollow(Triangle(0, 1))}},
        {U'\u25BC', "filled triangle down", {fill(Triangle(0, -1))}},
        {U'\u2606', "hollow star", {hollow(star)}},
        {U'\u25B6', "filled triangle right", {fill(Triangle(1, 0))}},
        {U'\u2661', "hollow heart", {hollow(heart)}},
        {U'\u29D7',
         "filled hourglass",
         {fill({{-0.25f, 0.3f},
                {0.25f, 0.3f},
                {0.04f, 0},
                {0.25f, -0.3f},
                {-0.25f, -0.3f},
                {-0.04f, 0}})}},
        {U'\u25C9', "circle with a dot", {hollow(Circle(0.29f)), fill(Circle(0.11f))}},
        {U'\u25C0', "filled triangle left", {fill(Triangle(-1, 0))}},
        {U'\u25A3', "square with a square", {hollow(Box(0.25f)), fill(Box(0.1f))}},
        {U'\u25B7', "hollow triangle right", {hollow(Triangle(1, 0))}},
        {U'\u263E', "filled crescent", {fill(Crescent(0.29f, 0.23f, {0.13f, 0.08f}))}},
        {U'\u25C8',
         "diamond with a dot",
         {hollow(Diamond(0.27f, 0.34f)), fill(Diamond(0.1f, 0.13f))}},
        {U'\u25C1', "hollow triangle left", {hollow(Triangle(-1, 0))}},
        {U'\u2660',
         "filled spade",
         {fill(Heart(0.016f, 0.04f, true)),
          fill({{0, -0.05f}, {0.12f, -0.31f}, {-0.12f, -0.31f}})}},
    };
}

float Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(Point p, const std::vector<Point>& v) {
    const Point first{p.x - v[0].x, p.y - v[0].y};
    float d = Dot(first, first);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Point e{v[j].x - v[i].x, v[j].y - v[i].y};
        const Point w{p.x - v[i].x, p.y - v[i].y};
        const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const Point b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge that a ray from `p` to the right crosses, so the winding
        // direction doesn't matter. Testing one end with >= and the other with < counts a corner
        // shared by two edges once.
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

const std::vector<SymbolTable::Symbol>& Table() {
    // Built on the first call, so references handed out by At stay valid afterwards.
    static const std::vector<SymbolTable::Symbol> table = MakeTable();
    return table;
}

}  // namespace

const SymbolTable::Symbol& SymbolTable::At(int index) {
    // The second modulo brings negative indices into range: -1 gives -1, then 23, and 24 gives 0.
    return Table()[static_cast<size_t>(((index % COUNT) + COUNT) % COUNT)];
}

std::string SymbolTable::Utf8(int index) {
    const char32_t c = At(index).character;
    std::string out;
    // Two bytes below U+0800, three from there on, which covers U+0080 to U+FFFF; every character
    // in the table lies in that range. U+25CF becomes E2 97 8F.
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

int SymbolTable::IndexOf(char32_t character) {
    for (int i = 0; i < COUNT; ++i) {
        if (At(i).character == character) {
            return i;
        }
    }
    return -1;
}

float SymbolTable::Distance(int index, Point p) {
    float ink = 1e9f;
    for (const Part& part : At(index).parts) {
        const float d = PolygonDistance(p, part.polygon);
        // A hollow part is ink only where the point is inside the polygon and no deeper than
        // OUTLINE. In a Box(0.25), d = -0.04 gives -0.04, the middle of the band, while the
        // centre's -0.25 gives 0.17, outside the ink. The minimum over the parts unites them.
        ink = std::min(ink, part.kind == Part::Kind::Hollow ? std::max(d, -(d + OUTLINE)) : d);
    }
    return ink;
}
