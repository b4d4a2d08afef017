// A curve over normalised time, made of keyframes joined by cubic Hermite segments, as the
// interface's animations sample it (a scene value; the game keeps its three easing curves in
// AnimationController). Outside its first and last key it holds the end values.
#pragma once

#include <vector>

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving it
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be in increasing time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Slow start, from 0 at t = 0 to 1 at t = 1 (t squared).
    static AnimationCurve EaseIn();
    // Slow end (1 - (1 - t) squared).
    static AnimationCurve EaseOut();
    // Slow at both ends (smoothstep).
    static AnimationCurve EaseInOut();
    // Straight from 0 to 1.
    static AnimationCurve Linear();

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};
