// Turns the lines of a replay script into ScriptPlayer's timeline of frames: one command per
// line (waits, mouse, touches, pinches, wheel, keys, controller, screenshots, quit), each checked
// as it is read so that a bad line is refused with "NAME:LINE: reason". ScriptPlayer::Parse feeds
// it the script line by line and keeps the timeline it builds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/ScriptPlayer.h"

class ScriptParser {
public:
    ScriptParser(std::string_view sourceName, std::map<size_t, ScriptPlayer::Frame>& frames)
        : _source(sourceName), _frames(frames) {}

    bool Line(int number, std::string_view raw);
    size_t FrameCount() const {
        return std::max(_cursor, _frames.empty() ? 0 : _frames.rbegin()->first + 1);
    }
    const std::string& Error() const { return _error; }

private:
    using Action = ScriptPlayer::Action;
    using Coord = ScriptPlayer::Coord;
    using Kind = ScriptPlayer::Action::Kind;

    bool Fail(const std::string& message) {
        _error = _source + ":" + std::to_string(_line) + ": " + message;
        return false;
    }
    bool Count(size_t expectedMin, size_t expectedMax, const char* usage) {
        size_t args = _words.size() - 1;
        if (args < expectedMin || args > expectedMax) {
            return Fail(std::string("'") + _words[0] + "' takes " + usage);
        }
        return true;
    }
    bool CoordAt(size_t index, Coord& out);
    bool NumberAt(size_t index, float& out);
    bool SecondsAt(size_t index, size_t& frames);
    bool FingerAt(size_t index, int64_t& out);
    bool ButtonAt(size_t index, MouseButton& out);
    bool Advance(size_t frames) {
        if (_cursor + frames > ScriptPlayer::MAX_FRAMES) {
            return Fail("the script runs longer than an hour");
        }
        _cursor += frames;
        return true;
    }
    void Add(size_t frame, Action action) { _frames[frame].actions.push_back(std::move(action)); }
    static Action At(Kind kind, Coord x, Coord y) {
        Action a;
        a.kind = kind;
        a.x0 = a.x1 = x;
        a.y0 = a.y1 = y;
        return a;
    }

    bool Mouse();
    bool Pad();
    bool Tap();
    bool Drag();
    bool Touch();
    bool Swipe();
    bool Pinch();

    std::string _source;
    std::map<size_t, ScriptPlayer::Frame>& _frames;
    std::vector<std::string> _words;
    int _line = 0;
    size_t _cursor = 0;
    std::string _error;
    bool _quit = false;
};
