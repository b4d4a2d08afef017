// The placement of a UI rectangle's own space in screen pixels: screen = local * scale + offset.
// The UI has no rotation, so per-axis scale and an offset say everything; a negative scale
// mirrors. Composed from the canvas down the hierarchy; a plain value.
#pragma once

#include "engine/Vec.h"
#include "engine/ui/UiRect.h"

struct UiAffine {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The local point that maps to `p`; false (and `out` untouched) when an axis is squashed to 0.
    bool Invert(Vec2 p, Vec2& out) const {
        if (scale.x == 0 || scale.y == 0) {
            return false;
        }
        out = {(p.x - offset.x) / scale.x, (p.y - offset.y) / scale.y};
        return true;
    }
    // A child's placement: its pivot sits at `position` of this space, scaled by `childScale`.
    UiAffine Child(Vec2 position, Vec2 childScale) const {
        return {{scale.x * childScale.x, scale.y * childScale.y}, Apply(position)};
    }
    // A local rectangle in screen space, corners normalised so a mirrored one is not negative.
    UiRect Apply(const UiRect& r) const {
        return UiRect::FromCorners(Apply(r.Min()), Apply(r.Max()));
    }
};
