/*
 * Translates between SDL scancodes and the game's Key values in both directions. Letters, digits
 * and keypad digits are converted by arithmetic on matching runs, the rest through one table that
 * both directions search from the top. Several scancodes may share a Key, so a mapped Key survives
 * the trip to a scancode and back, while a scancode may come back as a different one.
 */
#include "engine/sdl/SdlKeyMap.h"

#include <SDL.h>

namespace {

// Where two rows name the same Key, ToScancode returns the earlier one, so their order matters:
// RETURN stands before KP_ENTER, and Key::Enter becomes the main Enter key.
struct Pair {
    SDL_Scancode scancode;
    Key key;
};

// Keys outside the letter and number runs.
constexpr Pair NAMED[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Quote},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_GRAVE, Key::Backquote},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    // The key left of Enter on ISO keyboards sits where Backslash sits on ANSI ones.
    {SDL_SCANCODE_NONUSHASH, Key::Backslash},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
};

}  // namespace

std::optional<Key> SdlKeyMap::FromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // Needs A to Z to be consecutive and in the same order in both enums: D lies three past A
        // in SDL, so it yields Key::A + 3.
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9 then 0, like the keyboard.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    }
    // Handled apart from the run: SDL's 0 lies nine past its 1, which would give Digit1 + 9.
    if (scancode == SDL_SCANCODE_0) {
        return Key::Digit0;
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
    }
    if (scancode == SDL_SCANCODE_KP_0) {
        return Key::Keypad0;
    }
    for (const Pair& p : NAMED) {
        if (p.scancode == scancode) {
            return p.key;
        }
    }
    return std::nullopt;
}

int SdlKeyMap::ToScancode(Key key) {
    auto k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        return SDL_SCANCODE_A + (k - static_cast<int>(Key::A));
    }
    if (key == Key::Digit0) {
        return SDL_SCANCODE_0;
    }
    if (key >= Key::Digit1 && key <= Key::Digit9) {
        return SDL_SCANCODE_1 + (k - static_cast<int>(Key::Digit1));
    }
    if (key == Key::Keypad0) {
        return SDL_SCANCODE_KP_0;
    }
    if (key >= Key::Keypad1 && key <= Key::Keypad9) {
        return SDL_SCANCODE_KP_1 + (k - static_cast<int>(Key::Keypad1));
    }
    for (const Pair& p : NAMED) {
        if (p.key == key) {
            return p.scancode;
        }
    }
    // Reached for a Key that is in no run and no table row.
    return SDL_SCANCODE_UNKNOWN;
}
