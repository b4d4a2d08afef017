/*
 * Reads, replaces, moves and deletes files with POSIX calls, reporting failure through return
 * values and, for the changes that can explain themselves, a text built from errno. WriteAtomic
 * runs WriteAll, Sync, close and Rename in that order, and removes its temporary file if one of
 * them fails. No state is kept between calls.
 */
#include "engine/services/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

// True for regular files only; a folder at this path counts as absent.
bool PosixFileStore::Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> PosixFileStore::Read(const std::string& path,
                                                         size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st;
    // The size is checked on the open descriptor before the buffer is allocated, so an oversized
    // file costs no memory. A file of exactly maxBytes is accepted.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero here means the file shrank after its size was taken; a partial result is never
        // returned.
        if (n <= 0) {
            ::close(fd);
            return std::nullopt;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

bool PosixFileStore::WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so each pass continues from what is done.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PosixFileStore::Sync(int fd) { return ::fsync(fd) == 0; }

bool PosixFileStore::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Goes through the Rename hook, so an override of it affects moves as well as atomic writes.
bool PosixFileStore::Move(const std::string& from, const std::string& to, std::string& error) {
    if (!Rename(from, to)) {
        error = "cannot rename " + from + " to " + to + ": " + ErrnoText();
        return false;
    }
    return true;
}

bool PosixFileStore::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                                 std::string& error) {
    // The temporary file sits in the same folder so the rename cannot cross file systems.
    std::string temp = path + ".tmp";
    // A leftover temporary file from an interrupted write is truncated and reused.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + ErrnoText();
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        // The message is built before close and unlink, which could change errno.
        error = "cannot write " + temp + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing before the rename keeps the new name from pointing at data that has not reached the
    // disk.
    if (!Sync(fd)) {
        error = "cannot sync " + temp + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close can report a late write error, so it is checked while the old file is still in place.
    if (::close(fd) != 0) {
        error = "cannot close " + temp + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    if (!Rename(temp, path)) {
        error = "cannot replace " + path + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.dat" has an empty parent, so the current folder is synced. Failure
    // here is not reported, since the replacement has already happened.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool PosixFileStore::MakeFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is tested because create_directories also returns false when the folder
    // already exists.
    if (ec) {
        error = "cannot create folder " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool PosixFileStore::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }
