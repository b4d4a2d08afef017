// What counting the catalogue's pictures found, kept in a small file of the game's own in the
// data folder ("picture_cells.txt", never one of the save files), so that a later start knows
// every picture's size and cell count without decoding it. An entry belongs to one file, keyed
// by its path and its stamp (size, modification and status-change times, file number): a file
// that was rewritten, replaced or touched no longer matches and is counted again. Broken files
// are never kept, so their warning comes at every start. A file that cannot be parsed, or of
// another version, is reported and rebuilt; the cache can always be deleted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FileStore;

class PictureCellCache {
public:
    static constexpr const char* FILE_NAME = "picture_cells.txt";
    static constexpr const char* HEADER = "stitchbook picture cells 1";
    // Larger files are not this cache.
    static constexpr size_t MAX_BYTES = 16u << 20;

    // The identity of one state of a file on disk.
    struct Stamp {
        int64_t size = 0;
        int64_t modifiedNs = 0;
        int64_t changedNs = 0;
        uint64_t fileNumber = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Counts {
        int width = 0;
        int height = 0;
        int cells = 0;
        bool operator==(const Counts&) const = default;
    };

    // The stamp of `path` now; nothing when it cannot be looked at.
    static std::optional<Stamp> StampOf(const std::string& path);

    // Reads the cache file of the data folder `dataPath` through `files` (may be null: no
    // cache). A missing file is a first start; an unreadable one is reported and rebuilt.
    void Load(FileStore* files, const std::string& dataPath);
    // The counts kept for `path` in the state `stamp`; nothing when none are kept or the file
    // changed since (reported once per start by WarnChanged).
    std::optional<Counts> Find(const std::string& path, const Stamp& stamp);
    // Keeps the counts of `path` in the state `stamp`.
    void Put(const std::string& path, const Stamp& stamp, const Counts& counts);
    // One warning when files were counted again because they changed since the cache was made.
    void WarnChanged() const;
    // Writes the cache when it differs from the file: the entries found or put since Load, so
    // files that are gone are forgotten. False when it could not be written (a warning).
    bool Save();

    // Entries found, and entries looked for but not found, since Load (for tests and logs).
    int Hits() const { return _hits; }
    int Misses() const { return _misses; }

    // The file's text for `entries`, and back; Parse gives nothing (with `error`) when the text
    // is not such a file.
    struct Entry {
        Stamp stamp;
        Counts counts;
        bool operator==(const Entry&) const = default;
    };
    static std::string Format(const std::map<std::string, Entry>& entries);
    static std::optional<std::map<std::string, Entry>> Parse(const std::string& text,
                                                            std::string& error);

private:
    FileStore* _files = nullptr;
    std::string _path;
    std::map<std::string, Entry> _loaded;
    std::map<std::string, Entry> _used;
    std::vector<std::string> _changed;
    bool _rebuild = false;
    int _hits = 0;
    int _misses = 0;
};
