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

struct InputState {
    // Every touch of this frame in start order; an ended or cancelled touch is still listed in
    // the frame it ended and gone in the next.
    std::vector<Touch> touches;

    bool mousePresent = true;  // false on a touch-only device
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

    bool IsKeyDown(Key key) const { return keyDown[static_cast<size_t>(key)]; }
    // Went down or was repeated this frame.
    bool IsKeyDownOrRepeat(Key key) const {
        return keyDown[static_cast<size_t>(key)] || keyRepeat[static_cast<size_t>(key)];
    }
    bool IsHeld(MouseButton b) const { return mouseHeld[static_cast<size_t>(b)]; }
    bool IsPressed(MouseButton b) const { return mousePressed[static_cast<size_t>(b)]; }
    bool IsReleased(MouseButton b) const { return mouseReleased[static_cast<size_t>(b)]; }
};
