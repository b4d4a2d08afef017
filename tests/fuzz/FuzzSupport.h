// Shared by the fuzz targets: a log that swallows the game's warnings (a fuzzer feeds it bad
// input by the million) and a file in memory for readers that take a path.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace fuzz {

class QuietLog final : public LogSink {
public:
    QuietLog() { Log::SetSink(this); }
    void Write(LogLevel, std::string_view) override {}
};

// One memory-backed file, rewritten for every input; its path reads like any file's.
class MemoryFile {
public:
    MemoryFile() : _fd(::memfd_create("fuzz-input", 0)) {}
    // Replaces the file's bytes with `data` and returns a path that opens them.
    std::string Hold(const uint8_t* data, size_t size) {
        if (_fd < 0 || ::ftruncate(_fd, 0) != 0) {
            __builtin_trap();
        }
        size_t done = 0;
        while (done < size) {
            ssize_t n = ::pwrite(_fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) {
                __builtin_trap();
            }
            done += static_cast<size_t>(n);
        }
        return "/proc/self/fd/" + std::to_string(_fd);
    }

private:
    int _fd;
};

}  // namespace fuzz
