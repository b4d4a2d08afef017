// The player's typed path to a picture file, as the import dialog's field holds it: the last
// character taken back, and the path cleaned of what a file manager's copy adds (quotes, a
// "file://" in front, spaces around it) with "~" as home.
#pragma once

#include <cstddef>
#include <string>

struct InputState;

class TypedPath final {
public:
    // The frame's typed characters added to `text` (no control characters, at most `maxBytes`)
    // and backspace taken; true when `text` changed.
    static bool Type(const InputState& input, std::string& text, size_t maxBytes);
    // `text` without its last character (UTF-8).
    static void EraseLastCharacter(std::string& text);
    // The path as typed, without the quotes a file manager's copy adds and with "~" as home;
    // spaces around it go, unless a file's name really has them.
    static std::string Clean(std::string path);
};
