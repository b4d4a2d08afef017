// Replays a recorded session for tests, screenshots and demos: it parses a script (one command
// per line: waits, mouse taps and drags, touches, two-finger pinches, wheel notches, keys,
// screenshots, quit; docs/script-format.md) into a timeline of frames at a fixed 60 frames per
// second, then feeds each frame's events into an InputSink (the InputCollector, or real SDL
// events on the SDL backend), so scripted input goes through the same rules as real input. Pure
// logic: the app runs it on the SDL backend with a simulated clock; tests run it headless. Bad
// scripts are refused whole with "NAME:LINE: reason".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSink.h"
#include "engine/input/InputState.h"
#include "engine/services/Services.h"

class ScriptPlayer {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    // A script may run for at most an hour of frames.
    static constexpr size_t MAX_FRAMES = static_cast<size_t>(FRAMES_PER_SECOND) * 3600;
    // Largest script file read.
    static constexpr size_t MAX_BYTES = 1 << 20;

    // What a frame asks for besides input.
    struct FrameRequests {
        std::optional<Vec2> resize;            // new window size in pixels, before the frame
        std::vector<std::string> screenshots;  // file names, after the frame is drawn
        bool quit = false;                     // quit through the quit path after the frame
    };

    // Parses `text`; `sourceName` prefixes error messages ("demo.txt:3: ...").
    static std::optional<ScriptPlayer> Parse(std::string_view text, std::string_view sourceName,
                                             std::string& error);
    // Reads and parses the file at `path`.
    static std::optional<ScriptPlayer> Load(const std::string& path, std::string& error);

    // Feeds the next frame's events into `input` (an InputCollector, or the SDL backend's event
    // injector; percentages resolved against `screen`, or against the frame's own new size when
    // it resizes) and returns the frame's other requests. Past the end it feeds nothing.
    FrameRequests Step(InputSink& input, const ScreenInfo& screen);
    // The window size the next frame asks for, so the backend can resize before stepping.
    std::optional<Vec2> UpcomingResize() const;
    // Every frame of the script has been stepped.
    bool Finished() const { return _next >= _frameCount; }
    size_t FrameCount() const { return _frameCount; }
    size_t NextFrame() const { return _next; }

    // The key named `name` ("a", "7", "kp7", "escape", "leftbracket", ...; any case).
    static std::optional<Key> KeyFromName(std::string_view name);
    // The controller button named `name` ("a", "b", "x", "y", "back", "start", "lb", "rb",
    // "leftstick", "rightstick", "up", "down", "left", "right"; any case).
    static std::optional<GamepadButton> PadButtonFromName(std::string_view name);

    // A script coordinate: pixels, or a percentage of the screen's width (x), height (y) or
    // shorter side (distances).
    struct Coord {
        float value = 0;
        bool percent = false;
    };

    // One scripted event, with its position as a blend between two points (for drags) and, for
    // the fingers of a pinch, half a distance to one side.
    struct Action {
        enum class Kind {
            MouseMove,
            MouseDown,
            MouseUp,
            Wheel,
            KeyDown,
            FingerDown,
            FingerMove,
            FingerUp,
            FingerCancel,
            Log,
            Type,       // text typed, in `text`
            Drop,       // a file dropped on the window, its path in `text`
            PadAttach,  // the scripted game controller (id 0) comes...
            PadDetach,  // ...and goes
            PadDown,    // its button `padButton` goes down or up
            PadUp,
            PadAxis  // its stick or trigger axis `padAxis` moves to `amount`
        };
        Kind kind = Kind::MouseMove;
        Coord x0, y0, x1, y1;
        Coord d0, d1;
        float t = 0;
        float side = 0;             // -1 / +1: the finger's side of a pinch; 0: no spread
        bool keepPosition = false;  // a finger lifted where it last was
        int64_t finger = 0;
        MouseButton button = MouseButton::Left;
        Key key = Key::A;
        KeyMods mods;  // held with the key
        float amount = 0;
        std::string text;
        GamepadButton padButton = GamepadButton::A;
        GamepadAxis padAxis = GamepadAxis::LeftX;
    };

    struct Frame {
        std::vector<Action> actions;
        FrameRequests requests;
    };

    const std::map<size_t, Frame>& Timeline() const { return _frames; }

private:
    ScriptPlayer() = default;

    std::map<size_t, Frame> _frames;  // sparse: frames with something in them
    size_t _frameCount = 0;
    size_t _next = 0;
    std::map<int64_t, Vec2> _fingers;  // where each scripted finger is, for "touch up ID"
};
