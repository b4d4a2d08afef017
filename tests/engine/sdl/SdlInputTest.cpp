#include <gtest/gtest.h>

#include <cstring>

#include "SdlFixture.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlKeyMap.h"

namespace {

class SdlEvents : public ::testing::Test {
protected:
    // A HiDPI window: 270 x 480 points, 540 x 960 pixels.
    SdlEvents() { window.points = {270, 480}, window.pixels = {540, 960}; }
    // Ends a frame. It refills and returns the fixture's one state object, so a reference kept
    // from an earlier call shows the new frame as well.
    const InputState& Publish() {
        collector.Publish(state);
        return state;
    }
    // Takes x and y as SDL gives them for fingers: fractions of the window, with y growing
    // downwards. The default device is just one that differs from SDL_MOUSE_TOUCHID.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.Handle(e, window);
    }
    // Takes x and y in window points counted from the top left, unlike Finger's fractions.
    void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        input.Handle(e, window);
    }
    SdlWindowGeometry window;
    InputCollector collector;
    // Members are initialised in the order they are declared, so collector has to stay above this
    // one.
    SdlInput input{collector};
    InputState state;
};

}  // namespace

TEST_F(SdlEvents, FingersBecomeTouchesInPhysicalPixelsWithYUp) {
    Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 12, 0.5f, 1.0f);
    const InputState& s = Publish();
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 11);
    // A quarter of 540 is 135 across. A quarter of 960 is 240 from the top, which is 960 - 240 =
    // 720 from the bottom.
    EXPECT_EQ(s.touches[0].position, (Vec2{135, 720}));
    EXPECT_EQ(s.touches[1].position, (Vec2{270, 0}));
    Finger(SDL_FINGERMOTION, 11, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, 12, 0.5f, 1.0f);
    const InputState& n = Publish();
    EXPECT_EQ(n.touches[0].phase, TouchPhase::Moved);
    // Moving from 0.25 to 0.5 of 540 pixels is 135 to the right, with no change in height.
    EXPECT_EQ(n.touches[0].deltaPosition, (Vec2{135, 0}));
    // A lifted finger is still listed in the frame in which it ends.
    EXPECT_EQ(n.touches[1].phase, TouchPhase::Ended);
    EXPECT_FALSE(n.IsPressed(MouseButton::Left)) << "no mouse made from a finger";
}

TEST_F(SdlEvents, TheMouseIsScaledToPixelsAndTouchesNeverPassForIt) {
    // SDL can make mouse events from touches and touches from the mouse, marked by a special id.
    // Both kinds must be dropped, or one gesture would count twice.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5, SDL_TOUCH_MOUSEID);  // from a finger
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);                // from the mouse
    const InputState& s = Publish();
    EXPECT_TRUE(s.IsPressed(MouseButton::Left));
    EXPECT_FALSE(s.IsPressed(MouseButton::Right));
    EXPECT_TRUE(s.touches.empty());
    // One point is two pixels here, so x is 10 * 2 = 20. The top row of points covers pixel rows
    // 958 and 959 from the bottom, and the lower one is reported.
    EXPECT_EQ(s.mousePosition, (Vec2{20, 958})) << "the top row of points is near the top";
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 0);
    EXPECT_TRUE(Publish().IsReleased(MouseButton::Left));
}

TEST_F(SdlEvents, WheelNotchesArePositiveAwayFromTheUser) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    input.Handle(e, window);
    e.wheel.preciseY = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way
    input.Handle(e, window);
    // Notches add up within a frame, and the flipped event is negated first: 1.5 - 1 = 0.5.
    EXPECT_FLOAT_EQ(Publish().wheel, 0.5f);
}

TEST_F(SdlEvents, KeysArePhysicalAndRepeatsAreDropped) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_Q;
    e.key.keysym.sym = SDLK_a;  // an AZERTY layout: the letter printed there does not matter
    input.Handle(e, window);
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    // No first press came before this, so Escape can only show up if a repeat is taken for a
    // press.
    e.key.repeat = 1;
    input.Handle(e, window);
    const InputState& s = Publish();
    EXPECT_TRUE(s.IsKeyDown(Key::Q));
    EXPECT_FALSE(s.IsKeyDown(Key::A));
    EXPECT_FALSE(s.IsKeyDown(Key::Escape));
}

TEST_F(SdlEvents, LosingTheFocusCancelsTheFingers) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // Publishes the finger's start first, so that the cancel falls in a frame of its own.
    Publish();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.Handle(e, window);
    // Using at() makes a touch that vanished without a cancel throw instead of reading past the
    // end.
    EXPECT_EQ(Publish().touches.at(0).phase, TouchPhase::Cancelled);
}

TEST(SdlKeys, EveryGameKeyHasAScancodeAndBack) {
    // Walks the enum by number, so the keys must run from 0 to Count without gaps. A key added
    // without a scancode fails here.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        int scancode = SdlKeyMap::ToScancode(key);
        EXPECT_NE(scancode, SDL_SCANCODE_UNKNOWN) << k;
        EXPECT_EQ(SdlKeyMap::FromScancode(scancode), key) << k;
    }
    EXPECT_EQ(SdlKeyMap::FromScancode(SDL_SCANCODE_AC_BACK), Key::Escape) << "the back button";
    // In SDL's numbering 0 comes after 9, so the digits cannot be mapped by one offset counted
    // from 0.
    EXPECT_EQ(SdlKeyMap::FromScancode(SDL_SCANCODE_0), Key::Digit0);
    EXPECT_EQ(SdlKeyMap::FromScancode(SDL_SCANCODE_1), Key::Digit1);
    // A key the game does not use gives an empty result instead of some default key.
    EXPECT_FALSE(SdlKeyMap::FromScancode(SDL_SCANCODE_F1));
}

TEST(SdlInjection, ScriptedEventsComeBackAsTheSameInput) {
    UseHeadlessSdlDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    SdlWindowGeometry window{{270, 480}, {540, 960}};
    SdlEventInjector injector(window);
    InputCollector collector;
    SdlInput input(collector);
    // The injector takes pixels counted from the bottom, like InputState. Mouse events hold whole
    // points of two pixels each, so these even numbers can come back exactly.
    injector.MouseMove({100, 300});
    injector.MouseDown(MouseButton::Left);
    injector.FingerDown(4, {200, 800});
    injector.Wheel(-1);
    injector.KeyDown(Key::Digit2);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input.Handle(e, window);
    }
    InputState s;
    collector.Publish(s);
    EXPECT_TRUE(s.IsPressed(MouseButton::Left));
    EXPECT_EQ(s.mousePosition, (Vec2{100, 300}));
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 4);
    // Fingers travel as fractions, and 200 / 540 has no exact float value, hence the tolerance.
    EXPECT_NEAR(s.touches[0].position.x, 200, 1e-3f);
    EXPECT_NEAR(s.touches[0].position.y, 800, 1e-3f);
    EXPECT_EQ(s.wheel, -1);
    EXPECT_TRUE(s.IsKeyDown(Key::Digit2));
    SDL_Quit();
}

TEST_F(SdlEvents, import_AFileDroppedOnTheWindowIsListedForOneFrame) {
    for (const char* path : {"/home/me/flower.jpg", "/home/me/cat.png"}) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        const size_t size = std::strlen(path) + 1;
        e.drop.file = static_cast<char*>(SDL_malloc(size));  // SDL hands over a copy to free
        std::memcpy(e.drop.file, path, size);
        input.Handle(e, window);
    }
    // Asked before Publish, while the dropped files are still waiting to be handed out.
    EXPECT_TRUE(collector.HasNews());
    const InputState& s = Publish();
    ASSERT_EQ(s.droppedFiles.size(), 2u);
    EXPECT_EQ(s.droppedFiles[0], "/home/me/flower.jpg");
    EXPECT_EQ(s.droppedFiles[1], "/home/me/cat.png");
    // This second Publish refills the object s refers to, so the names had to be checked before
    // it.
    EXPECT_TRUE(Publish().droppedFiles.empty());
}

TEST(SdlInjection, import_TypedTextAndDroppedFilesComeBackWholeAcrossEvents) {
    UseHeadlessSdlDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    SdlWindowGeometry window{{270, 480}, {540, 960}};
    SdlEventInjector injector(window);
    InputCollector collector;
    SdlInput input(collector);
    // Longer than one text event holds, with two-byte characters across the cut.
    const std::string path = "/home/me/\xC3\xA9t\xC3\xA9/\xD8\xB5\xD9\x88\xD8\xB1\xD8\xA9-flower-photo.jpg";
    // The path is 40 bytes long and an SDL text event has room for 32 with the terminator, so it
    // needs more than one event. The pieces must be joined in order within a single frame.
    injector.TextTyped(path);
    injector.KeyDown(Key::Backspace);
    injector.FileDropped("/tmp/cat.png");
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input.Handle(e, window);
    }
    InputState s;
    collector.Publish(s);
    EXPECT_EQ(s.typedText, path);
    EXPECT_TRUE(s.IsKeyDown(Key::Backspace));
    ASSERT_EQ(s.droppedFiles.size(), 1u);
    EXPECT_EQ(s.droppedFiles[0], "/tmp/cat.png");
    collector.Publish(s);
    EXPECT_TRUE(s.typedText.empty()) << "typed text lasts one frame";
    SDL_Quit();
}

TEST(SdlInjection, gamepad_AVirtualControllerComesThroughSdlsControllerMappingAndGoes) {
    UseHeadlessSdlDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_Quit();
        GTEST_SKIP() << "no game controller support here: " << SDL_GetError();
    }
    SdlWindowGeometry window{{270, 480}, {540, 960}};
    InputCollector collector;
    InputState s;
    {
        SdlEventInjector injector(window);
        SdlInput input(collector);
        auto pump = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                input.Handle(e, window);
            }
            collector.Publish(s);
        };
        injector.GamepadAttached(0);
        pump();
        EXPECT_EQ(input.GamepadCount(), 1u);
        EXPECT_EQ(s.gamepad.connected, 1);
        injector.GamepadButtonDown(0, GamepadButton::A);
        injector.GamepadButtonDown(0, GamepadButton::DpadLeft);
        injector.GamepadAxisMoved(0, GamepadAxis::LeftY, 1);  // pushed up
        injector.GamepadAxisMoved(0, GamepadAxis::RightTrigger, 1);
        pump();
        EXPECT_TRUE(s.gamepad.IsPressed(GamepadButton::A));
        EXPECT_TRUE(s.gamepad.IsHeld(GamepadButton::DpadLeft));
        EXPECT_FALSE(s.gamepad.IsHeld(GamepadButton::B));
        EXPECT_NEAR(s.gamepad.leftStick.y, 1, 0.01f) << "y up, as the game's";
        EXPECT_NEAR(s.gamepad.rightTrigger, 1, 0.01f);
        EXPECT_NEAR(s.gamepad.leftTrigger, 0, 0.01f) << "a trigger at rest reads 0";
        EXPECT_TRUE(s.gamepad.used);
        injector.GamepadButtonUp(0, GamepadButton::A);
        pump();
        EXPECT_FALSE(s.gamepad.IsHeld(GamepadButton::A));
        EXPECT_FALSE(s.gamepad.IsPressed(GamepadButton::A));
        // Unplugged: its held buttons go with it.
        injector.GamepadDetached(0);
        pump();
        EXPECT_EQ(input.GamepadCount(), 0u);
        EXPECT_EQ(s.gamepad.connected, 0);
        EXPECT_FALSE(s.gamepad.IsHeld(GamepadButton::DpadLeft));
    }
    SDL_Quit();
}
