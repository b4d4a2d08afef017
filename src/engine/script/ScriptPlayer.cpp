/*
 * Reads a script into a timeline and plays it back one frame per Step. Load bounds the file size
 * and passes the text to Parse, which has a ScriptParser fill `_frames`, a sparse map holding only
 * the frames where something happens. Step takes the frame at `_next`, turns its coordinates into
 * pixels for the current screen, sends its actions to the input sink in script order and returns
 * the frame's requests for the caller to carry out. UpcomingResize looks at that same frame
 * without consuming it, so it has to be asked before the Step it concerns.
 */
#include "engine/script/ScriptPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/script/ScriptParser.h"

namespace {

using Action = ScriptPlayer::Action;
using Coord = ScriptPlayer::Coord;
using Kind = ScriptPlayer::Action::Kind;

// Pixels pass through unchanged, and a percentage is taken of `full`: 50% of 1280 is 640.
float Resolve(Coord c, float full) {
    return c.percent ? c.value * 0.01f * full : c.value;
}

}  // namespace

std::optional<GamepadButton> ScriptPlayer::PadButtonFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Names are compared with the lowered input, so entries here must be in lower case.
    static const std::pair<const char*, GamepadButton> NAMED[] = {
        {"a", GamepadButton::A},
        {"b", GamepadButton::B},
        {"x", GamepadButton::X},
        {"y", GamepadButton::Y},
        {"back", GamepadButton::Back},
        {"start", GamepadButton::Start},
        {"lb", GamepadButton::LeftShoulder},
        {"rb", GamepadButton::RightShoulder},
        {"leftstick", GamepadButton::LeftStick},
        {"rightstick", GamepadButton::RightStick},
        {"up", GamepadButton::DpadUp},
        {"down", GamepadButton::DpadDown},
        {"left", GamepadButton::DpadLeft},
        {"right", GamepadButton::DpadRight},
    };
    for (const auto& [padName, button] : NAMED) {
        if (n == padName) {
            return button;
        }
    }
    return std::nullopt;
}

// Letters and digits are found by offset, which relies on the Key values for A to Z, Digit0 to 9
// and Keypad0 to 9 each being consecutive: 'c' is Key::A + 2. Other names come from the table,
// where a key may have several.
std::optional<Key> ScriptPlayer::KeyFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[0] - '0'));
    }
    // rfind with position 0 tests for a prefix only, and the size test before it makes reading the
    // last character valid.
    if (n.size() == 6 && n.rfind("digit", 0) == 0 && n[5] >= '0' && n[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (n[5] - '0'));
    }
    if (n.size() == 3 && n.rfind("kp", 0) == 0 && n[2] >= '0' && n[2] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Keypad0) + (n[2] - '0'));
    }
    if (n.size() == 7 && n.rfind("keypad", 0) == 0 && n[6] >= '0' && n[6] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Keypad0) + (n[6] - '0'));
    }
    static const std::pair<const char*, Key> NAMED[] = {
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"back", Key::Escape},
        {"leftbracket", Key::LeftBracket},
        {"[", Key::LeftBracket},
        {"rightbracket", Key::RightBracket},
        {"]", Key::RightBracket},
        {"semicolon", Key::Semicolon},
        {";", Key::Semicolon},
        {"quote", Key::Quote},
        {"'", Key::Quote},
        {"comma", Key::Comma},
        {",", Key::Comma},
        {"period", Key::Period},
        {".", Key::Period},
        {"slash", Key::Slash},
        {"/", Key::Slash},
        {"backquote", Key::Backquote},
        {"`", Key::Backquote},
        {"minus", Key::Minus},
        {"-", Key::Minus},
        {"equals", Key::Equals},
        {"=", Key::Equals},
        {"backslash", Key::Backslash},
        {"\\", Key::Backslash},
        {"keypadplus", Key::KeypadPlus},
        {"keypadminus", Key::KeypadMinus},
        {"up", Key::Up},
        {"down", Key::Down},
        {"left", Key::Left},
        {"right", Key::Right},
        {"space", Key::Space},
        {"return", Key::Enter},
        {"tab", Key::Tab},
        {"backspace", Key::Backspace},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
        {"home", Key::Home},
        {"end", Key::End},
    };
    for (const auto& [keyName, key] : NAMED) {
        if (n == keyName) {
            return key;
        }
    }
    return std::nullopt;
}

// Stops at the first bad line, with its message in `error`; on success `error` is left as it was.
std::optional<ScriptPlayer> ScriptPlayer::Parse(std::string_view text, std::string_view sourceName,
                                                std::string& error) {
    ScriptPlayer player;
    // The parser holds a reference to this player's map and fills it directly, so `player` has to
    // stay in place until the last line has been read.
    ScriptParser parser(sourceName, player._frames);
    int number = 0;
    size_t start = 0;
    // With <=, an empty text or one that ends in a newline yields a last empty line, which the
    // parser accepts.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        if (!parser.Line(number, line)) {
            error = parser.Error();
            return std::nullopt;
        }
        // Needed before the step below: npos + 1 wraps to 0 and would start the text over.
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // The cursor alone could fall short, as a last command may leave actions in a frame without
    // advancing past it.
    player._frameCount = parser.FrameCount();
    return player;
}

std::optional<ScriptPlayer> ScriptPlayer::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "script '" + path + "' cannot be opened";
        return std::nullopt;
    }
    // Reads one byte more than allowed: a file of exactly MAX_BYTES passes, and a longer one fills
    // the extra byte and is refused without being read to its end.
    std::string text(MAX_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_BYTES) {
        error = "script '" + path + "' is larger than " + std::to_string(MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    // The path serves as the source name, so a parse error reads 'path:line: reason'.
    return Parse(text, path, error);
}

std::optional<Vec2> ScriptPlayer::UpcomingResize() const {
    auto it = _frames.find(_next);
    if (Finished() || it == _frames.end()) {
        return std::nullopt;
    }
    return it->second.requests.resize;
}

ScriptPlayer::FrameRequests ScriptPlayer::Step(InputSink& input, const ScreenInfo& screen) {
    if (Finished()) {
        return {};
    }
    // Advances even when the frame has no entry, so each frame of a wait uses up one Step.
    size_t index = _next++;
    auto it = _frames.find(index);
    if (it == _frames.end()) {
        return {};
    }
    const Frame& frame = it->second;
    auto w = static_cast<float>(screen.width);
    auto h = static_cast<float>(screen.height);
    // Percentages in a frame that asks for a resize refer to the size it asks for, whatever
    // `screen` still says.
    if (frame.requests.resize) {
        w = frame.requests.resize->x;
        h = frame.requests.resize->y;
    }
    // Pinch distances given as percentages are taken of the shorter side: 50% at 1280x720 is 360
    // pixels.
    float shorter = std::min(w, h);
    for (const Action& a : frame.actions) {
        Vec2 p0{Resolve(a.x0, w), Resolve(a.y0, h)};
        Vec2 p1{Resolve(a.x1, w), Resolve(a.y1, h)};
        // Both ends are in pixels before they are blended, so a path may mix units: from 0 to 50%
        // on a width of 800, t = 0.25 gives 100. Where the two ends are equal, t makes no
        // difference.
        Vec2 p = p0 + (p1 - p0) * a.t;
        if (a.side != 0) {
            float d0 = Resolve(a.d0, shorter);
            float d1 = Resolve(a.d1, shorter);
            // Each finger stands half the distance from the centre: from 100 to 200 at t = 0.5 the
            // distance is 150, so the fingers are 75 pixels to either side.
            p.x += a.side * 0.5f * (d0 + (d1 - d0) * a.t);
        }
        switch (a.kind) {
            case Kind::MouseMove:
                input.MouseMove(p);
                break;
            case Kind::MouseDown:
                input.MouseDown(a.button);
                break;
            case Kind::MouseUp:
                input.MouseUp(a.button);
                break;
            case Kind::Wheel:
                input.Wheel(a.amount);
                break;
            case Kind::KeyDown:
                input.KeyDownWithMods(a.key, false, a.mods);
                break;
            case Kind::FingerDown:
                // Remembered so that a later 'touch up' without coordinates can lift the finger
                // where it last was.
                _fingers[a.finger] = p;
                input.FingerDown(a.finger, p);
                break;
            case Kind::FingerMove:
                _fingers[a.finger] = p;
                input.FingerMove(a.finger, p);
                break;
            case Kind::FingerUp:
                if (a.keepPosition) {
                    // Must be read before the erase below, which forgets the finger.
                    p = _fingers[a.finger];
                }
                _fingers.erase(a.finger);
                input.FingerUp(a.finger, p);
                break;
            case Kind::FingerCancel:
                _fingers.erase(a.finger);
                input.FingerCancel(a.finger);
                break;
            case Kind::Log:
                Log::Info("Script: " + a.text);
                break;
            case Kind::Type:
                input.TextTyped(a.text);
                break;
            case Kind::Drop:
                input.FileDropped(a.text);
                break;
            case Kind::PadAttach:
                // Scripts drive a single controller, so every pad action uses id 0.
                input.GamepadAttached(0);
                break;
            case Kind::PadDetach:
                input.GamepadDetached(0);
                break;
            case Kind::PadDown:
                input.GamepadButtonDown(0, a.padButton);
                break;
            case Kind::PadUp:
                input.GamepadButtonUp(0, a.padButton);
                break;
            case Kind::PadAxis:
                input.GamepadAxisMoved(0, a.padAxis, a.amount);
                break;
        }
    }
    return frame.requests;
}
