// Pointer input over the board, driven through the headless backend's fingers, mouse and
// wheel: the touch gesture states (Pen stroke, second finger, the finger left after a pinch,
// three fingers, Hand drags), the mouse buttons, wheel zoom with its clamps, and the zoom steps.
// The 10 x 10 picture is open on a 1080 x 1920 screen at zoom 12.8, camera at (0, -2); the
// palette bar covers the bottom 300 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/InputFixture.h"

namespace {

using namespace input_test;

// Plays gestures by queueing finger, mouse and wheel changes on the backend and stepping frames,
// since the controller sees them only when a frame runs. Results are read from the stitches and
// label alphas the input fixture records, the events it counts, and the camera's position and
// zoom. Changes queued before one step count as simultaneous, so where the steps fall is part of
// each test. Tests with parameters build their own fixture and must call Play themselves. At the
// opening zoom a pixel is 2 * 12.8 / 1920 = 1/75 of a board unit, which the expected distances
// rest on.
constexpr Vec2 ON_BOARD{540, 1000};
// Half way up the 300-pixel palette bar.
constexpr Vec2 ON_PALETTE{540, 150};

// The framework builds a new object for each test, so finger numbers, recorded stitches and event
// counts start over every time.
class InputControllerTest : public ::testing::Test {
protected:
    InputFixture f;
    void SetUp() override { f.Play(); }
    int PointerUps() const { return f.events->Count(Events::POINTER_UP); }
};

// Touch ----------------------------------------------------------------------------------------

TEST_F(InputControllerTest, PenStrokeStitchesUnderTheFingerEveryFrameUntilItLifts) {
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    ASSERT_EQ(f.input->stitches.size(), 1u) << "the cell under a new touch at once";
    ExpectNear(f.input->stitches[0], f.WorldOf(ON_BOARD));
    f.Step();  // resting finger
    const Vec2 slid{620, 1040};
    f.backend.FingerMove(1, slid);
    f.Step();
    // One stitch per frame with the finger down: the press, the rest and the slide. Frames in
    // which nothing moved count too.
    ASSERT_EQ(f.input->stitches.size(), 3u);
    ExpectNear(f.input->stitches[2], f.WorldOf(slid));
    f.backend.FingerUp(1, slid);
    f.Step();
    EXPECT_EQ(f.input->stitches.size(), 3u) << "lifting stitches nothing more";
    EXPECT_EQ(PointerUps(), 1);
    EXPECT_EQ(f.CameraPos(), (Vec3{0, -2, -10})) << "a Pen stroke never pans";
}

TEST_F(InputControllerTest, PenTouchFromThePaletteStitchesOnlyOnceItSlidesOntoTheBoard) {
    f.backend.FingerDown(1, ON_PALETTE);
    f.Step();
    // Still on the bar, whose top edge is at 300. The touch is not dropped for having begun there;
    // each frame goes by where the finger is now.
    f.backend.FingerMove(1, {540, 250});
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    f.backend.FingerMove(1, {540, 800});
    f.Step();
    ASSERT_EQ(f.input->stitches.size(), 1u);
    ExpectNear(f.input->stitches[0], f.WorldOf({540, 800}));
}

TEST_F(InputControllerTest, SecondFingerEndsThePenStrokeAndTheTwoPanAndPinch) {
    f.backend.FingerDown(1, {400, 1000});
    f.Step();
    f.backend.FingerDown(2, {700, 1000});
    f.Step();
    // The frame in which the second finger lands stitches nothing, so the count stays at the one
    // from the first frame.
    EXPECT_EQ(f.input->stitches.size(), 1u);
    EXPECT_TRUE(f.input->IsTouching());

    // Both slide 90 pixels right: the view pans with their midpoint, the spread stays, no zoom.
    f.backend.FingerMove(1, {490, 1000});
    // Both moves come before the step. A frame between them would see the distance change from 300
    // to 210 and zoom.
    f.backend.FingerMove(2, {790, 1000});
    f.Step();
    // 90 pixels are 1.2 units. The camera goes left by that much so that the board goes right with
    // the fingers.
    EXPECT_NEAR(f.CameraPos().x, -90 * f.UnitsPerPixel(), 1e-4);
    EXPECT_EQ(f.Zoom(), f.openZoom);

    // Spreading to twice the distance halves the half-height about the fingers' midpoint, which
    // keeps the board point it had.
    f.backend.FingerMove(1, {340, 1000});
    // The fingers go from 300 apart to 600, so the zoom becomes 12.8 * 300 / 600 = 6.4, while
    // their midpoint stays at 640.
    f.backend.FingerMove(2, {940, 1000});
    const Vec2 middle{640, 1000};
    // Read before the step, while the camera still shows the view in which the fingers took hold.
    const Vec2 grabbed = f.WorldOf(middle);
    f.Step();
    EXPECT_NEAR(f.Zoom(), 6.4f, 1e-4);
    EXPECT_EQ(f.input->TargetZoom(), f.Zoom());
    ExpectNear(f.WorldOf(middle), grabbed);
    // The slope in the wheel test would give 1 - (6.4 - 11) / 7 = 1.66 here, so this also shows
    // the alpha capped at 1.
    EXPECT_EQ(f.input->alphas.back(), 1) << "labels shown at 6.4";
    EXPECT_EQ(f.input->stitches.size(), 1u) << "the stitches of the stroke stay, no more come";
}

TEST_F(InputControllerTest, AfterAPinchTheFingerLeftDownIsIgnoredUntilItLifts) {
    f.backend.FingerDown(1, {400, 1000});
    f.backend.FingerDown(2, {700, 1000});
    f.Step();
    f.backend.FingerUp(2, {700, 1000});
    f.Step();
    // The first finger lifted raises the event although the other is still down; the second raises
    // its own later, which makes two.
    EXPECT_EQ(PointerUps(), 1);
    EXPECT_FALSE(f.input->IsTouching()) << "with Pen the gesture ends with the first finger";
    // Thirty frames outlast the 18 of a spring back, so any slide is over before the position is
    // noted.
    f.Steps(30);  // the view was inside its limits: the clamps change nothing
    const Vec3 position = f.CameraPos();

    f.backend.FingerMove(1, {300, 900});
    f.Step();
    f.backend.FingerMove(1, {250, 1200});
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(f.CameraPos(), position);
    f.backend.FingerUp(1, {250, 1200});
    f.Step();
    EXPECT_EQ(PointerUps(), 2);
    EXPECT_TRUE(f.input->stitches.empty());

    f.backend.FingerDown(3, ON_BOARD);
    f.Step();
    EXPECT_EQ(f.input->stitches.size(), 1u) << "a new touch stitches again";
}

TEST_F(InputControllerTest, ThreeFingersStitchPanAndZoomNothing) {
    // All three land before the first step, so there is no frame with one finger that could
    // stitch.
    f.backend.FingerDown(1, {300, 1000});
    f.backend.FingerDown(2, {600, 1000});
    f.backend.FingerDown(3, {900, 1000});
    f.Step();
    f.backend.FingerMove(1, {200, 900});
    f.backend.FingerMove(2, {650, 1100});
    f.backend.FingerMove(3, {1000, 1300});
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_FALSE(f.input->IsTouching());
    EXPECT_EQ(f.CameraPos(), (Vec3{0, -2, -10}));
    EXPECT_EQ(f.Zoom(), f.openZoom);
    // The event comes from lifting, and none of the three has lifted.
    EXPECT_EQ(PointerUps(), 0);
}

TEST_F(InputControllerTest, ThirdFingerClearsATwoFingerDrag) {
    f.backend.FingerDown(1, {300, 1000});
    f.backend.FingerDown(2, {600, 1000});
    // This step lets the two-finger drag begin; without it the third finger would have nothing to
    // clear.
    f.Step();
    ASSERT_TRUE(f.input->IsTouching());
    f.backend.FingerDown(3, {900, 1000});
    f.Step();
    EXPECT_FALSE(f.input->IsTouching());
}

// After a third finger lifts (whichever of the three), the first frame of the two left is a new
// beginning: it compares their own positions, not those from before the third came.
TEST(InputThreeFingers, LiftingAnyOfThreeLeavesAPinchThatStartsAfresh) {
    const Vec2 down[3] = {{300, 1000}, {600, 1000}, {900, 1000}};
    const Vec2 moved[3] = {{250, 1000}, {650, 1000}, {1000, 1000}};
    for (int lifted = 0; lifted < 3; ++lifted) {
        SCOPED_TRACE(lifted + 1);
        // A new fixture for each lifted finger keeps the zoom and position of one round out of the
        // next.
        InputFixture f;
        f.Play();
        f.backend.FingerDown(1, down[0]);
        f.backend.FingerDown(2, down[1]);
        f.Step();
        f.backend.FingerDown(3, down[2]);
        f.Step();
        for (int i = 0; i < 3; ++i) {
            f.backend.FingerMove(i + 1, moved[i]);
        }
        f.Step();
        f.backend.FingerUp(lifted + 1, moved[lifted]);
        f.Step();
        f.Step();  // both fingers left rest: the first two-finger frame
        // Measured against the old positions this would fail: with the third finger lifted, the
        // other two were 300 apart before it came and are 400 apart now, which would zoom to 12.8
        // * 300 / 400 = 9.6.
        EXPECT_EQ(f.Zoom(), f.openZoom);
        EXPECT_EQ(f.CameraPos(), (Vec3{0, -2, -10}));

        // The pair spreads to twice its distance about its midpoint: the zoom halves.
        std::vector<int> left;
        // Indexes, not finger numbers: fingers are numbered from 1, hence the + 1 in the moves
        // below.
        for (int i = 0; i < 3; ++i) {
            if (i != lifted) {
                left.push_back(i);
            }
        }
        const Vec2 a = moved[left[0]];
        const Vec2 b = moved[left[1]];
        const Vec2 middle = (a + b) * 0.5f;
        // Doubling each finger's offset from the midpoint doubles the distance and leaves the
        // midpoint alone. With the middle finger lifted, 250 and 1000 become -125 and 1375;
        // positions beyond the screen still count.
        f.backend.FingerMove(left[0] + 1, middle + (a - middle) * 2.0f);
        f.backend.FingerMove(left[1] + 1, middle + (b - middle) * 2.0f);
        f.Step();
        EXPECT_NEAR(f.Zoom(), f.openZoom * 0.5f, 1e-3);
    }
}

TEST_F(InputControllerTest, HandTapStitchesNothingAndADragPansTheBoardWithTheFinger) {
    f.Raise(Events::CLICK_HAND);
    ASSERT_EQ(f.input->CurrentTool(), Tool::Hand);
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerUp(1, ON_BOARD);
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(PointerUps(), 1);

    // Taken once, as a drag with one finger does not change the zoom.
    const float upp = f.UnitsPerPixel();
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerMove(1, {240, 1000});
    f.Step();
    // From 540 to 240 is 300 pixels, or 4 units, and the camera moves right by that.
    EXPECT_NEAR(f.CameraPos().x, 300 * upp, 1e-4) << "the board follows the finger left";
    f.backend.FingerMove(1, {-360, 1000});
    f.Step();
    const float dragged = 900 * upp;  // 12: outside the clamp extent of 8.6
    EXPECT_NEAR(f.CameraPos().x, dragged, 1e-3);

    f.backend.FingerUp(1, {-360, 1000});
    f.Step();
    EXPECT_FALSE(f.input->IsTouching());
    // The first of the slide's 18 frames runs with the lift: 12 - (12 - 8.6) / 18 is about 11.8,
    // still outside the limit.
    EXPECT_GT(f.CameraPos().x, f.mainCamera->GetClampX()) << "springs back, not jumps";
    f.Steps(18);  // 0.3 s
    EXPECT_NEAR(f.CameraPos().x, f.mainCamera->GetClampX(), 1e-4);
    EXPECT_NEAR(f.CameraPos().y, -2, 1e-5);
    EXPECT_TRUE(f.input->stitches.empty());
}

TEST_F(InputControllerTest, CancelledTouchEndsTheGestureLikeALiftedOne) {
    f.Raise(Events::CLICK_HAND);
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerMove(1, {-360, 1000});
    f.Step();
    ASSERT_TRUE(f.input->IsTouching());
    f.backend.FingerCancel(1);
    f.Step();
    EXPECT_FALSE(f.input->IsTouching());
    EXPECT_EQ(PointerUps(), 1);
    // Twenty frames, two more than the slide needs.
    f.Steps(20);
    EXPECT_NEAR(f.CameraPos().x, f.mainCamera->GetClampX(), 1e-4);

    // The finger left after a Hand pinch, lost instead of lifted, ends that gesture too.
    f.backend.FingerDown(2, {400, 1000});
    f.backend.FingerDown(3, {700, 1000});
    f.Step();
    f.backend.FingerUp(3, {700, 1000});
    f.Step();
    EXPECT_TRUE(f.input->IsTouching()) << "with Hand the drag waits for the last finger";
    f.backend.FingerCancel(2);
    f.Step();
    EXPECT_FALSE(f.input->IsTouching());
    // One for the cancelled drag, one for the lifted finger and one for the cancelled finger after
    // it: losing a touch raises the same event as lifting it.
    EXPECT_EQ(PointerUps(), 3);
}

TEST_F(InputControllerTest, CancelledPenTouchLeavesNoDragForTheNextStroke) {
    // Hand drag lost midway, then the Pen: its stroke must stitch without panning.
    f.Raise(Events::CLICK_HAND);
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerCancel(1);
    f.Step();
    // The view has to be at rest before its position is noted, or a slide still running would look
    // like a pan.
    f.Steps(20);
    f.Raise(Events::CLICK_PEN);
    const Vec3 position = f.CameraPos();
    f.backend.FingerDown(2, ON_BOARD);
    f.Step();
    f.backend.FingerMove(2, {700, 1100});
    f.Step();
    // A drag left over from the lost finger would show here: 160 pixels across and 100 up would
    // pan by about 2.1 and 1.3 units.
    EXPECT_EQ(f.CameraPos(), position);
    // One in the frame of the press and one in the frame of the move.
    EXPECT_EQ(f.input->stitches.size(), 2u);
}

// Touching the view while it springs back holds it where it is: a Hand finger or, with either
// tool, two fingers. A single Pen finger stitches and leaves the slide alone.
struct GrabCase {
    const char* name;
    Tool tool;
    int fingers;
    // Whether the view stays where it was touched; if not, it must finish its slide to the limit.
    bool stops;
};

class InputGrabDuringSlide : public ::testing::TestWithParam<GrabCase> {};

TEST_P(InputGrabDuringSlide, TouchDuringTheSpringBack) {
    const GrabCase& c = GetParam();
    InputFixture f;
    f.Play();
    f.Raise(Events::CLICK_HAND);
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerMove(1, {-360, 1000});
    f.Step();
    f.backend.FingerUp(1, {-360, 1000});
    f.Step();  // the slide back has begun
    // The tool changes while the slide is running, and that alone must not stop it: the case with
    // one Pen finger still expects the view to arrive.
    f.Raise(c.tool == Tool::Pen ? Events::CLICK_PEN : Events::CLICK_HAND);
    for (int i = 0; i < c.fingers; ++i) {
        // Numbers from 10 up cannot be taken for finger 1, which made the drag.
        f.backend.FingerDown(10 + i, {300.0f + 300 * i, 1200});
    }
    f.Step();
    // Read after the frame of the touch, so a frame the slide may still have run before the grab
    // is already in it.
    const float held = f.CameraPos().x;
    // Longer than the whole slide, so a view that was not stopped must have reached its limit by
    // then.
    f.Steps(30);
    if (c.stops) {
        EXPECT_EQ(f.CameraPos().x, held);
    } else {
        EXPECT_NEAR(f.CameraPos().x, f.mainCamera->GetClampX(), 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Grabs, InputGrabDuringSlide,
                         ::testing::Values(GrabCase{"HandOneFinger", Tool::Hand, 1, true},
                                           GrabCase{"PenOneFinger", Tool::Pen, 1, false},
                                           GrabCase{"PenTwoFingers", Tool::Pen, 2, true}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

struct PinchCase {
    const char* name;
    // Distances between the fingers in pixels, set out evenly about x = 540 so that the midpoint
    // stays still.
    float fromDistance, toDistance;
    bool zoomIn;
};

class InputPinchLimits : public ::testing::TestWithParam<PinchCase> {};

TEST_P(InputPinchLimits, PinchStaysWithinTheScrollLimitsAndSettlesAtTheNearerLimit) {
    const PinchCase& c = GetParam();
    InputFixture f;
    f.Play();
    f.backend.FingerDown(1, {540 - c.fromDistance / 2, 1000});
    f.backend.FingerDown(2, {540 + c.fromDistance / 2, 1000});
    f.Step();
    f.backend.FingerMove(1, {540 - c.toDistance / 2, 1000});
    f.backend.FingerMove(2, {540 + c.toDistance / 2, 1000});
    f.Step();
    const MainCamera& m = *f.mainCamera;
    // Unlimited, the spread would give 12.8 * 100 / 1000 = 1.28 and the squeeze 128. Both are cut
    // at the scroll limits, which lie beyond the limits the view may rest at.
    EXPECT_EQ(f.Zoom(), c.zoomIn ? m.MinZoomScroll() : m.MaxZoomScroll());
    f.backend.FingerUp(1, {540 - c.toDistance / 2, 1000});
    f.backend.FingerUp(2, {540 + c.toDistance / 2, 1000});
    // Both fingers lift in one frame, so no frame has a single finger left.
    f.Step();
    f.Steps(18);
    // The slide must end on the limit exactly, not merely near it, and the target must agree, or
    // the next zoom step would start from another value.
    EXPECT_EQ(f.Zoom(), c.zoomIn ? m.MinZoom() : m.MaxZoom());
    EXPECT_EQ(f.input->TargetZoom(), f.Zoom());
    EXPECT_FALSE(f.input->IsTouching());
}

INSTANTIATE_TEST_SUITE_P(Directions, InputPinchLimits,
                         ::testing::Values(PinchCase{"Spread", 100, 1000, true},
                                           PinchCase{"Squeeze", 1000, 100, false}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

// Mouse ----------------------------------------------------------------------------------------

TEST_F(InputControllerTest, HeldLeftButtonWithPenStitchesEveryFrameAndItsReleaseRaisesPointerUp) {
    f.backend.MouseMove(ON_BOARD);
    f.backend.MouseDown();
    f.Step();
    ASSERT_EQ(f.input->stitches.size(), 1u) << "the press stitches at once";
    ExpectNear(f.input->stitches[0], f.WorldOf(ON_BOARD));
    f.backend.MouseMove({700, 1100});
    f.Step();
    ASSERT_EQ(f.input->stitches.size(), 2u);
    ExpectNear(f.input->stitches[1], f.WorldOf({700, 1100}));
    f.backend.MouseUp();
    f.Step();
    // The frame of the release stitches nothing, though the mouse is still over the board.
    EXPECT_EQ(f.input->stitches.size(), 2u);
    EXPECT_EQ(PointerUps(), 1);
}

TEST_F(InputControllerTest, LeftPressOverTheUiStitchesNothingButItsReleaseRaisesPointerUp) {
    f.backend.MouseMove(ON_PALETTE);
    f.backend.MouseDown();
    f.Step();
    // Unlike a finger that slides off the palette, a mouse press that began over the UI stays
    // without effect on the board until it is released.
    f.backend.MouseMove(ON_BOARD);
    f.Step();
    f.backend.MouseUp();
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(PointerUps(), 1);
}

TEST_F(InputControllerTest, HandLeftDragKeepsTheGrabbedPointUnderTheMouse) {
    f.Raise(Events::CLICK_HAND);
    f.backend.MouseMove(ON_BOARD);
    f.backend.MouseDown();
    f.Step();
    // Noted after the press and before the move, while the camera is still where the drag began.
    const Vec2 grabbed = f.WorldOf(ON_BOARD);
    const Vec2 moved{390, 1075};
    f.backend.MouseMove(moved);
    f.Step();
    // The mouse went 150 pixels left and 75 up, so the camera must have gone 2 units right and 1
    // down.
    ExpectNear(f.WorldOf(moved), grabbed);
    f.backend.MouseUp();
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(PointerUps(), 1);
}

class InputPanButtons : public ::testing::TestWithParam<MouseButton> {};

TEST_P(InputPanButtons, PansWithThePenAndSpringsBackWithoutPointerUp) {
    InputFixture f;
    f.Play();
    f.backend.MouseMove(ON_BOARD);
    f.backend.MouseDown(GetParam());
    f.Step();
    f.backend.MouseMove({-360, 1000});
    f.Step();
    // 900 pixels are 12 units, outside the limit, so the release has something to spring back
    // from.
    EXPECT_NEAR(f.CameraPos().x, 900 * f.UnitsPerPixel(), 1e-3);
    EXPECT_TRUE(f.input->stitches.empty());
    f.backend.MouseUp(GetParam());
    f.Step();
    // These buttons never stitch here, even with the Pen, and letting go of them raises no event;
    // that belongs to the left button and to fingers.
    EXPECT_EQ(f.events->Count(Events::POINTER_UP), 0);
    f.Steps(18);
    EXPECT_NEAR(f.CameraPos().x, f.mainCamera->GetClampX(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Buttons, InputPanButtons,
                         ::testing::Values(MouseButton::Right, MouseButton::Middle));

// Wheel and zoom steps ---------------------------------------------------------------------

TEST_F(InputControllerTest, WheelNotchZoomsInGlidingAtScrollSpeed) {
    f.backend.MouseMove(ON_BOARD);
    f.backend.Wheel(1);
    f.Step();
    // One notch, counted once: 12.8 / 1.15.
    const float target = 12.8f / 1.15f;
    EXPECT_NEAR(f.input->TargetZoom(), target, 1e-4);
    // The glide runs at 18 units a second, 0.3 a frame, so the first frame reaches 12.5.
    EXPECT_NEAR(f.Zoom(), 12.8f - 18.0f / 60, 1e-5);
    // The way to 11.13 is 1.67 units, or 5.6 frames at that speed; one frame has run, and six more
    // are enough. The glide stops on the target and does not overshoot.
    f.Steps(6);
    EXPECT_NEAR(f.Zoom(), target, 1e-4);
    // Labels fade over 7 units from zoom 11: at 11.13 the alpha is 1 - 0.13 / 7, about 0.98.
    EXPECT_NEAR(f.input->alphas.back(), 1 - (target - 11) / 7, 1e-4);
}

// Every notch changes the zoom by the same ratio, from the closest to the widest view.
TEST_F(InputControllerTest, WheelNotchesHaveEqualRatiosAcrossTheRange) {
    const MainCamera& m = *f.mainCamera;
    f.backend.MouseMove(ON_BOARD);
    std::vector<float> zooms{f.Zoom()};
    // A notch taken above 1.2 times the closest zoom ends above 1.2 / 1.15 = 1.04 times it, so the
    // limit never bends a ratio. The cap of 40 ends the loop if the zoom stops changing.
    for (int notch = 0; notch < 40 && zooms.back() > m.MinZoom() * 1.2f; ++notch) {
        f.backend.Wheel(1);
        // A second of gliding covers up to 18 units, far more than a notch, so each notch starts
        // from a view at rest.
        f.Steps(60);
        zooms.push_back(f.input->TargetZoom());
    }
    // Four values are the least that give the loop below two ratios to compare.
    ASSERT_GE(zooms.size(), 4u);
    for (size_t i = 1; i + 1 < zooms.size(); ++i) {
        EXPECT_NEAR(zooms[i - 1] / zooms[i], 1.15f, 1e-3) << "notch " << i;
    }
    for (int notch = 0; notch < 3; ++notch) {
        f.backend.Wheel(-1);
        f.Steps(60);
    }
    // Three notches out undo three in: the product is 1.15 cubed, about 1.52 times the closest
    // zoom reached.
    EXPECT_NEAR(zooms.back() * 1.15f * 1.15f * 1.15f, f.input->TargetZoom(), 1e-3);
}

// A board far past the shipped sizes zooms in proportion: from the widest view to the labels'
// zoom in a few notches, each glide a fixed ratio per second, so a notch at the widest view
// lands as quickly as one near the labels. The shipped sizes keep the linear glide above.
TEST(WheelBigBoard, ZoomsFromTheWidestViewToTheLabelsInAFewQuickNotches) {
    InputFixture f(500);
    f.Play(InputFixture::LEVEL_BIG);
    const MainCamera& m = *f.mainCamera;
    ASSERT_GT(m.MaxZoom(), InputController::LINEAR_GLIDE_UP_TO);
    f.camera->SetZoom(m.MaxZoom());
    f.input->UpdateTargetZoom();
    f.backend.MouseMove(ON_BOARD);
    int notches = 0;
    int longestGlide = 0;
    while (f.Zoom() > MainCamera::MIN_ZOOM_APPEAR && notches < 40) {
        f.backend.Wheel(1);
        ++notches;
        int frames = 0;
        for (f.Step(); f.Zoom() != f.input->TargetZoom() && frames < 600; f.Step()) {
            ++frames;
        }
        longestGlide = std::max(longestGlide, frames);
    }
    EXPECT_LE(notches, static_cast<int>(InputController::BIG_BOARD_NOTCHES) + 1);
    EXPECT_LT(longestGlide, 30) << "frames of 1/60 s for the slowest notch";
    // Out again by the same notches, the zoom comes back to the widest view's neighbourhood.
    for (int i = 0; i < notches; ++i) {
        f.backend.Wheel(-1);
        f.Steps(30);
    }
    EXPECT_GT(f.Zoom(), m.MaxZoom() / 2);
}

// The wheel zooms about the board point under the mouse: it stays under the pointer, wherever
// the pointer is over the board.
TEST(InputWheelAnchor, TheBoardPointUnderTheMouseStaysUnderIt) {
    // The screen's middle, a far corner, and two places just above the palette bar, where an
    // anchor wrongly taken at the middle would show most.
    const Vec2 places[] = {{540, 960}, {60, 1860}, {1020, 360}, {900, 320}};
    for (const Vec2& at : places) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        for (float notches : {2.0f, -1.0f}) {
            InputFixture f;
            f.Play();
            f.backend.MouseMove(at);
            f.Step();
            const Vec2 under = f.WorldOf(at);
            f.backend.Wheel(notches);
            // Before the first step the wheel is only queued and zoom still equals target, so i ==
            // 0 is needed to get in. After that the loop follows the glide to its end: two notches
            // in go from 12.8 to 9.68, which takes 11 frames.
            for (int i = 0; i < 40 && (i == 0 || f.Zoom() != f.input->TargetZoom()); ++i) {
                f.Step();
                // Checked in every frame, since the point could drift during the glide and still
                // be right at the end.
                const Vec2 screen = f.ScreenOf(under);
                EXPECT_NEAR(screen.x, at.x, 1.0f) << "frame " << i;
                EXPECT_NEAR(screen.y, at.y, 1.0f) << "frame " << i;
            }
            // Without this, a wheel that did nothing would pass all the checks above.
            EXPECT_NE(f.Zoom(), f.openZoom);
        }
    }
}

// A pinch keeps the board point under the fingers' midpoint under it, whether the midpoint
// stays or moves.
TEST(InputPinchAnchor, TheBoardPointUnderTheMidpointFollowsIt) {
    struct Case {
        // Start and end positions of the two fingers, a and b.
        const char* name;
        Vec2 a0, b0, a1, b1;
    };
    const Case cases[] = {
        {"spread about a still midpoint", {400, 1000}, {700, 1000}, {300, 1000}, {800, 1000}},
        {"one finger spreads", {400, 1000}, {700, 1000}, {400, 1000}, {900, 1100}},
        {"squeeze while sliding", {200, 800}, {900, 1400}, {400, 900}, {800, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFixture f;
        f.Play();
        f.backend.FingerDown(1, c.a0);
        f.backend.FingerDown(2, c.b0);
        f.Step();
        // Noted once, at the first contact, and held against every later frame, so small errors
        // would add up and show.
        const Vec2 under = f.WorldOf((c.a0 + c.b0) * 0.5f);
        constexpr int FRAMES = 5;
        for (int i = 1; i <= FRAMES; ++i) {
            // From 0.2 to 1 in five frames, both fingers in step. In the last case the midpoint
            // goes from (550, 1100) to (600, 1050) while the distance falls from about 922 to 500.
            const float t = static_cast<float>(i) / FRAMES;
            const Vec2 a = c.a0 + (c.a1 - c.a0) * t;
            const Vec2 b = c.b0 + (c.b1 - c.b0) * t;
            f.backend.FingerMove(1, a);
            f.backend.FingerMove(2, b);
            f.Step();
            const Vec2 screen = f.ScreenOf(under);
            const Vec2 middle = (a + b) * 0.5f;
            EXPECT_NEAR(screen.x, middle.x, 1.0f) << "frame " << i;
            EXPECT_NEAR(screen.y, middle.y, 1.0f) << "frame " << i;
        }
    }
}

struct WheelCase {
    const char* name;
    Vec2 at;
    bool zooms;
};

class InputWheelPlaces : public ::testing::TestWithParam<WheelCase> {};

TEST_P(InputWheelPlaces, WheelZoomsOnlyAboveThePaletteBarAndInsideTheScreen) {
    InputFixture f;
    f.Play();
    f.backend.MouseMove(GetParam().at);
    f.backend.Wheel(-2);
    f.Steps(30);
    // The bar ends just below y = 300, so a pointer at exactly 300 zooms, while 1925 is past the
    // screen's 1920 and does not.
    EXPECT_EQ(f.Zoom() != f.openZoom, GetParam().zooms);
}

INSTANTIATE_TEST_SUITE_P(Places, InputWheelPlaces,
                         ::testing::Values(WheelCase{"Board", ON_BOARD, true},
                                           WheelCase{"PaletteBar", ON_PALETTE, false},
                                           WheelCase{"PaletteTopEdge", {540, 300}, true},
                                           WheelCase{"LeftOfScreen", {-5, 1000}, false},
                                           WheelCase{"AboveScreen", {540, 1925}, false}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_F(InputControllerTest, ZoomStepAtTheClosestZoomDipsWithinTheScrollLimitAndComesBack) {
    const MainCamera& m = *f.mainCamera;
    f.camera->SetZoom(m.MinZoom());
    // The zoom was set behind the controller's back, so its target has to be brought level before
    // a step is taken from it.
    f.input->UpdateTargetZoom();
    f.Raise(Events::CLICK_PLUS);
    const float dip = std::max(m.MinZoom() / InputController::ZOOM_STEP, m.MinZoomScroll());
    EXPECT_NEAR(f.input->TargetZoom(), dip, 1e-5);
    // The dip is passed through on the way, so the lowest zoom seen has to be collected frame by
    // frame.
    float lowest = f.Zoom();
    for (int i = 0; i < 40; ++i) {
        f.Step();
        lowest = std::min(lowest, f.Zoom());
    }
    EXPECT_NEAR(lowest, dip, 1e-4);
    EXPECT_EQ(f.Zoom(), m.MinZoom());

    // Steps in a row stop at the scroll limit (half the closest zoom: four steps reach it).
    for (int i = 0; i < 4; ++i) {
        // No frame runs between these, so each step starts from the last target and not from the
        // zoom the camera has reached.
        f.Raise(Events::CLICK_PLUS);
    }
    EXPECT_EQ(f.input->TargetZoom(), m.MinZoomScroll());
    f.Raise(Events::CLICK_MINUS);
    // The step back starts from the limit itself: presses beyond it are not stored up to be undone
    // first.
    EXPECT_NEAR(f.input->TargetZoom(), m.MinZoomScroll() * InputController::ZOOM_STEP, 1e-5);
}

TEST_F(InputControllerTest, MenuStopsTheWheelZoomWhereItIs) {
    f.backend.MouseMove(ON_BOARD);
    f.backend.Wheel(-5);  // a long glide out
    f.Step();
    // Two frames at 0.3 each leave the glide far from its target, so a zoom that went on would
    // show in the second that follows.
    f.Step();
    f.Raise(Events::CLICK_MENU);
    const float zoom = f.Zoom();
    f.Steps(60);
    EXPECT_EQ(f.Zoom(), zoom);
}

TEST_F(InputControllerTest, DisabledInputTakesNoTouchMouseOrZoomEvent) {
    f.input->DisableInput();
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerUp(1, ON_BOARD);
    f.Step();
    f.Raise(Events::CLICK_PLUS);
    f.Raise(Events::CLICK_HAND);
    // Time for a glide to show, in case the zoom event had been accepted.
    f.Steps(10);
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(PointerUps(), 0);
    EXPECT_EQ(f.Zoom(), f.openZoom);
    // Choosing a tool is ignored as well, so the Pen from before stays.
    EXPECT_EQ(f.input->CurrentTool(), Tool::Pen);
}

// The spring backs are linear over 0.3 seconds: half way after 0.15 seconds. The slide's first
// step runs in the frame the finger lifts.
TEST_F(InputControllerTest, SpringBacksAreHalfWayAfterHalfTheirDuration) {
    f.Raise(Events::CLICK_HAND);
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerMove(1, {-360, 1000});
    f.Step();
    const float start = f.CameraPos().x;
    const float goal = f.mainCamera->GetClampX();
    // Without a slide to run, the half-way check would pass on a view that never moved.
    ASSERT_GT(start, goal);
    f.backend.FingerUp(1, {-360, 1000});
    f.Step();
    f.Steps(8);  // 9 frames of 1/60 s
    // From 12 to 8.6, half way is 10.3.
    EXPECT_NEAR(f.CameraPos().x, start + (goal - start) * 0.5f, 1e-3);
    // The first slide must be over before the pinch, which would otherwise stop it.
    f.Steps(30);

    // Squeezed past the widest view: the zoom slides back to it the same way.
    f.backend.FingerDown(2, {40, 1000});
    f.backend.FingerDown(3, {1040, 1000});
    f.Step();
    // From 1000 pixels apart to 100 asks for ten times the zoom; the scroll limit cuts that, still
    // beyond the widest view at rest.
    f.backend.FingerMove(2, {490, 1000});
    f.backend.FingerMove(3, {590, 1000});
    f.Step();
    const float wide = f.Zoom();
    const float limit = f.mainCamera->MaxZoom();
    ASSERT_GT(wide, limit);
    f.backend.FingerUp(2, {490, 1000});
    f.backend.FingerUp(3, {590, 1000});
    f.Step();
    f.Steps(8);
    // Starts from the zoom the pinch really reached, not from the one it asked for.
    EXPECT_NEAR(f.Zoom(), wide + (limit - wide) * 0.5f, 1e-3);
}

// A button or finger held while input goes off and on again does nothing until it is pressed
// again.
TEST_F(InputControllerTest, InputHeldAcrossAPauseDoesNothingUntilPressedAgain) {
    f.backend.MouseMove(ON_BOARD);
    f.backend.MouseDown();
    f.backend.FingerDown(1, {300, 1200});
    f.Step();
    // The presses before the pause may have stitched; only what comes after it counts.
    f.input->stitches.clear();
    f.input->DisableInput();
    // A frame has to pass with input off, so that the controller goes through the pause with the
    // button and finger still down.
    f.Step();
    f.input->EnableInput();
    f.backend.MouseMove({700, 1100});
    f.Step();
    f.backend.MouseUp();
    f.backend.FingerUp(1, {300, 1200});
    // The releases come with input on again and still stitch nothing, as they belong to presses
    // from before the pause.
    f.Step();
    f.Step();
    EXPECT_TRUE(f.input->stitches.empty());

    f.backend.MouseDown();
    f.Step();
    EXPECT_EQ(f.input->stitches.size(), 1u) << "a new press stitches again";
}

}  // namespace

// The fill tool ----------------------------------------------------------------------------------

TEST(FillToolInput, fill_tool_ATapFillsOnceWhereItEndsAndDragsAndPinchesFillNothing) {
    InputFixture f;
    f.Play();
    f.Raise(Events::CLICK_FILL);
    ASSERT_EQ(f.input->CurrentTool(), Tool::Fill);

    // A mouse click fills at its release, not at its press, and stitches no pen stroke.
    f.backend.MouseMove(ON_BOARD);
    f.backend.MouseDown();
    f.Step();
    EXPECT_TRUE(f.input->fills.empty());
    f.backend.MouseUp();
    f.Step();
    ASSERT_EQ(f.input->fills.size(), 1u);
    ExpectNear(f.input->fills[0], f.WorldOf(ON_BOARD));
    EXPECT_TRUE(f.input->stitches.empty());
    EXPECT_EQ(f.events->Count(Events::POINTER_UP), 1) << "the stroke ends after the fill";

    // A mouse drag across the board is no tap.
    f.backend.MouseDown();
    f.Step();
    f.backend.MouseMove({ON_BOARD.x + 200, ON_BOARD.y});
    f.Step();
    f.backend.MouseUp();
    f.Step();
    EXPECT_EQ(f.input->fills.size(), 1u);

    // A finger's tap fills; a press that began over the palette does not.
    f.backend.FingerDown(1, ON_BOARD);
    f.Step();
    f.backend.FingerUp(1, {ON_BOARD.x + 5, ON_BOARD.y});
    f.Step();
    EXPECT_EQ(f.input->fills.size(), 2u);
    f.backend.FingerDown(1, ON_PALETTE);
    f.Step();
    f.backend.FingerUp(1, ON_PALETTE);
    f.Step();
    EXPECT_EQ(f.input->fills.size(), 2u);

    // Two fingers pan and zoom: lifting them fills nothing.
    f.backend.FingerDown(1, {400, 1000});
    f.Step();
    f.backend.FingerDown(2, {700, 1000});
    f.Step();
    f.backend.FingerUp(2, {700, 1000});
    f.Step();
    f.backend.FingerUp(1, {400, 1000});
    f.Step();
    EXPECT_EQ(f.input->fills.size(), 2u);
    EXPECT_TRUE(f.input->stitches.empty());
}
