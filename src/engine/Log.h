// The game's log: one line per call at info, warning or error level. Lines go to the sink the
// backend installed (stderr by default); tests install a capturing sink to check what was said.
#pragma once

#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

// Receives every log line; owned by whoever installs it (a backend or a test).
class LogSink {
public:
    virtual ~LogSink() = default;
    // Called once per line, on the main thread.
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Installs `sink` (nullptr restores the stderr sink) and returns the previous one.
    static LogSink* SetSink(LogSink* sink);
};

// "{0} ... {1}" placeholders filled in order, as the game's log texts are written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

const char* ToString(LogLevel level);
