// Collects log lines while it lives, for tests that check what the game said. Installs itself
// as the log sink on construction and puts the previous sink back on destruction.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() : _previous(Log::SetSink(this)) {}
    ~LogCapture() override { Log::SetSink(_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override {
        _lines.push_back({level, std::string(line)});
    }

    const std::vector<Line>& Lines() const { return _lines; }
    // How many lines at `level` equal `text` exactly.
    int Count(LogLevel level, std::string_view text) const {
        int n = 0;
        for (const Line& l : _lines) {
            n += l.level == level && l.text == text ? 1 : 0;
        }
        return n;
    }
    // How many lines at `level` there are.
    int Count(LogLevel level) const {
        int n = 0;
        for (const Line& l : _lines) {
            n += l.level == level ? 1 : 0;
        }
        return n;
    }
    void Clear() { _lines.clear(); }

private:
    LogSink* _previous;
    std::vector<Line> _lines;
};
