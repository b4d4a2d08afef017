/*
 * Each line is cut at '#', split into words and handed to the code for its command, which checks
 * the arguments before it adds actions to the timeline. `_cursor` is the frame the next command
 * writes to: commands that don't advance it share their frame with what follows, while gestures
 * lay actions over the frames ahead and then advance past the last one. The conversions record the
 * error and return false, so checks chain with && and ||. A gesture adds its actions before
 * Advance can refuse the length, so the timeline is usable only if every line succeeded.
 */
#include "engine/script/ScriptParser.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"

namespace {

using Action = ScriptPlayer::Action;
using Coord = ScriptPlayer::Coord;
using Kind = ScriptPlayer::Action::Kind;

// std::tolower is undefined for negative values, which a plain char can hold, hence the unsigned
// char parameter. Command, button and modifier names are matched on the result, so 'Wait' and
// 'wait' are the same command.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Any run of whitespace separates words, so no word is ever empty and the '\r' of a CRLF line end
// disappears here. A blank line gives an empty vector.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty()) {
                words.push_back(std::move(current));
                // A moved-from string has an unspecified value, so it must be cleared before the
                // next word is collected.
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    // The last word has no whitespace after it when the line ends there, so the loop has not
    // stored it yet.
    if (!current.empty()) {
        words.push_back(std::move(current));
    }
    return words;
}

// Leaves `out` untouched when it returns false. The limit of 1e9 also keeps the later casts to
// whole numbers within range.
bool ParseFloat(const std::string& word, float& out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole word must have been
    // consumed: '12px' stops at 'p' and is refused. strtod also reads 'nan' and 'inf', which
    // isfinite turns away.
    if (end != word.c_str() + word.size() || !std::isfinite(value) || std::abs(value) > 1e9) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// A number ParseFloat refuses only for its size: worth saying so rather than "not a number".
bool IsTooLarge(const std::string& word) {
    char* end = nullptr;
    const double value = word.empty() ? 0 : std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() &&
           (std::isinf(value) || std::abs(value) > 1e9);
}

}  // namespace

// Like NumberAt, SecondsAt and FingerAt, this indexes `_words` without a bounds check, so the word
// count must be checked before the call. A percentage keeps its number and a flag, because the
// screen size is known only at playback: '50%' becomes value 50 with percent set.
bool ScriptParser::CoordAt(size_t index, Coord& out) {
    std::string word = _words[index];
    out.percent = !word.empty() && word.back() == '%';
    if (out.percent) {
        word.pop_back();
    }
    // A lone '%' is an empty word by now, which ParseFloat refuses. The message quotes the word as
    // it was written, with its percent sign.
    if (!ParseFloat(word, out.value)) {
        return Fail("'" + _words[index] +
                    "' is not a coordinate (pixels, or a percentage such as 50%)");
    }
    return true;
}

// The size check comes first because ParseFloat refuses both cases alike and could not tell which
// message fits.
bool ScriptParser::NumberAt(size_t index, float& out) {
    if (IsTooLarge(_words[index])) {
        return Fail("'" + _words[index] + "' is too large (at most 1000000000)");
    }
    if (!ParseFloat(_words[index], out)) {
        return Fail("'" + _words[index] + "' is not a number");
    }
    return true;
}

// Turns a time into whole frames, rounded to the nearest. `frames` is set only on success.
bool ScriptParser::SecondsAt(size_t index, size_t& frames) {
    float seconds = 0;
    if (!NumberAt(index, seconds)) {
        return false;
    }
    if (seconds < 0) {
        return Fail("a time cannot be negative ('" + _words[index] + "')");
    }
    double count = std::round(static_cast<double>(seconds) * ScriptPlayer::FRAMES_PER_SECOND);
    // Compared as a double before the cast, so an oversized time is refused rather than converted.
    // This limits one time only; Advance checks the running total.
    if (count > static_cast<double>(ScriptPlayer::MAX_FRAMES)) {
        return Fail("'" + _words[index] + "' seconds is longer than a script may run");
    }
    frames = static_cast<size_t>(count);
    // A positive time too short to round to a frame still takes one, while an exact 0 stays 0, so
    // 'wait 0' does not move the cursor.
    if (frames == 0 && seconds > 0) {
        frames = 1;
    }
    return true;
}

// Uses ParseFloat directly so that every bad id, whether text, fraction, negative or too large,
// gets the same message.
bool ScriptParser::FingerAt(size_t index, int64_t& out) {
    float value = 0;
    if (!ParseFloat(_words[index], value) || value != std::floor(value) || value < 0) {
        return Fail("'" + _words[index] + "' is not a finger id (a whole number from 0)");
    }
    out = static_cast<int64_t>(value);
    return true;
}

bool ScriptParser::ButtonAt(size_t index, MouseButton& out) {
    // The button is the optional last argument of its commands, so an index past the words means
    // it was left out and the left button is used.
    if (index >= _words.size()) {
        out = MouseButton::Left;
        return true;
    }
    std::string name = Lower(_words[index]);
    if (name == "left") {
        out = MouseButton::Left;
    } else if (name == "right") {
        out = MouseButton::Right;
    } else if (name == "middle") {
        out = MouseButton::Middle;
    } else {
        return Fail("'" + _words[index] + "' is not a mouse button (left, right, middle)");
    }
    return true;
}

// Reads one line at the current cursor; false means Error() holds the reason. `_line` is set first
// because Fail puts it in the message.
bool ScriptParser::Line(int number, std::string_view raw) {
    _line = number;
    // The cut is made before anything else looks at the line, so a '#' cannot be part of typed
    // text, a path or a log message. Without one, find gives npos and substr keeps the whole line.
    std::string_view text = raw.substr(0, raw.find('#'));
    _words = Words(text);
    if (_words.empty()) {
        return true;
    }
    // Checked after the empty-line test, so blank lines and comments may still follow 'quit'.
    if (_quit) {
        return Fail("nothing can follow 'quit'");
    }
    std::string command = Lower(_words[0]);
    if (command == "wait") {
        size_t frames = 0;
        return Count(1, 1, "SECONDS") && SecondsAt(1, frames) && Advance(frames);
    }
    if (command == "frames") {
        float n = 0;
        if (!Count(1, 1, "a number of frames") || !NumberAt(1, n)) {
            return false;
        }
        if (n < 0 || n != std::floor(n)) {
            return Fail("'" + _words[1] + "' is not a number of frames");
        }
        // This bounds the number before it is cast; Advance then checks it again together with the
        // frames already used.
        if (n > static_cast<float>(ScriptPlayer::MAX_FRAMES)) {
            return Fail("the script runs longer than an hour");
        }
        return Advance(static_cast<size_t>(n));
    }
    if (command == "mouse" || command == "press" || command == "release") {
        return Mouse();
    }
    if (command == "tap") {
        return Tap();
    }
    if (command == "drag") {
        return Drag();
    }
    if (command == "touch") {
        return Touch();
    }
    if (command == "touch-tap" || command == "swipe") {
        return Swipe();
    }
    if (command == "pinch") {
        return Pinch();
    }
    if (command == "wheel") {
        float notches = 0;
        if (_words.size() != 2 && _words.size() != 4) {
            return Fail("'wheel' takes NOTCHES [X Y]");
        }
        if (!NumberAt(1, notches)) {
            return false;
        }
        if (_words.size() == 4) {
            Coord x, y;
            if (!CoordAt(2, x) || !CoordAt(3, y)) {
                return false;
            }
            // The move goes into the same frame ahead of the wheel action, so the pointer is
            // already at X Y when the wheel turns.
            Add(_cursor, At(Kind::MouseMove, x, y));
        }
        Action a;
        a.kind = Kind::Wheel;
        a.amount = notches;
        Add(_cursor, a);
        return Advance(1);
    }
    if (command == "key") {
        if (!Count(1, 1, "a key name")) {
            return false;
        }
        // Modifiers come first, joined by '+': ctrl+shift+z.
        std::string name = _words[1];
        KeyMods mods;
        // Takes one modifier off the front per round: 'ctrl+shift+z' gives ctrl and leaves
        // 'shift+z', then gives shift and leaves 'z'. A '+' at the very end is not a separator and
        // stays in the name, while one at the start leaves an empty modifier, which is refused.
        for (size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size();
             plus = name.find('+')) {
            const std::string mod = Lower(name.substr(0, plus));
            if (mod == "shift") {
                mods.shift = true;
            } else if (mod == "ctrl") {
                mods.ctrl = true;
            } else {
                return Fail("'" + name.substr(0, plus) + "' is not a modifier (shift, ctrl)");
            }
            name = name.substr(plus + 1);
        }
        std::optional<Key> key = ScriptPlayer::KeyFromName(name);
        if (!key) {
            return Fail("'" + _words[1] + "' is not a key name");
        }
        Action a;
        a.kind = Kind::KeyDown;
        a.key = *key;
        a.mods = mods;
        Add(_cursor, a);
        return Advance(1);
    }
    if (command == "pad") {
        return Pad();
    }
    if (command == "screenshot") {
        if (!Count(1, 1, "a file name")) {
            return false;
        }
        // The picture is of a frame of its own, before the next command's input arrives.
        _frames[_cursor].requests.screenshots.push_back(_words[1]);
        return Advance(1);
    }
    if (command == "size") {
        float w = 0, h = 0;
        if (!Count(2, 2, "WIDTH HEIGHT") || !NumberAt(1, w) || !NumberAt(2, h)) {
            return false;
        }
        if (w < 1 || h < 1 || w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h)) {
            return Fail("a window size is two whole numbers from 1 to 16384");
        }
        // The cursor stays put, so the resize belongs to the same frame as the next command's
        // input. A second 'size' in that frame replaces the first.
        _frames[_cursor].requests.resize = Vec2{w, h};
        return true;
    }
    if (command == "type" || command == "drop") {
        if (!Count(1, 1000, command == "type" ? "TEXT" : "PATH")) {
            return false;
        }
        Action a;
        a.kind = command == "type" ? Kind::Type : Kind::Drop;
        // The text is taken from the line rather than from `_words`, which would lose the spacing:
        // 'type a  b ' types 'a  b' with both inner spaces. The search uses the command as
        // written, not lowered, and finds it at once because it is the first word. Count has made
        // sure that some text follows.
        std::string_view rest = text.substr(text.find(_words[0]) + _words[0].size());
        size_t start = rest.find_first_not_of(" \t");
        size_t end = rest.find_last_not_of(" \t\r");
        a.text = std::string(rest.substr(start, end - start + 1));
        Add(_cursor, a);
        return Advance(1);
    }
    if (command == "log") {
        Action a;
        a.kind = Kind::Log;
        std::string_view rest = text.substr(text.find(_words[0]) + _words[0].size());
        size_t start = rest.find_first_not_of(" \t");
        size_t end = rest.find_last_not_of(" \t\r");
        // Unlike 'type', 'log' may stand alone, so a missing start has to be caught before substr,
        // which throws on a position past the end.
        a.text =
            start == std::string_view::npos ? "" : std::string(rest.substr(start, end - start + 1));
        Add(_cursor, a);
        return true;
    }
    if (command == "quit") {
        if (!Count(0, 0, "nothing")) {
            return false;
        }
        // Writing the request creates the frame in the map, so FrameCount includes it even though
        // the cursor does not advance.
        _frames[_cursor].requests.quit = true;
        _quit = true;
        return true;
    }
    return Fail("unknown command '" + _words[0] + "'");
}

// None of the three commands advances, so 'mouse 10 20' followed by 'press' lands in one frame, in
// script order. A press and its release fall in different frames only if something between them
// advances.
bool ScriptParser::Mouse() {
    std::string command = Lower(_words[0]);
    if (command == "mouse") {
        Coord x, y;
        if (!Count(2, 2, "X Y") || !CoordAt(1, x) || !CoordAt(2, y)) {
            return false;
        }
        Add(_cursor, At(Kind::MouseMove, x, y));
        return true;
    }
    MouseButton button = MouseButton::Left;
    if (!Count(0, 1, "[left|right|middle]") || !ButtonAt(1, button)) {
        return false;
    }
    Action a;
    a.kind = command == "press" ? Kind::MouseDown : Kind::MouseUp;
    a.button = button;
    Add(_cursor, a);
    return true;
}

// The move and the press share a frame, and the release comes in the next. Advancing by 2 starts
// the following command after the release.
bool ScriptParser::Tap() {
    Coord x, y;
    MouseButton button = MouseButton::Left;
    if (!Count(2, 3, "X Y [left|right|middle]") || !CoordAt(1, x) || !CoordAt(2, y) ||
        !ButtonAt(3, button)) {
        return false;
    }
    Add(_cursor, At(Kind::MouseMove, x, y));
    Action down;
    down.kind = Kind::MouseDown;
    down.button = button;
    Add(_cursor, down);
    Action up = down;
    up.kind = Kind::MouseUp;
    Add(_cursor + 1, up);
    return Advance(2);
}

// With SECONDS worth 4 frames, the press is in frame 0 from the cursor, the moves in frames 1 to
// 4, the release in frame 5, and the cursor advances by 6.
bool ScriptParser::Drag() {
    Coord x0, y0, x1, y1;
    size_t frames = 0;
    MouseButton button = MouseButton::Left;
    if (!Count(5, 6, "X0 Y0 X1 Y1 SECONDS [left|right|middle]") || !CoordAt(1, x0) ||
        !CoordAt(2, y0) || !CoordAt(3, x1) || !CoordAt(4, y1) || !SecondsAt(5, frames) ||
        !ButtonAt(6, button)) {
        return false;
    }
    // A drag of 0 seconds still needs one move to reach its end point, and the division below
    // needs a frame count above 0.
    frames = std::max<size_t>(frames, 1);
    Add(_cursor, At(Kind::MouseMove, x0, y0));
    Action down;
    down.kind = Kind::MouseDown;
    down.button = button;
    Add(_cursor, down);
    for (size_t i = 1; i <= frames; ++i) {
        Action move = At(Kind::MouseMove, x0, y0);
        move.x1 = x1;
        move.y1 = y1;
        // Starts at 1 / frames, since the press already stands at the start point, and ends at
        // exactly 1: 4 frames give 0.25, 0.5, 0.75 and 1. The position itself is worked out at
        // playback.
        move.t = static_cast<float>(i) / static_cast<float>(frames);
        Add(_cursor + i, move);
    }
    Action up = down;
    up.kind = Kind::MouseUp;
    Add(_cursor + frames + 1, up);
    return Advance(frames + 2);
}

// Single touch steps add to the current frame without advancing, so several fingers can act in the
// same frame; a 'wait' or 'frames' spreads them out.
bool ScriptParser::Touch() {
    if (_words.size() < 3) {
        return Fail("'touch' takes down ID X Y, move ID X Y, up ID [X Y] or cancel ID");
    }
    std::string what = Lower(_words[1]);
    int64_t finger = 0;
    if (!FingerAt(2, finger)) {
        return false;
    }
    Coord x, y;
    Action a;
    if (what == "down" || what == "move") {
        if (_words.size() != 5) {
            return Fail("'touch " + what + "' takes ID X Y");
        }
        if (!CoordAt(3, x) || !CoordAt(4, y)) {
            return false;
        }
        a = At(what == "down" ? Kind::FingerDown : Kind::FingerMove, x, y);
    } else if (what == "up") {
        if (_words.size() != 3 && _words.size() != 5) {
            return Fail("'touch up' takes ID [X Y]");
        }
        if (_words.size() == 5) {
            if (!CoordAt(3, x) || !CoordAt(4, y)) {
                return false;
            }
            a = At(Kind::FingerUp, x, y);
        } else {
            a.kind = Kind::FingerUp;
            a.keepPosition = true;  // where the finger last was
        }
    } else if (what == "cancel") {
        if (_words.size() != 3) {
            return Fail("'touch cancel' takes ID");
        }
        a.kind = Kind::FingerCancel;
    } else {
        return Fail("'touch " + _words[1] + "': expected down, move, up or cancel");
    }
    // Set last because At replaces the whole action in some of the branches above.
    a.finger = finger;
    Add(_cursor, a);
    return true;
}

// Both commands share one shape: down, moves, up. A 'touch-tap' keeps `frames` at 0 and has no
// moves, so its up comes in the frame right after the down and it advances by 2. The finger id is
// 1 unless given.
bool ScriptParser::Swipe() {
    bool tap = Lower(_words[0]) == "touch-tap";
    Coord x0, y0, x1, y1;
    size_t frames = 0;
    int64_t finger = 1;
    if (tap) {
        if (!Count(2, 3, "X Y [ID]") || !CoordAt(1, x0) || !CoordAt(2, y0) ||
            (_words.size() == 4 && !FingerAt(3, finger))) {
            return false;
        }
        // The up below is placed at the end point, which for a tap is the start point.
        x1 = x0;
        y1 = y0;
    } else if (!Count(5, 6, "X0 Y0 X1 Y1 SECONDS [ID]") || !CoordAt(1, x0) || !CoordAt(2, y0) ||
               !CoordAt(3, x1) || !CoordAt(4, y1) || !SecondsAt(5, frames) ||
               (_words.size() == 7 && !FingerAt(6, finger))) {
        return false;
    }
    Action down = At(Kind::FingerDown, x0, y0);
    down.finger = finger;
    Add(_cursor, down);
    if (!tap) {
        frames = std::max<size_t>(frames, 1);
        for (size_t i = 1; i <= frames; ++i) {
            Action move = At(Kind::FingerMove, x0, y0);
            move.x1 = x1;
            move.y1 = y1;
            move.t = static_cast<float>(i) / static_cast<float>(frames);
            move.finger = finger;
            Add(_cursor + i, move);
        }
    }
    Action up = At(Kind::FingerUp, x1, y1);
    up.finger = finger;
    Add(_cursor + frames + 1, up);
    return Advance(frames + 2);
}

// Two fingers lie on a horizontal line through the centre, and the distance between them goes from
// DISTANCE0 to DISTANCE1. The ids default to 1 and 2.
bool ScriptParser::Pinch() {
    Coord cx, cy, d0, d1;
    size_t frames = 0;
    int64_t first = 1, second = 2;
    if (!Count(5, 7, "CX CY DISTANCE0 DISTANCE1 SECONDS [ID1 ID2]") || !CoordAt(1, cx) ||
        !CoordAt(2, cy) || !CoordAt(3, d0) || !CoordAt(4, d1) || !SecondsAt(5, frames)) {
        return false;
    }
    if (_words.size() == 7) {
        if (!FingerAt(6, first)) {
            return false;
        }
        // With only ID1 given, the second finger takes the next id: ID1 of 4 pairs 4 with 5.
        second = first + 1;
    }
    if (_words.size() == 8 && (!FingerAt(6, first) || !FingerAt(7, second))) {
        return false;
    }
    // Events are told apart by finger id alone, so equal ids would merge the two fingers into one.
    if (first == second) {
        return Fail("the two fingers of a pinch need different ids");
    }
    frames = std::max<size_t>(frames, 1);
    // Each pass writes one finger's whole gesture over the same frames, side -1 first, so both
    // fingers go down, move and lift together. The cursor advances only once, after both passes.
    for (int side : {-1, 1}) {
        int64_t finger = side < 0 ? first : second;
        auto make = [&](Kind kind, float t) {
            Action a = At(kind, cx, cy);
            a.d0 = d0;
            a.d1 = d1;
            a.t = t;
            a.side = static_cast<float>(side);
            a.finger = finger;
            return a;
        };
        // t is 0 at the down and 1 at the up, so the fingers start at the first distance and lift
        // at the second.
        Add(_cursor, make(Kind::FingerDown, 0));
        for (size_t i = 1; i <= frames; ++i) {
            Add(_cursor + i, make(Kind::FingerMove, static_cast<float>(i) / frames));
        }
        Add(_cursor + frames + 1, make(Kind::FingerUp, 1));
    }
    return Advance(frames + 2);
}

// The command words are tried first, and anything else is taken for a button name. Unlike a mouse
// 'press', 'hold' and 'release' advance a frame each, so a hold directly followed by its release
// lasts one frame.
bool ScriptParser::Pad() {
    if (_words.size() < 2) {
        return Fail(
            "'pad' takes attach, detach, a button, hold BUTTON, release BUTTON, stick "
            "left|right X Y or trigger left|right VALUE");
    }
    const std::string what = Lower(_words[1]);
    Action a;
    if (what == "attach" || what == "detach") {
        if (!Count(1, 1, "attach or detach")) {
            return false;
        }
        a.kind = what == "attach" ? Kind::PadAttach : Kind::PadDetach;
        Add(_cursor, a);
        return Advance(1);
    }
    if (what == "hold" || what == "release") {
        if (!Count(2, 2, "hold BUTTON or release BUTTON")) {
            return false;
        }
        std::optional<GamepadButton> b = ScriptPlayer::PadButtonFromName(_words[2]);
        if (!b) {
            return Fail("'" + _words[2] + "' is not a controller button");
        }
        a.kind = what == "hold" ? Kind::PadDown : Kind::PadUp;
        a.padButton = *b;
        Add(_cursor, a);
        return Advance(1);
    }
    if (what == "stick" || what == "trigger") {
        const bool stick = what == "stick";
        if (!Count(stick ? 4 : 3, stick ? 4 : 3,
                   stick ? "stick left|right X Y (-1 to 1, y up)"
                         : "trigger left|right VALUE (0 to 1)")) {
            return false;
        }
        const std::string side = Lower(_words[2]);
        if (side != "left" && side != "right") {
            return Fail("'" + _words[2] + "' is not left or right");
        }
        const bool left = side == "left";
        float x = 0, y = 0;
        if (!NumberAt(3, x) || (stick && !NumberAt(4, y))) {
            return false;
        }
        if (stick) {
            a.kind = Kind::PadAxis;
            a.padAxis = left ? GamepadAxis::LeftX : GamepadAxis::RightX;
            a.amount = x;
            Add(_cursor, a);
            // Add takes the action by value, so the same variable can be changed and added again.
            // Both stick axes land in one frame, X before Y; the second is added by the Add shared
            // with the trigger.
            a.padAxis = left ? GamepadAxis::LeftY : GamepadAxis::RightY;
            a.amount = y;
        } else {
            a.kind = Kind::PadAxis;
            a.padAxis = left ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger;
            a.amount = x;
        }
        Add(_cursor, a);
        return Advance(1);
    }
    // A press: down in this frame, up in the next.
    if (!Count(1, 1, "a button")) {
        return false;
    }
    std::optional<GamepadButton> b = ScriptPlayer::PadButtonFromName(_words[1]);
    if (!b) {
        return Fail("'" + _words[1] + "' is not a controller button or a pad command");
    }
    a.kind = Kind::PadDown;
    a.padButton = *b;
    Add(_cursor, a);
    a.kind = Kind::PadUp;
    Add(_cursor + 1, a);
    return Advance(2);
}
