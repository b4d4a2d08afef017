// Scales a canvas with the screen: the canvas keeps a reference resolution and the scale factor
// blends the width ratio and the height ratio by `match` (0 = follow the width, 1 = follow the
// height) in log space: scale = 2^((1 - m) log2(W / refW) + m log2(H / refH)), never below a
// floor the game may set (so a short window keeps its controls large enough to hit). Sits on the
// canvas's object; the canvas asks it whenever its scale is read, so a resize is seen at once.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"

class CanvasScaler final : public Component {
public:
    CanvasScaler() = default;
    CanvasScaler(Vec2 referenceResolution, float match)
        : _referenceResolution(referenceResolution), _match(match) {}

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { _referenceResolution = resolution; }
    float Match() const { return _match; }
    // 0 follows the screen width, 1 the height; values in between blend; clamped to 0..1.
    void SetMatch(float match) { _match = match; }

    // The smallest scale factor the canvas takes (0: none).
    float MinScale() const { return _minScale; }
    void SetMinScale(float scale) { _minScale = scale; }

    // The scale factor for a screen of `screen` pixels (1 when a size is not above 0).
    float ScaleFor(Vec2 screen) const;
    // The formula itself, for any screen and reference.
    static float Scale(Vec2 screen, Vec2 reference, float match);

private:
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _minScale = 0;
};
