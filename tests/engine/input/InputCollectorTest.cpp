/*
 * Feeds raw finger, mouse, key and gamepad events into an InputCollector and checks the InputState
 * that Publish makes of them. What arrives between two publishes counts as one frame: moves and
 * wheel turns add up, and a press let go at once still shows as a press. Facts of one frame, such
 * as pressed, released, wheel and key events, are gone at the next publish, while held buttons and
 * fingers stay until an event ends them.
 */
#include <gtest/gtest.h>

#include "engine/input/InputCollector.h"

namespace {

struct Frames {
    InputCollector in;
    InputState state;
    // Closes a frame and returns the same state object each time, so a reference kept from an
    // earlier call shows the newest frame. Check one frame's values before asking for the next.
    const InputState& Next() {
        in.Publish(state);
        return state;
    }
};

std::vector<TouchPhase> Phases(const InputState& s) {
    std::vector<TouchPhase> out;
    for (const Touch& t : s.touches) {
        out.push_back(t.phase);
    }
    return out;
}

using P = TouchPhase;

}  // namespace

TEST(InputCollector, TouchesGoThroughTheirPhasesAndAnEndedOneIsListedOnce) {
    Frames f;
    f.in.FingerDown(7, {10, 10});
    EXPECT_EQ(Phases(f.Next()), (std::vector<P>{P::Began}));
    EXPECT_EQ(f.state.touches[0].fingerId, 7);
    EXPECT_EQ(Phases(f.Next()), (std::vector<P>{P::Stationary}));
    f.in.FingerMove(7, {13, 6});
    f.in.FingerMove(7, {15, 4});
    // Two moves in one frame give one Moved touch, whose delta runs from the last published
    // position: (15, 4) - (10, 10) = (5, -6).
    const InputState& moved = f.Next();
    EXPECT_EQ(Phases(moved), (std::vector<P>{P::Moved}));
    EXPECT_EQ(moved.touches[0].deltaPosition, (Vec2{5, -6})) << "since the last frame";
    f.in.FingerUp(7, {16, 4});
    const InputState& ended = f.Next();
    EXPECT_EQ(Phases(ended), (std::vector<P>{P::Ended}));
    EXPECT_EQ(ended.touches[0].position, (Vec2{16, 4}));
    EXPECT_TRUE(f.Next().touches.empty());
}

TEST(InputCollector, FingersKeepTheirStartOrderAndIdsCanComeBack) {
    Frames f;
    f.in.FingerDown(2, {0, 0});
    f.Next();
    f.in.FingerDown(1, {5, 5});
    f.in.FingerCancel(2);
    const InputState& s = f.Next();
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 2);
    EXPECT_EQ(s.touches[0].phase, P::Cancelled);
    EXPECT_EQ(s.touches[1].phase, P::Began);
    f.in.FingerDown(2, {9, 9});  // the same id as a new finger
    // The cancelled entry is gone by now, so id 2 names a new touch, listed after finger 1, which
    // started earlier.
    const InputState& again = f.Next();
    ASSERT_EQ(again.touches.size(), 2u);
    EXPECT_EQ(again.touches[0].fingerId, 1);
    EXPECT_EQ(again.touches[1].phase, P::Began);
}

TEST(InputCollector, ATapWithinOneFrameIsStillSeenToBeginAndEnd) {
    Frames f;
    f.in.FingerDown(1, {3, 3});
    f.in.FingerUp(1, {3, 3});
    f.in.MouseMove({8, 8});
    f.in.MouseDown(MouseButton::Left);
    f.in.MouseUp(MouseButton::Left);
    // Both events arrive before the first publish, so the up is held back one frame: Began and
    // pressed now, Ended and released next. Without that, code that looks once a frame would miss
    // the start of a quick tap.
    const InputState& first = f.Next();
    EXPECT_EQ(Phases(first), (std::vector<P>{P::Began}));
    EXPECT_TRUE(first.IsPressed(MouseButton::Left));
    EXPECT_TRUE(first.IsHeld(MouseButton::Left));
    EXPECT_FALSE(first.IsReleased(MouseButton::Left));
    const InputState& second = f.Next();
    EXPECT_EQ(Phases(second), (std::vector<P>{P::Ended}));
    EXPECT_TRUE(second.IsReleased(MouseButton::Left));
    EXPECT_FALSE(second.IsHeld(MouseButton::Left));
    const InputState& third = f.Next();
    EXPECT_TRUE(third.touches.empty());
    EXPECT_FALSE(third.IsReleased(MouseButton::Left));
}

TEST(InputCollector, MouseButtonsWheelAndKeysLastOneFrame) {
    Frames f;
    f.in.MouseDown(MouseButton::Right);
    f.in.MouseDown(MouseButton::Right);  // no second press while held
    f.in.Wheel(1);
    f.in.Wheel(0.5f);
    f.in.KeyDown(Key::Escape);
    f.in.KeyDown(Key::A, true);  // a repeat
    // Wheel turns add up, 1 + 0.5 = 1.5. IsKeyDown leaves out the repeated A, though the list of
    // key events does carry repeats, with their flag set.
    const InputState& s = f.Next();
    EXPECT_TRUE(s.IsPressed(MouseButton::Right));
    EXPECT_FLOAT_EQ(s.wheel, 1.5f);
    EXPECT_TRUE(s.IsKeyDown(Key::Escape));
    EXPECT_FALSE(s.IsKeyDown(Key::A));
    const InputState& n = f.Next();
    EXPECT_FALSE(n.IsPressed(MouseButton::Right));
    EXPECT_TRUE(n.IsHeld(MouseButton::Right));
    EXPECT_EQ(n.wheel, 0);
    EXPECT_FALSE(n.IsKeyDown(Key::Escape));
    f.in.MouseUp(MouseButton::Right);
    EXPECT_TRUE(f.Next().IsReleased(MouseButton::Right));
}

TEST(InputCollector, LosingTheFocusCancelsFingersAndLetsButtonsGo) {
    Frames f;
    f.in.FingerDown(1, {0, 0});
    f.in.MouseDown(MouseButton::Left);
    f.Next();
    f.in.ReleaseAll();
    const InputState& s = f.Next();
    EXPECT_EQ(Phases(s), (std::vector<P>{P::Cancelled}));
    EXPECT_TRUE(s.IsReleased(MouseButton::Left));
    EXPECT_EQ(f.in.FingerCount(), 0u);
}

TEST(InputCollector, key_queue_ListsEveryPressInOrderWithItsOwnModifiers) {
    Frames f;
    const KeyMods ctrl{.shift = false, .ctrl = true};
    f.in.SetMods(ctrl);
    f.in.KeyDownWithMods(Key::Z, false, ctrl);
    // The modifiers change between two presses of the same frame, so a shortcut read from the
    // frame's final state would miss Ctrl+Z; the event's own mods still have it.
    f.in.SetMods({});
    f.in.KeyDownWithMods(Key::Right, false, {});
    f.in.KeyDownWithMods(Key::Right, true, {});
    const InputState& s = f.Next();
    ASSERT_EQ(s.keyEvents.size(), 3u);
    EXPECT_EQ(s.keyEvents[0].key, Key::Z);
    EXPECT_TRUE(s.keyEvents[0].mods.ctrl) << "the press keeps the modifiers it came with";
    EXPECT_FALSE(s.mods.ctrl) << "while the frame's state has Control up again";
    EXPECT_EQ(s.keyEvents[1].key, Key::Right);
    EXPECT_FALSE(s.keyEvents[1].repeat);
    EXPECT_TRUE(s.keyEvents[2].repeat);
    EXPECT_TRUE(f.Next().keyEvents.empty()) << "each press is listed in one frame only";
}

TEST(InputCollector, gamepad_ControllersMergeAndAPressWithinOneFrameIsStillHeldForIt) {
    Frames f;
    f.in.GamepadAttached(1);
    f.in.GamepadAttached(2);
    EXPECT_EQ(f.Next().gamepad.connected, 2);
    EXPECT_FALSE(f.state.gamepad.used) << "attaching is no use";
    // Down and up between two frames: pressed and held in the first, gone in the next.
    f.in.GamepadButtonDown(1, GamepadButton::A);
    f.in.GamepadButtonUp(1, GamepadButton::A);
    EXPECT_TRUE(f.Next().gamepad.IsPressed(GamepadButton::A));
    EXPECT_TRUE(f.state.gamepad.IsHeld(GamepadButton::A));
    EXPECT_TRUE(f.state.gamepad.used);
    EXPECT_FALSE(f.Next().gamepad.IsHeld(GamepadButton::A));
    // The two controllers as one: a button held on either, the stick pushed furthest.
    f.in.GamepadButtonDown(2, GamepadButton::X);
    f.in.GamepadAxisMoved(1, GamepadAxis::LeftX, 0.3f);
    f.in.GamepadAxisMoved(2, GamepadAxis::LeftX, -0.8f);
    f.in.GamepadAxisMoved(1, GamepadAxis::LeftTrigger, 2);  // out of range: clamped
    // The stick value furthest from zero wins and keeps its sign: 0.3 against -0.8 gives -0.8. The
    // trigger's 2 comes out as 1.
    const GamepadState& g = f.Next().gamepad;
    EXPECT_TRUE(g.IsHeld(GamepadButton::X));
    EXPECT_FLOAT_EQ(g.leftStick.x, -0.8f);
    EXPECT_FLOAT_EQ(g.leftTrigger, 1);
    EXPECT_TRUE(g.IsActive());
    EXPECT_TRUE(f.Next().gamepad.IsHeld(GamepadButton::X)) << "held until it goes up";
    EXPECT_FALSE(f.state.gamepad.IsPressed(GamepadButton::X));
    // Unplugging the one holding X lets it go.
    f.in.GamepadDetached(2);
    EXPECT_FALSE(f.Next().gamepad.IsHeld(GamepadButton::X));
    EXPECT_EQ(f.state.gamepad.connected, 1);
    // Controller 1's 0.3 comes back without a new axis event, so each controller's values must
    // outlast the merge that hid them.
    EXPECT_FLOAT_EQ(f.state.gamepad.leftStick.x, 0.3f);
    // A stick trembling at rest wakes no frame; one pushed does.
    f.in.GamepadAxisMoved(1, GamepadAxis::RightY, 0.05f);
    // Nothing but the small axis move has come in since the last Next, so the answer is about that
    // move alone.
    EXPECT_FALSE(f.in.HasNews());
    f.in.GamepadAxisMoved(1, GamepadAxis::RightY, 0.9f);
    EXPECT_TRUE(f.in.HasNews());
}
