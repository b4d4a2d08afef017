// The shared easing curves: the presets until the scene gives others.
#include "uikit/AnimationController.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

TEST(AnimationController, TheCurvesAreTheSceneValuesItWasGiven) {
    Scene scene;
    auto* controller = scene.CreateObject("Animation")->AddComponent<AnimationController>();
    // A straight line would give 0.5 here, so 0.25 shows a real ease-in.
    EXPECT_FLOAT_EQ(controller->EaseIn().Evaluate(0.5f), 0.25f) << "the preset by default";
    AnimationController::Wiring wiring;
    wiring.easeInOut = AnimationCurve::Linear();
    controller->Wire(std::move(wiring));
    // Sampled off the midpoint, since a symmetric ease would also give 0.5 at 0.5 and hide a curve
    // that was not replaced.
    EXPECT_FLOAT_EQ(controller->EaseInOut().Evaluate(0.3f), 0.3f);
}
