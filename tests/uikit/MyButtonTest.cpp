// The animated button driven through the real pointer dispatch: the looks it settles at for
// touches and the mouse, which releases click, the press and release events, and the timing of
// its scale animation.
#include "uikit/MyButton.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiFixture.h"
#include "screens/EventLog.h"
#include "uikit/AnimationController.h"

namespace {

using Entries = std::vector<std::string>;

// A 200 x 100 button at (100, 100) on the toolkit's 1000 x 2000 test screen, whose clicks and
// press/release events go into one journal in the order they happen.
struct ButtonFixture : UiFixture {
    static constexpr Vec2 ON{150, 150};
    static constexpr Vec2 ON_AGAIN{250, 180};
    static constexpr Vec2 OFF{600, 900};
    static constexpr float DT = 1.0f / 60.0f;

    Journal j;
    EventManager* bus = scene.CreateObject("Bus")->AddComponent<EventManager>();
    EventLog* events = bus->Object().AddComponent<EventLog>(
        j, std::vector<std::string_view>{Events::BUTTON_PRESS, Events::BUTTON_RELEASE});
    AnimationController* animation =
        scene.CreateObject("Animation")->AddComponent<AnimationController>();
    RectTransform* rect = Box("Button", 100, 100, 200, 100);
    MyButton* button = rect->Object().AddComponent<MyButton>();

    explicit ButtonFixture(bool withHandler = true) {
        button->Wire(animation, rect);
        if (withHandler) {
            button->onClick.AddListener([this] { j.Add("click"); });
        }
        Step();
    }

    float Scale() const { return rect->LocalScale().x; }
    // Enough frames for any running animation to end.
    void Settle() { Steps(20); }
};

}  // namespace

TEST(MyButton, PressDragOffAndReleaseDoesNotClickButPlaysBothSoundsAndReturnsToRest) {
    ButtonFixture f;
    f.backend.FingerDown(1, ButtonFixture::ON);
    f.Step();
    EXPECT_TRUE(f.button->IsPressed());
    f.backend.FingerMove(1, ButtonFixture::OFF);
    f.Step();
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 0.88f) << "leaving keeps the pressed look until the release";
    f.backend.FingerUp(1, ButtonFixture::OFF);
    f.Step();
    f.Settle();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "BUTTON_RELEASE"}));
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
    EXPECT_FALSE(f.button->IsPressed());
}

TEST(MyButton,
     DraggedBackOnTheReleaseClicksAndRestsAtOneBecauseEnteringWhilePressedDoesNotHighlight) {
    // With the mouse, which stays over the button after the release: only the highlight flag
    // decides between 1 and 1.05 here.
    ButtonFixture f;
    f.backend.MouseMove(ButtonFixture::ON);
    f.Step();
    f.backend.MouseDown();
    f.Step();
    f.backend.MouseMove(ButtonFixture::OFF);
    f.Step();
    f.backend.MouseMove(ButtonFixture::ON_AGAIN);
    f.Step();
    EXPECT_FALSE(f.button->IsHighlighted());
    f.backend.MouseUp();
    f.Step();
    f.Settle();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "click", "BUTTON_RELEASE"}))
        << "the click handlers run before the release event";
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
}

TEST(MyButton, MouseHoverHighlightsAndAClickSettlesHighlightedUntilThePointerLeaves) {
    ButtonFixture f;
    f.backend.MouseMove(ButtonFixture::ON);
    f.Step();
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 1.05f);
    f.backend.MouseDown();
    f.Step();
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 0.88f);
    f.backend.MouseUp();
    f.Step();
    f.Settle();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "click", "BUTTON_RELEASE"}));
    EXPECT_FLOAT_EQ(f.Scale(), 1.05f);
    f.backend.MouseMove(ButtonFixture::OFF);
    f.Step();
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
}

TEST(MyButton, ATouchTapClicksAndEndsAtRestSinceTheFingerLeavesAfterItsRelease) {
    ButtonFixture f;
    f.Tap(ButtonFixture::ON);
    f.Settle();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "click", "BUTTON_RELEASE"}));
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
    EXPECT_FALSE(f.button->IsHighlighted());
}

TEST(MyButton, ASecondPressDuringAPressChangesAndRaisesNothing) {
    ButtonFixture f;
    f.backend.FingerDown(1, ButtonFixture::ON);
    f.Step();
    f.Steps(5);
    f.backend.FingerDown(2, ButtonFixture::ON_AGAIN);
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS"}));
    // The first press's animation was not restarted: it is over 0.28 s after that press, when a
    // restarted one would still run.
    f.Steps(11);
    EXPECT_FALSE(f.button->IsAnimating());
    EXPECT_FLOAT_EQ(f.Scale(), 0.88f);
}

TEST(MyButton, MadeInactiveMidPressAndShownAgainIsAtRestAndNeedsAFreshPress) {
    ButtonFixture f;
    f.backend.FingerDown(1, ButtonFixture::ON);
    f.Step();
    f.Steps(3);
    f.rect->Object().SetActive(false);
    f.Step();
    f.rect->Object().SetActive(true);
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f) << "at once, when it becomes active";
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FALSE(f.button->IsHighlighted());
    f.Settle();
    // The finger still resting on it enters afresh: highlighted, not pressed.
    EXPECT_FALSE(f.button->IsPressed());
    EXPECT_FLOAT_EQ(f.Scale(), 1.05f) << "the interrupted press animation does not resume";
    f.backend.FingerUp(1, ButtonFixture::ON);
    f.Step();
    f.Settle();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS"})) << "the old press does not click";
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
    f.Tap(ButtonFixture::ON, 2);
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "BUTTON_PRESS", "click", "BUTTON_RELEASE"}));
}

TEST(MyButton, AReleaseWithoutClickHandlersStillAnimatesAndRaisesTheRelease) {
    ButtonFixture f(false);
    f.backend.MouseMove(ButtonFixture::ON);
    f.Step();
    f.backend.MouseDown();
    f.Step();
    f.Settle();
    f.backend.MouseUp();
    f.Step();
    EXPECT_TRUE(f.button->IsAnimating());
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 1.05f);
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "BUTTON_RELEASE"}));
}

TEST(MyButton, AChildThatTakesHitsLiesOnTopAndSwallowsTheClick) {
    ButtonFixture f;
    // A label over the whole button that was left a hit target by mistake.
    f.Box("Label", 0, 0, 200, 100, f.rect);
    f.Tap(ButtonFixture::ON);
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "BUTTON_RELEASE"}));
}

TEST(MyButton, ADragThatAScrollViewTakesReleasesWithoutAClick) {
    ButtonFixture f;
    RectTransform* viewport = f.Box("Viewport", 100, 400, 400, 400);
    viewport->Object().AddComponent<ScrollView>();
    RectTransform* inner = f.Box("Inner", 50, 50, 200, 100, viewport);
    auto* button = inner->Object().AddComponent<MyButton>();
    button->Init(f.animation);
    button->onClick.AddListener([&] { f.j.Add("inner click"); });
    f.Step();
    f.backend.FingerDown(1, {200, 500});
    f.Step();
    f.backend.FingerMove(1, {200, 560});
    f.Step();
    f.backend.FingerUp(1, {200, 560});
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"BUTTON_PRESS", "BUTTON_RELEASE"}));
}

TEST(MyButton, TheScaleAnimationStartsAtOnceEasesOnUnscaledTimeAndEndsExactly) {
    ButtonFixture f;
    // A straight curve makes every step's value plain to see.
    AnimationController::Wiring wiring;
    wiring.easeOut = AnimationCurve::Linear();
    f.animation->Wire(std::move(wiring));
    f.scene.SetTimeScale(0);  // the interface keeps moving while the game time stands still

    f.backend.MouseMove(ButtonFixture::ON);
    f.Step();
    f.Settle();
    ASSERT_FLOAT_EQ(f.Scale(), 1.05f);

    struct Step {
        float dt;
        float scale;
    };
    // From 1.05 to 0.88 over 0.25 s: the first step (the press's own frame) already moves by its
    // frame time; past 0.25 s the sample is clamped to the end.
    const Step steps[] = {{0.05f, 1.05f - 0.17f * 0.2f},
                          {0.1f, 1.05f - 0.17f * 0.6f},
                          {0.05f, 1.05f - 0.17f * 0.8f},
                          {0.1f, 0.88f}};
    f.backend.MouseDown();
    for (const Step& s : steps) {
        f.backend.Step(s.dt);
        EXPECT_NEAR(f.Scale(), s.scale, 1e-5) << "after a frame of " << s.dt;
    }
    EXPECT_TRUE(f.button->IsAnimating()) << "the end value is set by the step after";
    f.backend.Step(0.05f);
    EXPECT_FALSE(f.button->IsAnimating());
    EXPECT_EQ(f.Scale(), 0.88f) << "exactly";
}

TEST(MyButton, WithoutACurveSourceItWarnsOnceAndStillAnimates) {
    LogCapture log;
    ButtonFixture f;
    f.button->Wire(nullptr, f.rect);
    f.Tap(ButtonFixture::ON);
    f.Tap(ButtonFixture::ON);
    f.Settle();
    EXPECT_FLOAT_EQ(f.Scale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
