/*
 * Keeps picture sizes and cell counts between starts in a text file with one line per picture and
 * a checksum line at the end. Load parses that file into _loaded; Find answers from there and
 * copies each hit to _used, and Put adds newly counted pictures to _used. Save writes _used, so an
 * entry neither found nor put since Load drops out. Load must therefore come first, and Save after
 * the last lookup.
 */
#include "core/PictureCellCache.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

#include "engine/Log.h"
#include "engine/services/FileStore.h"

namespace {

constexpr int64_t NS_PER_SECOND = 1000000000;
// A picture larger than this is refused by the loader, so no kept entry may claim it.
constexpr int MAX_SIDE = 4096;

// Takes one number and the space behind it off the front of `line`, leaving the remainder for the
// next call. An empty field, trailing characters as in "12x" or a number too large for T fail, and
// `line` then stays where it was.
template <typename T>
bool ReadNumber(std::string_view& line, T& value) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) {
        return false;
    }
    const std::string_view field = line.substr(0, space);
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) {
        return false;
    }
    line.remove_prefix(space + 1);
    return true;
}

// FNV-1a over the entry lines: a file cut short, a flipped bit or a hand edit that still
// parses is caught, so a count is never taken from a damaged file.
uint64_t Checksum(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        // The product wraps modulo 2^64, which the hash relies on. Reading the text as unsigned
        // char keeps bytes above 127 from being sign-extended.
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

constexpr std::string_view CHECK = "check ";

// The path stands unescaped at the end of its line, so spaces are fine but a line break would
// split the entry in two.
bool IsKeptPath(std::string_view path) {
    return !path.empty() && path.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<PictureCellCache::Stamp> PictureCellCache::StampOf(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a linked picture gets the stamp of its target.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    Stamp stamp;
    stamp.size = static_cast<int64_t>(info.st_size);
    // The seconds are widened to 64 bits before the multiplication: 2 s and 5 ns become
    // 2000000005.
    stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * NS_PER_SECOND + info.st_mtim.tv_nsec;
    // The status-change time also moves when a tool sets the modification time back to its old
    // value.
    stamp.changedNs = static_cast<int64_t>(info.st_ctim.tv_sec) * NS_PER_SECOND + info.st_ctim.tv_nsec;
    stamp.fileNumber = static_cast<uint64_t>(info.st_ino);
    return stamp;
}

std::string PictureCellCache::Format(const std::map<std::string, Entry>& entries) {
    std::string text = HEADER;
    text += '\n';
    for (const auto& [path, e] : entries) {
        // Seven numbers come before the path, which goes last because it may contain spaces: "120
        // 5 6 9 2 3 4 a b.png" is size 120, times 5 and 6, file number 9, and a 2 x 3 picture with
        // 4 cells.
        for (int64_t n : {e.stamp.size, e.stamp.modifiedNs, e.stamp.changedNs}) {
            text += std::to_string(n);
            text += ' ';
        }
        text += std::to_string(e.stamp.fileNumber);
        for (int n : {e.counts.width, e.counts.height, e.counts.cells}) {
            text += ' ';
            text += std::to_string(n);
        }
        text += ' ';
        text += path;
        text += '\n';
    }
    // Taken before the check line is added, so it covers the header, the entries and the newline
    // of the last one. Parse must hash exactly the same range.
    const uint64_t check = Checksum(text);
    text += CHECK;
    text += std::to_string(check);
    text += '\n';
    return text;
}

std::optional<std::map<std::string, PictureCellCache::Entry>> PictureCellCache::Parse(
    const std::string& text, std::string& error) {
    std::string_view rest(text);
    const size_t headerEnd = rest.find('\n');
    if (headerEnd == std::string_view::npos || rest.substr(0, headerEnd) != HEADER) {
        error = "it does not start with '" + std::string(HEADER) + "'";
        return std::nullopt;
    }
    // The last line holds the checksum of everything before it.
    const size_t checkAt = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    uint64_t check = 0;
    std::string_view checkLine =
        checkAt == std::string::npos ? std::string_view() : std::string_view(text).substr(checkAt + 1);
    // The prefix has 6 characters, so the shortest valid line has 8: the prefix, one digit and the
    // newline.
    if (checkLine.size() < CHECK.size() + 2 || checkLine.substr(0, CHECK.size()) != CHECK ||
        checkLine.back() != '\n') {
        error = "it has no checksum line";
        return std::nullopt;
    }
    checkLine.remove_prefix(CHECK.size());
    checkLine.remove_suffix(1);
    const auto [checkEnd, checkEc] =
        std::from_chars(checkLine.data(), checkLine.data() + checkLine.size(), check);
    if (checkEc != std::errc() || checkEnd != checkLine.data() + checkLine.size() ||
        check != Checksum(std::string_view(text).substr(0, checkAt + 1))) {
        error = "its checksum does not match its entries";
        return std::nullopt;
    }
    // Without entries checkAt equals headerEnd, the length is 0 and the result is an empty map,
    // not an error.
    rest = std::string_view(text).substr(headerEnd + 1, checkAt + 1 - (headerEnd + 1));
    std::map<std::string, Entry> entries;
    int lineNumber = 1;
    while (!rest.empty()) {
        ++lineNumber;
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + " is cut short";
            return std::nullopt;
        }
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        Entry e;
        // The fields must be read in the order Format writes them. The chain stops at the first
        // failure; after the seventh number `line` holds just the path.
        const bool numbers = ReadNumber(line, e.stamp.size) && ReadNumber(line, e.stamp.modifiedNs) &&
                             ReadNumber(line, e.stamp.changedNs) &&
                             ReadNumber(line, e.stamp.fileNumber) &&
                             ReadNumber(line, e.counts.width) && ReadNumber(line, e.counts.height) &&
                             ReadNumber(line, e.counts.cells);
        // A 2 x 3 picture may have 0 to 6 cells; 7 makes the line invalid.
        const bool sane = numbers && e.stamp.size >= 0 && e.counts.width > 0 &&
                          e.counts.width <= MAX_SIDE && e.counts.height > 0 &&
                          e.counts.height <= MAX_SIDE && e.counts.cells >= 0 &&
                          static_cast<int64_t>(e.counts.cells) <=
                              static_cast<int64_t>(e.counts.width) * e.counts.height;
        // emplace refuses a path that is already there, so a duplicate is an error too. One bad
        // line discards the whole file.
        if (!sane || !IsKeptPath(line) || !entries.emplace(std::string(line), e).second) {
            error = "line " + std::to_string(lineNumber) + " is not an entry";
            return std::nullopt;
        }
    }
    return entries;
}

void PictureCellCache::Load(FileStore* files, const std::string& dataPath) {
    _files = files;
    // Without a data folder the name is relative to the working directory.
    _path = dataPath.empty() ? std::string(FILE_NAME) : dataPath + "/" + FILE_NAME;
    _loaded.clear();
    _used.clear();
    _changed.clear();
    _rebuild = false;
    _hits = _misses = 0;
    // A write cut short leaves its temporary file; the cache itself is still whole.
    if (_files && _files->Exists(_path + ".tmp")) {
        _files->Remove(_path + ".tmp");
    }
    if (_files == nullptr || !_files->Exists(_path)) {
        // A missing file does not set _rebuild: if no picture is kept either, Save finds two empty
        // maps and writes nothing.
        Log::Info(FormatText("No picture cell cache at '{0}': every picture is counted", {_path}));
        return;
    }
    std::optional<std::vector<uint8_t>> bytes = _files->Read(_path, MAX_BYTES);
    std::string error;
    std::optional<std::map<std::string, Entry>> entries;
    if (!bytes) {
        error = "it cannot be read or is too large";
    } else {
        entries = Parse(std::string(bytes->begin(), bytes->end()), error);
    }
    if (!entries) {
        Log::Warning(FormatText("Picture cell cache '{0}' is unusable ({1}); every picture is "
                                "counted again and the cache rebuilt",
                                {_path, error}));
        // _loaded is empty here, so without this flag a Save with nothing to keep would see no
        // difference and leave the unusable file in place.
        _rebuild = true;
        return;
    }
    _loaded = std::move(*entries);
}

std::optional<PictureCellCache::Counts> PictureCellCache::Find(const std::string& path,
                                                               const Stamp& stamp) {
    const auto it = _loaded.find(path);
    if (it == _loaded.end()) {
        ++_misses;
        return std::nullopt;
    }
    if (!(it->second.stamp == stamp)) {
        ++_misses;
        // The path is known but its stamp differs, so it counts as a miss and is also noted for
        // WarnChanged.
        _changed.push_back(path);
        return std::nullopt;
    }
    ++_hits;
    // This copy is what carries the entry over into the next file.
    _used[path] = it->second;
    return it->second.counts;
}

void PictureCellCache::Put(const std::string& path, const Stamp& stamp, const Counts& counts) {
    // Parse refuses a file with an empty size in it, so a picture without one is not kept and is a
    // miss again at the next start.
    if (IsKeptPath(path) && counts.width > 0 && counts.height > 0) {
        _used[path] = Entry{stamp, counts};
    }
}

void PictureCellCache::WarnChanged() const {
    if (_changed.empty()) {
        return;
    }
    Log::Warning(FormatText("{0} pictures changed since they were counted (the first: '{1}'); "
                            "they were counted again",
                            {std::to_string(_changed.size()), _changed.front()}));
}

bool PictureCellCache::Save() {
    if (_files == nullptr) {
        return false;
    }
    // Three entries loaded and two used differ in size, so the file is rewritten without the
    // third; equal maps cost no write.
    if (!_rebuild && _used.size() == _loaded.size() && _used == _loaded) {
        return true;
    }
    const std::string text = Format(_used);
    std::string error;
    if (!_files->WriteAtomic(_path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                             error)) {
        Log::Warning(FormatText("Picture cell cache '{0}' could not be written ({1}); the next "
                                "start counts the pictures again",
                                {_path, error}));
        return false;
    }
    // _loaded now mirrors the file, so a second Save without changes writes nothing. After a
    // failed write neither field is touched and a later Save tries again.
    _loaded = _used;
    _rebuild = false;
    return true;
}
