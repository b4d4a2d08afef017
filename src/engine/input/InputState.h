// This frame's input, as the backend saw it: touches, the mouse, the wheel and the keys that went
// down. Plain data, owned by the scene (Scene::GetInput()); the backend fills it before each
// frame and nothing else writes it. Positions are physical pixels, origin bottom-left, y up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vec.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    Vec2 startPosition;  // where the finger went down (it may have moved in its first frame)
    TouchPhase phase = TouchPhase::Began;
};

// Physical key positions the game reacts to (named after a US layout).
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Escape,
    LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backquote, Minus, Equals,
    Backslash, KeypadPlus, KeypadMinus,
    Up, Down, Left, Right, Space, Enter, Tab, Backspace,
    PageUp, PageDown, Home, End,
    Count
};

// Modifier keys held with a key.
struct KeyMods {
    bool shift = false;
    bool ctrl = false;  // Control, or Command on a Mac keyboard

    bool operator==(const KeyMods&) const = default;
};

// One key that went down, with the modifiers held as it did.
struct KeyEvent {
    Key key = Key::Count;
    KeyMods mods;
    bool repeat = false;  // the platform repeated a held key
};

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

// The buttons of a game controller, named after their place on the common layout (A at the
// bottom of the four face buttons, X at the left), whatever the maker prints on them.
enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// A controller's sticks and triggers: sticks -1..1 with y up, triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The game controllers as one: every attached controller's buttons and sticks together (the
// stick or trigger pushed furthest wins), so any of them plays.
struct GamepadState {
    static constexpr size_t BUTTONS = static_cast<size_t>(GamepadButton::Count);
    // Stick and trigger values within this of rest count as rest.
    static constexpr float DEAD_ZONE = 0.25f;

    int connected = 0;  // controllers attached now
    std::array<bool, BUTTONS> held{};
    std::array<bool, BUTTONS> pressed{};  // went down this frame
    Vec2 leftStick;                       // -1..1 on each axis, y up
    Vec2 rightStick;
    float leftTrigger = 0;  // 0..1
    float rightTrigger = 0;
    // A button went down, or a stick or trigger left its rest, this frame.
    bool used = false;

    bool IsHeld(GamepadButton b) const { return held[static_cast<size_t>(b)]; }
    bool IsPressed(GamepadButton b) const { return pressed[static_cast<size_t>(b)]; }
    // A button is held, or a stick or trigger is away from rest.
    bool IsActive() const;
};

struct InputState {
    // Every touch of this frame in start order; an ended or cancelled touch is still listed in
    // the frame it ended and gone in the next.
    std::vector<Touch> touches;

    bool mousePresent = true;  // false on a touch-only device
    // The pointer used last was a finger: set when a finger touches down, cleared when the
    // mouse moves, presses or turns its wheel (false until a finger is used).
    bool touchLast = false;
    Vec2 mousePosition;
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseHeld{};
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mousePressed{};   // went down this frame
    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseReleased{};  // went up this frame
    // Where each button went down, for the frame of its press (the mouse may have moved on).
    std::array<Vec2, static_cast<size_t>(MouseButton::Count)> mousePressPosition{};
    float wheel = 0;  // notches this frame, positive away from the user

    // Keys that went down this frame (repeats are not reported).
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown{};
    // Keys the platform repeated this frame because they are held down (never in keyDown).
    std::array<bool, static_cast<size_t>(Key::Count)> keyRepeat{};
    // The modifier keys held as this frame ends (as the last key event reported them).
    KeyMods mods;
    // Every key that went down this frame, repeats included, in the order it came, each with
    // its own modifiers: two presses of one key in a frame are two events, and Control pressed
    // and let go around Z within a frame still makes Control+Z.
    std::vector<KeyEvent> keyEvents;
    // Files dropped on the window this frame, as paths, in the order they came.
    std::vector<std::string> droppedFiles;
    // Text the player typed this frame (UTF-8, as the keyboard layout and input method made
    // it), for text fields; the keys that typed it are also in keyDown.
    std::string typedText;
    // The game controllers (beside the keys: a controller's buttons are not keys).
    GamepadState gamepad;

    bool IsKeyDown(Key key) const { return keyDown[static_cast<size_t>(key)]; }
    // Takes a key out of this frame's input (a dialog or the focus answered it): no later reader
    // sees it go down, repeat or in the queue of events.
    void TakeKey(Key key) {
        keyDown[static_cast<size_t>(key)] = false;
        keyRepeat[static_cast<size_t>(key)] = false;
        std::erase_if(keyEvents, [key](const KeyEvent& e) { return e.key == key; });
    }
    // Went down or was repeated this frame.
    bool IsKeyDownOrRepeat(Key key) const {
        return keyDown[static_cast<size_t>(key)] || keyRepeat[static_cast<size_t>(key)];
    }
    bool IsHeld(MouseButton b) const { return mouseHeld[static_cast<size_t>(b)]; }
    bool IsPressed(MouseButton b) const { return mousePressed[static_cast<size_t>(b)]; }
    bool IsReleased(MouseButton b) const { return mouseReleased[static_cast<size_t>(b)]; }
};

inline bool GamepadState::IsActive() const {
    for (bool h : held) {
        if (h) {
            return true;
        }
    }
    auto away = [](float v) { return v > DEAD_ZONE || v < -DEAD_ZONE; };
    return away(leftStick.x) || away(leftStick.y) || away(rightStick.x) || away(rightStick.y) ||
           away(leftTrigger) || away(rightTrigger);
}
