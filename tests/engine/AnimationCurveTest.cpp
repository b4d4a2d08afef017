/*
 * Checks easing curves against closed-form polynomials, with exact values at both ends, and a
 * curve of several keys at and between those keys.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AnimationCurveTest, EasingCurvesRunFromZeroToOneWithTheirSlowEnds) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float (*expected)(float);
    };
    const Case cases[] = {
        {"ease-in", AnimationCurve::EaseIn(), [](float t) { return t * t; }},
        {"ease-out", AnimationCurve::EaseOut(), [](float t) { return 1 - (1 - t) * (1 - t); }},
        {"ease-in-out", AnimationCurve::EaseInOut(), [](float t) { return t * t * (3 - 2 * t); }},
        {"linear", AnimationCurve::Linear(), [](float t) { return t; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve.Evaluate(0), 0.0f);
        EXPECT_EQ(c.curve.Evaluate(1), 1.0f);
        // Steps of 0.125 are exact in binary, so the loop takes nine samples and reaches t = 1
        // itself.
        for (float t = 0; t <= 1; t += 0.125f) {
            EXPECT_NEAR(c.curve.Evaluate(t), c.expected(t), 1e-6f) << "t = " << t;
        }
        EXPECT_EQ(c.curve.Evaluate(-3), 0.0f) << "holds its ends outside 0..1";
        EXPECT_EQ(c.curve.Evaluate(7), 1.0f);
    }
}

TEST(AnimationCurveTest, SeveralSegmentsAndEmptyCurve) {
    // The segments differ in length: 0.25 is the middle of 0..0.5 and 1.25 the middle of 0.5..2.
    // Both give 0.5 only if time is scaled by each segment's own length.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_EQ(bump.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(bump.Evaluate(1.25f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

}  // namespace
