// File access for the persistent data folder. Every file the game writes (saves, settings, the
// cell cache, pictures, exports) is replaced atomically here and nowhere else: the new bytes go
// to a temporary file created exclusively beside the target (never through a link), are flushed
// and synced, then renamed over the old file, so a failed or interrupted write leaves the
// previous file whole. Something that is not a regular file (a device, a folder, a pipe) is
// never replaced; a link at the target is replaced itself, never written through.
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
    // which case the previous file is untouched and no temporary file is left; also false when
    // `path` is there but is not a regular file.
    virtual bool WriteAtomic(const std::string& path, std::span<const uint8_t> bytes,
                             std::string& error) = 0;
    // Creates the folder and its parents when missing.
    virtual bool MakeFolder(const std::string& path, std::string& error) = 0;
    // Renames `from` to `to`, replacing `to`, without reading either: a file that cannot be
    // read can still be moved aside. False (with a reason in `error`) on failure.
    virtual bool Move(const std::string& from, const std::string& to, std::string& error) = 0;
    // Deletes the file `path`; false when it could not be deleted (a missing file included).
    virtual bool Remove(const std::string& path) = 0;
    // Deletes the temporary files that writes cut short left in `folder` (links by those names
    // too, never what they point to): those of the files whose names begin with one of
    // `prefixes`, or all when there are none. The paths removed.
    virtual std::vector<std::string> RemoveTemporaries(
        const std::string& folder, const std::vector<std::string>& prefixes) = 0;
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
    std::vector<std::string> RemoveTemporaries(const std::string& folder,
                                               const std::vector<std::string>& prefixes) override;

    // The name of the temporary file a write of `path` goes through.
    static std::string TemporaryPath(const std::string& path);

protected:
    // Writes all of `bytes` to the open descriptor; false on a short or failed write.
    virtual bool WriteAll(int fd, std::span<const uint8_t> bytes);
    virtual bool Sync(int fd);
    virtual bool Rename(const std::string& from, const std::string& to);

private:
    // True when nothing is at `path`, or a regular file or a link that may be replaced.
    static bool IsReplaceable(const std::string& path, std::string& error);
    // Opens `temp` new and exclusively (O_EXCL, O_NOFOLLOW); a name already taken is removed
    // once first. The descriptor, or -1 with the reason.
    static int CreateTemporary(const std::string& temp, std::string& error);
};
