// The file layer the crash trial runs the game on: the real POSIX store, with every step of a
// write (creating the temporary file, each piece of the bytes, the sync, the rename) counted so
// that a run can kill itself at a chosen step, a journal of syncs and renames that lets the trial
// model a power cut, and two deliberately broken ways of saving that the trial must catch.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/FileStore.h"

enum class SaveMode {
    Atomic,    // the game's own way: temporary file, sync, rename
    NoRename,  // broken: the file is emptied and rewritten in place
    NoFsync,   // broken: temporary file and rename, but the bytes are never synced
};

class TrialFileStore : public PosixFileStore {
public:
    struct Write {
        std::string path;
        std::vector<uint8_t> bytes;
    };

    SaveMode mode = SaveMode::Atomic;
    size_t pieceBytes = 256;  // writes go out in pieces of this size, each one step
    useconds_t pieceDelayUs = 0;  // a slow disk: a pause after each piece widens the windows
    int64_t killAtStep = -1;  // the process kills itself at this step (from 1), -1: never
    int journalFd = -1;       // lines "S path" (bytes synced) and "R path" (renamed over path)

    int64_t steps = 0;            // steps taken so far
    std::vector<Write> written;   // every completed write, in order

    bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& error) override {
        _current = path;
        bool ok;
        if (mode == SaveMode::NoRename) {
            ok = WriteInPlace(path, bytes, error);
        } else {
            Step();  // creating the temporary file
            ok = PosixFileStore::WriteAtomic(path, bytes, error);
        }
        if (ok) {
            written.push_back({path, {bytes.begin(), bytes.end()}});
        }
        return ok;
    }

protected:
    bool WriteAll(int fd, std::span<const uint8_t> bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            size_t n = std::min(pieceBytes, bytes.size() - done);
            if (!PosixFileStore::WriteAll(fd, bytes.subspan(done, n))) {
                return false;
            }
            done += n;
            if (pieceDelayUs > 0) {
                ::usleep(pieceDelayUs);
            }
            Step();
        }
        return true;
    }
    bool Sync(int fd) override {
        if (mode == SaveMode::NoFsync) {
            return true;
        }
        bool ok = PosixFileStore::Sync(fd);
        Journal('S', _current);
        Step();
        return ok;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        bool ok = PosixFileStore::Rename(from, to);
        if (ok) {
            Journal('R', to);
        }
        Step();
        return ok;
    }

private:
    void Step() {
        ++steps;
        if (steps == killAtStep) {
            ::kill(::getpid(), SIGKILL);
        }
    }
    void Journal(char what, const std::string& path) {
        if (journalFd < 0) {
            return;
        }
        std::string line = std::string(1, what) + " " + path + "\n";
        // One write per line with O_APPEND: a kill never leaves half a line.
        [[maybe_unused]] ssize_t n = ::write(journalFd, line.data(), line.size());
    }
    // What the game did before its saves were made safe: empty the file and write it again.
    bool WriteInPlace(const std::string& path, std::span<const uint8_t> bytes,
                      std::string& error) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Step();
        if (fd < 0) {
            error = "cannot create " + path;
            return false;
        }
        bool ok = WriteAll(fd, bytes) && Sync(fd);
        Journal('R', path);  // the new bytes stand under the real name from now on
        ::close(fd);
        if (!ok) {
            error = "cannot write " + path;
        }
        return ok;
    }

    std::string _current;
};
