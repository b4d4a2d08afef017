// The zoom buttons: one step at the press, steps repeating while held only after a short delay, the
// hold ended by the UI's release or by "POINTER_UP", and the press, hover and release sizes.
#include <gtest/gtest.h>

#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "input/InputFixture.h"

namespace {

using namespace input_test;

using Events_ = std::vector<std::string>;

constexpr Vec2 ON_PLUS{175, 1575};
constexpr Vec2 ON_MINUS{375, 1575};
constexpr Vec2 AWAY{540, 1000};
// Steps in a hold of one second: the press, then every 0.1 s from 0.4 s on.
constexpr int HELD_SECOND_STEPS = 7;

class ButtonLoupeTest : public ::testing::Test {
protected:
    InputFixture f;
    ButtonPlus* plus = nullptr;
    ButtonMinus* minus = nullptr;

    void SetUp() override {
        RectTransform* plusRect = f.Box("Plus", 100, 1500, 150, 150);
        plus = plusRect->Object().AddComponent<ButtonPlus>();
        plus->Wire({.rectTransform = plusRect});
        RectTransform* minusRect = f.Box("Minus", 300, 1500, 150, 150);
        minus = minusRect->Object().AddComponent<ButtonMinus>();
        minus->Wire({.rectTransform = minusRect});
        f.Play();  // board input on: its releases raise "POINTER_UP" too
    }
    int Steps() const { return f.events->Count(Events::CLICK_PLUS); }
    float PlusScale() const { return RectTransform::Find(plus->Object())->LocalScale().x; }
    // The zoom buttons' own events, in order.
    Events_ ButtonEvents() const {
        Events_ out;
        for (const std::string& e : f.events->raised) {
            if (e != "POINTER_UP" && e != "SCREEN_SIZE_CHANGED") {
                out.push_back(e);
            }
        }
        return out;
    }
};

TEST_F(ButtonLoupeTest, TapGivesOneStepInTheFrameOfThePress) {
    f.backend.FingerDown(1, ON_PLUS);
    f.Step();
    EXPECT_EQ(ButtonEvents(), (Events_{"CLICK_LOUPE", "CLICK_PLUS", "BUTTON_PRESS"}));
    f.backend.FingerUp(1, ON_PLUS);
    f.Step();
    f.Steps(30);
    EXPECT_EQ(ButtonEvents(),
              (Events_{"CLICK_LOUPE", "CLICK_PLUS", "BUTTON_PRESS", "BUTTON_RELEASE"}))
        << "the UI's release and the board's POINTER_UP release once";
    EXPECT_NEAR(f.input->TargetZoom(), 12.8f / InputController::ZOOM_STEP, 1e-5)
        << "pointer input zoomed one step";
}

// A click is one step: a press of 0.15 seconds gives one; held past 0.4 seconds, the button
// repeats every 0.1 seconds: seven steps in a second.
TEST_F(ButtonLoupeTest, HoldingRepeatsOnlyAfterAShortDelay) {
    f.backend.FingerDown(1, ON_MINUS);
    f.Step();
    f.Steps(8);  // 0.15 s
    EXPECT_EQ(f.events->Count(Events::CLICK_MINUS), 1);
    f.Steps(15);  // 0.4 s
    EXPECT_EQ(f.events->Count(Events::CLICK_MINUS), 1);
    f.Steps(36);  // 1 s
    EXPECT_EQ(f.events->Count(Events::CLICK_MINUS), HELD_SECOND_STEPS);
    f.backend.FingerUp(1, ON_MINUS);
    f.Step();
    f.Steps(30);
    EXPECT_EQ(f.events->Count(Events::CLICK_MINUS), HELD_SECOND_STEPS);

    // A short press from the default zoom is one step, far from the closest zoom.
    f.events->raised.clear();
    f.Steps(120);
    const float before = f.input->TargetZoom();
    f.backend.FingerDown(2, ON_PLUS);
    f.Step();
    f.Steps(8);
    f.backend.FingerUp(2, ON_PLUS);
    f.Step();
    EXPECT_EQ(Steps(), 1);
    EXPECT_NEAR(f.input->TargetZoom(), before / InputController::ZOOM_STEP, 1e-4);
}

TEST_F(ButtonLoupeTest, SecondFingerOnAHeldButtonStartsNoSecondChain) {
    f.backend.FingerDown(1, ON_PLUS);
    f.Step();
    f.backend.FingerDown(2, {200, 1600});
    f.Step();
    f.Steps(58);
    EXPECT_EQ(Steps(), HELD_SECOND_STEPS);
    EXPECT_EQ(f.events->Count(Events::CLICK_LOUPE), 1);
    EXPECT_EQ(f.events->Count(Events::BUTTON_PRESS), 1);
}

TEST_F(ButtonLoupeTest, ReleasingAwayFromTheButtonEndsTheHold) {
    f.backend.FingerDown(1, ON_PLUS);
    f.Step();
    f.backend.FingerMove(1, AWAY);
    f.Steps(10);
    f.backend.FingerUp(1, AWAY);
    f.Step();
    const int steps = Steps();
    f.Steps(30);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(f.events->Count(Events::BUTTON_RELEASE), 1);
    EXPECT_FALSE(plus->IsPressed());
}

TEST_F(ButtonLoupeTest, PointerUpFromTheBoardEndsTheHold) {
    f.backend.FingerDown(1, ON_PLUS);
    f.Step();
    f.Raise(Events::POINTER_UP);
    EXPECT_FALSE(plus->IsPressed());
    EXPECT_EQ(f.events->Count(Events::BUTTON_RELEASE), 1);
    f.Steps(30);
    EXPECT_EQ(Steps(), 1);
    f.Raise(Events::POINTER_UP);
    EXPECT_EQ(f.events->Count(Events::BUTTON_RELEASE), 1) << "nothing held: nothing released";
}

TEST_F(ButtonLoupeTest, HoverWhileHeldKeepsThePressedSizeAndReleaseReturnsToRest) {
    f.backend.MouseMove(ON_PLUS);
    f.Steps(20);
    EXPECT_NEAR(PlusScale(), 1.05f, 1e-6) << "hovered";
    f.backend.MouseDown();
    f.Steps(20);
    EXPECT_NEAR(PlusScale(), 0.88f, 1e-6);
    f.backend.MouseMove(AWAY);
    f.Steps(5);
    f.backend.MouseMove(ON_PLUS);
    f.Steps(20);
    EXPECT_NEAR(PlusScale(), 0.88f, 1e-6) << "leaving and entering while held change nothing";
    f.backend.MouseUp();
    f.Steps(20);
    EXPECT_NEAR(PlusScale(), 1.0f, 1e-6) << "at rest after the release, though hovered";
}

TEST_F(ButtonLoupeTest, ButtonDisabledWhileHeldStopsSteppingAndComesBackAtRest) {
    f.backend.FingerDown(1, ON_PLUS);
    f.Step();
    f.Steps(35);
    const int steps = Steps();
    ASSERT_GE(steps, 2);
    plus->SetEnabled(false);  // the tutorial takes zooming away
    EXPECT_FALSE(plus->IsPressed());
    EXPECT_EQ(PlusScale(), 1.0f);
    f.Steps(30);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(PlusScale(), 1.0f);
    plus->SetEnabled(true);
    EXPECT_EQ(PlusScale(), 1.0f);
}

}  // namespace
