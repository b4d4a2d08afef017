/*
 * Reads, replaces, moves and removes files through POSIX calls, reporting failure by return value.
 * A replacing write runs in a fixed order: check the target, create the temporary file, write,
 * sync, close, check the target again, rename, then sync the folder. Each step that fails before
 * the rename has taken effect removes the temporary file and returns, so the old file is still in
 * place. The write, sync and rename steps go through virtual methods that a subclass can override.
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

// Call this before any other system call, since close or unlink may change errno.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

// stat follows links, so a link to a regular file exists here, while a folder or a dangling link
// does not.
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
    // Type and size are taken from the open descriptor, so they describe the very file being read
    // even if the path is renamed meanwhile. A file of exactly maxBytes is accepted.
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
        // Zero means the file became shorter after its size was taken; nothing is returned rather
        // than a buffer with an unread tail. An empty file never enters the loop and gives an
        // empty vector, not nullopt.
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
    // One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
    // offset 4 with 6 left.
    while (done < bytes.size()) {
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

bool PosixFileStore::Move(const std::string& from, const std::string& to, std::string& error) {
    if (!Rename(from, to)) {
        error = "cannot rename " + from + " to " + to + ": " + ErrnoText();
        return false;
    }
    return true;
}

// RemoveTemporaries looks for this same ".tmp" ending, so the two must change together.
std::string PosixFileStore::TemporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool PosixFileStore::IsReplaceable(const std::string& path, std::string& error) {
    struct stat st;
    // lstat looks at the link itself, which is what a rename would replace.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = "cannot look at " + path + ": " + ErrnoText();
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        // A device, a folder or a pipe is never turned into one of our files. (A link is
        // replaced itself by the rename, never written through.)
        error = path + " is not a regular file; it is left alone";
        return false;
    }
    return true;
}

int PosixFileStore::CreateTemporary(const std::string& temp, std::string& error) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Left by a write that was cut short, or planted: the name is removed (a link goes
        // itself, never what it points to) and made afresh, exclusively.
        if (::unlink(temp.c_str()) == 0 || errno == ENOENT) {
            // Tried once more only: if the name is taken again by now, the open fails and that is
            // the error reported.
            fd = ::open(temp.c_str(), flags, 0644);
        }
    }
    if (fd < 0) {
        error = "cannot create " + temp + ": " + ErrnoText();
    }
    return fd;
}

bool PosixFileStore::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                                 std::string& error) {
    if (!IsReplaceable(path, error)) {
        return false;
    }
    // The temporary file sits in the same folder so the rename cannot cross file systems.
    const std::string temp = TemporaryPath(path);
    int fd = CreateTemporary(temp, error);
    if (fd < 0) {
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        // The message is built before close and unlink, which could overwrite errno.
        error = "cannot write " + temp + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The data has to reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (!Sync(fd)) {
        error = "cannot sync " + temp + ": " + ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close can still report a late write error, so it is checked before the old file is replaced.
    // The descriptor is not closed a second time on failure.
    if (::close(fd) != 0) {
        error = "cannot close " + temp + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    // Looked at again just before the rename: a folder or link put there meanwhile stays.
    if (!IsReplaceable(path, error)) {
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
    // A bare name such as "a.dat" has no parent path, so the current folder is opened instead.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::vector<std::string> PosixFileStore::RemoveTemporaries(
    const std::string& folder, const std::vector<std::string>& prefixes) {
    std::vector<std::string> removed;
    std::error_code ec;
    // The error_code forms do not throw on a file system error: a folder that cannot be read ends
    // the loop, and the paths removed so far are returned.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool ours = prefixes.empty();
        for (const std::string& prefix : prefixes) {
            // rfind from position 0 matches at the start only: prefix "save" takes "save1.tmp" but
            // not "mysave.tmp".
            ours = ours || name.rfind(prefix, 0) == 0;
        }
        if (!ours) {
            continue;
        }
        std::error_code typeError;
        // Links are removed too (never followed); folders are not ours to remove.
        if (name.size() > 4 && name.ends_with(".tmp") &&
            it->symlink_status(typeError).type() != std::filesystem::file_type::directory &&
            ::unlink(it->path().c_str()) == 0) {
            removed.push_back(it->path().string());
        }
    }
    return removed;
}

bool PosixFileStore::MakeFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // ec decides, not the return value, which is also false when the folder already exists.
    if (ec) {
        error = "cannot create folder " + path + ": " + ec.message();
        return false;
    }
    return true;
}

bool PosixFileStore::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }
