/*
 * Takes an exclusive flock on a file in the folder by trying without blocking until it succeeds or
 * the wait runs out. The open descriptor is the lock: _fd is set once the lock is won, and every
 * failing path closes its own local descriptor.
 */
#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (_fd >= 0) {
        ::close(_fd);  // closing the file lets the lock go
        _fd = -1;
    }
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, double waitSeconds,
                                            std::string& error) {
    // Gives up a lock already held, so Busy or Failed leaves the object holding nothing.
    Release();
    std::error_code ec;
    // ec is not read: if the folder could not be made, the open below fails and supplies the
    // reason.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file '" + path + "': " + std::strerror(errno);
        return Result::Failed;
    }
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(waitSeconds));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error = "cannot lock '" + path + "': " + std::strerror(errno);
            ::close(fd);
            return Result::Failed;
        }
        // Checked after a try, so a wait of 0 still tries once; 0.12 s tries at about 0, 50, 100
        // and 150 ms.
        if (std::chrono::steady_clock::now() >= until) {
            error = "another Stitchbook is using the data folder '" + folder +
                    "'; close it first (two games on one folder would overwrite each other's "
                    "stitches)";
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    _fd = fd;
    return Result::Taken;
}
