// An axis-aligned rectangle of the UI: a position (its lower-left corner) and a size. Used for
// rectangles in a RectTransform's own units (relative to its pivot), in canvas units and in screen
// pixels; the owner says which. A plain value.
#pragma once

#include <algorithm>

#include "engine/Vec.h"

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool operator==(const UiRect&) const = default;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    // Edges count as inside, so a point on the border of two touching tiles hits the top one.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }

    // The rectangle spanned by two corners given in any order (mirrored transforms swap them).
    static UiRect FromCorners(Vec2 a, Vec2 b) {
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The common part of two rectangles; empty (zero size) when they do not meet.
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        float x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.width, b.x + b.width);
        float y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};
