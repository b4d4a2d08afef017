/*
 * Samples a curve by holding the end values outside the keys and blending the two keys around the
 * time inside them; the presets differ only in their tangents.
 */
#include "engine/AnimationCurve.h"

#include <cassert>
#include <cstddef>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        assert(_keys[i - 1].time < _keys[i].time && "keyframes must be in increasing time order");
    }
}

// The arriving slope of 2 gives t squared: at 0.5 the end value adds 0.5 and its tangent term
// takes away 0.25, leaving 0.25.
AnimationCurve AnimationCurve::EaseIn() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}}); }

AnimationCurve AnimationCurve::EaseOut() { return AnimationCurve({{0, 0, 2, 2}, {1, 1, 0, 0}}); }

AnimationCurve AnimationCurve::EaseInOut() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

AnimationCurve AnimationCurve::Linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The end checks have already returned for times at or beyond the last key, so this scan stops
    // there at the latest.
    std::size_t i = 1;
    while (_keys[i].time < time) {
        ++i;
    }
    const Keyframe& a = _keys[i - 1];
    const Keyframe& b = _keys[i];
    const float span = b.time - a.time;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite basis; tangents are slopes per unit of time, so they scale with the segment.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * a.outTangent * span +
           (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * b.inTangent * span;
}
