/*
 * Sends log lines to one process-wide sink and fills numbered placeholders in log texts. The sink
 * pointer is never null, so writing needs no check.
 */
#include "engine/Log.h"

#include <cstdio>

namespace {

class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        // A string_view need not end in a zero byte, so the length is passed along with the data.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(line.size()),
                     line.data());
    }
};

StderrSink g_stderrSink;
LogSink* g_sink = &g_stderrSink;

}  // namespace

void Log::Write(LogLevel level, std::string_view line) { g_sink->Write(level, line); }

LogSink* Log::SetSink(LogSink* sink) {
    LogSink* previous = g_sink;
    // The pointer is not owned: an installed sink must outlive its use here, and the returned one
    // lets a caller restore it.
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only digits between braces that index an existing argument are replaced: with two
        // arguments "{1}" is filled, while "{}" and "{2}" stay as written. Inserted text is not
        // scanned again.
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(pattern[k] - '0');
                }
                if (digits && index < args.size()) {
                    out.append(*(args.begin() + index));
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
