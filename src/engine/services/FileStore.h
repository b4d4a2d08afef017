// File access for the persistent data folder. Saves are replaced atomically: the new bytes go
// to a temporary file in the same folder, are flushed and synced, then renamed over the old
// file, so a failed or interrupted write leaves the previous file whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FileStore {
public:
    virtual ~FileStore() = default;

    virtual bool Exists(const std::string& path) = 0;
    // The whole file, or nothing when it cannot be read or is larger than `maxBytes`.
    virtual std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) = 0;
    // Replaces `path` with `bytes` atomically. False (with a reason in `error`) on failure, in
    // which case the previous file is untouched.
    virtual bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                             std::string& error) = 0;
    // Creates the folder and its parents when missing.
    virtual bool MakeFolder(const std::string& path, std::string& error) = 0;
    // Renames `from` to `to`, replacing `to`, without reading either: a file that cannot be
    // read can still be moved aside. False (with a reason in `error`) on failure.
    virtual bool Move(const std::string& from, const std::string& to, std::string& error) = 0;
    // Deletes the file `path`; false when it could not be deleted (a missing file included).
    virtual bool Remove(const std::string& path) = 0;
};

// The real file system through POSIX calls. Each step of an atomic write is a virtual hook so
// tests can make one fail.
class PosixFileStore : public FileStore {
public:
    bool Exists(const std::string& path) override;
    std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) override;
    bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                     std::string& error) override;
    bool MakeFolder(const std::string& path, std::string& error) override;
    bool Move(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path) override;

protected:
    // Writes all of `bytes` to the open descriptor; false on a short or failed write.
    virtual bool WriteAll(int fd, std::span<const uint8_t> bytes);
    virtual bool Sync(int fd);
    virtual bool Rename(const std::string& from, const std::string& to);
};
