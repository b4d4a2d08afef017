/*
 * Encodes, decodes and applies the list that ties save records to picture files. Write and Read
 * share one line format: the header and the names or, during a change of order, the header, a
 * pending line with a fingerprint, the new names, a separator and the old names. Read does not
 * look at the save itself, so its caller passes the Fingerprint of the save bytes it loaded. The
 * list it returns goes to Match, which rearranges levels and locks in memory only; a later Write
 * brings the disk in line.
 */
#include "core/PictureRecordNames.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "core/SaveFileFormat.h"
#include "engine/services/FileStore.h"

namespace {

// Read compares this line whole, so changing the text makes existing lists unreadable and their
// records are then taken in file order.
constexpr const char* HEADER = "stitchbook picture records 1";
constexpr const char* PENDING = "pending ";
constexpr const char* SEPARATOR = "--";
// Far more than any library's names; a larger file is not ours.
constexpr size_t MAX_BYTES = 16u << 20;

// Each name ends in a newline, the last too, so an empty last name survives: "a" and "" give
// "a\n\n", which getline splits back into two lines.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name;
        text += '\n';
    }
    return text;
}

// A view only: `text` must live until the write that uses it returns.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string PictureRecordNames::FilePath(const std::string& savePath) {
    const std::filesystem::path path(savePath);
    return (path.parent_path() / (path.stem().string() + ".files")).string();
}

// The value is stored in the pending line and compared at a later start, so a change to the mixing
// orphans any pending list on disk. For 20 bytes it mixes two whole words, a 4-byte tail and the
// size.
uint64_t PictureRecordNames::Fingerprint(std::span<const uint8_t> bytes) {
    // Eight bytes at a time, multiplied and folded, the size mixed in.
    uint64_t h = 0x243F6A8885A308D3ull ^ bytes.size();
    auto mix = [&h](uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, sizeof w);
        mix(w);
    }
    if (i < bytes.size()) {
        // Zero padding makes the tails "a" and "a\0" equal; the size mixed in tells such inputs
        // apart.
        uint64_t tail = 0;
        std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
        mix(tail);
    }
    mix(bytes.size());
    return h;
}

std::vector<std::string> PictureRecordNames::FileNames(const SaveCollection::Pictures& pictures) {
    std::vector<std::string> names;
    names.reserve(pictures.size());
    for (const PictureInfo& picture : pictures) {
        names.push_back(std::filesystem::path(picture.path).filename().string());
    }
    return names;
}

// With a pending line for F, new names b, a and old names a, b, a save with fingerprint F gets b,
// a and any other save gets a, b. A plain list is returned whatever the fingerprint.
std::optional<std::vector<std::string>> PictureRecordNames::Read(FileStore& files,
                                                                 const std::string& savePath,
                                                                 uint64_t saveFingerprint,
                                                                 std::string& error) {
    const std::string path = FilePath(savePath);
    // `error` stays untouched here, which is how a caller tells a missing list from an unusable
    // one.
    if (!files.Exists(path)) {
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> bytes = files.Read(path, MAX_BYTES);
    if (!bytes) {
        error = "'" + path + "' cannot be read or is too large";
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    if (!std::getline(in, line) || line != HEADER) {
        error = "'" + path + "' is not a list of picture records";
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::vector<std::string> previous;
    std::optional<uint64_t> pending;
    bool afterSeparator = false;
    while (std::getline(in, line)) {
        // Only a line before the first name can be the pending line, and the separator counts only
        // after one; otherwise both are taken as names.
        if (!pending && names.empty() && line.rfind(PENDING, 0) == 0) {
            uint64_t value = 0;
            if (std::sscanf(line.c_str() + std::strlen(PENDING), "%" SCNx64, &value) != 1) {
                error = "'" + path + "' has a broken line: " + line;
                return std::nullopt;
            }
            pending = value;
        } else if (pending && line == SEPARATOR) {
            afterSeparator = true;
        } else {
            // An empty line is a record whose picture is not known (it went before the names
            // were first written): it keeps its place, so the names after it stay on theirs.
            (afterSeparator ? previous : names).push_back(line);
        }
    }
    if (pending && !afterSeparator) {
        error = "'" + path + "' was cut short";
        return std::nullopt;
    }
    // A change of order that did not reach the save leaves the save with its earlier names.
    if (pending && *pending != saveFingerprint) {
        return previous;
    }
    return names;
}

bool PictureRecordNames::Write(FileStore& files, const std::string& savePath,
                               std::span<const uint8_t> saveBytes,
                               const std::vector<std::string>& names,
                               const std::vector<std::string>& previous, std::string& error) {
    const std::string path = FilePath(savePath);
    const std::string header = std::string(HEADER) + "\n";
    std::string reason;
    // Checked before the first write, so an oversized save leaves both files as they were.
    if (saveBytes.size() > SaveFileFormat::MAX_FILE_BYTES) {
        error = "'" + savePath + "' would be " + std::to_string(saveBytes.size()) +
                " bytes, more than the " + std::to_string(SaveFileFormat::MAX_FILE_BYTES) +
                " a save file may have";
        return false;
    }
    // With equal lists the old and the new save pair with the same names, so the pending step is
    // not needed.
    if (names != previous) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, Fingerprint(saveBytes));
        const std::string pending =
            header + PENDING + hex + "\n" + Join(names) + SEPARATOR + "\n" + Join(previous);
        if (!files.WriteAtomic(path, Bytes(pending), reason)) {
            error = "cannot write '" + path + "': " + reason;
            return false;
        }
    }
    // Must follow the pending list: from here on Read chooses between the two lists by the save
    // bytes it finds.
    if (!files.WriteAtomic(savePath, saveBytes, reason)) {
        error = "cannot write '" + savePath + "': " + reason;
        return false;
    }
    if (!files.WriteAtomic(path, Bytes(header + Join(names)), reason)) {
        // The pending names still pair with the new save, so nothing is lost.
        error = "cannot write '" + path + "': " + reason;
        return false;
    }
    return true;
}

// For records a, b, c and pictures b, d, b takes record 1 at place 0, d gets a fresh level, and
// the outcome is kept 1, added 1, dropped 3 - 1 = 2.
PictureRecordNames::Outcome PictureRecordNames::Match(
    SaveCollection& collection, const std::optional<std::vector<std::string>>& recordNames,
    const SaveCollection::Pictures& pictures) {
    Outcome outcome;
    if (!collection.Levels || !collection.IsLevelLocked) {
        return outcome;
    }
    std::vector<std::optional<LevelImage>>& levels = *collection.Levels;
    std::vector<bool>& locks = *collection.IsLevelLocked;
    const std::vector<std::string> files = FileNames(pictures);
    // Without names, the records are those of the files in order, as they were written.
    const std::vector<std::string>& names = recordNames ? *recordNames : files;
    std::map<std::string, size_t> recordOf;
    for (size_t i = 0; i < levels.size() && i < names.size(); ++i) {
        // emplace keeps the first of equal names; a later record with the same name is never
        // matched and counts as dropped, as does a record beyond the end of the names.
        recordOf.emplace(names[i], i);
    }
    std::vector<std::optional<LevelImage>> matched;
    std::vector<bool> matchedLocks;
    matched.reserve(pictures.size());
    matchedLocks.reserve(pictures.size());
    for (size_t p = 0; p < pictures.size(); ++p) {
        const auto it = recordOf.find(files[p]);
        if (it == recordOf.end()) {
            // A picture that came without a record (an import cut short, a file put there by
            // hand): fresh and open.
            matched.emplace_back(LevelImage(pictures[p]));
            matchedLocks.push_back(false);
            ++outcome.added;
            outcome.changed = true;
            continue;
        }
        const size_t r = it->second;
        outcome.changed = outcome.changed || r != p;
        matched.push_back(std::move(levels[r]));
        matchedLocks.push_back(r < locks.size() ? static_cast<bool>(locks[r]) : false);
        // The level was moved out, so a second picture with the same file name must not find this
        // record again; it gets a fresh one.
        recordOf.erase(it);
        ++outcome.kept;
    }
    outcome.dropped = static_cast<int>(levels.size()) - outcome.kept;
    // Compares the old sizes, so it must run before the new vectors are moved in. A lock list of
    // the wrong length counts as a change even when each record stayed in place.
    outcome.changed = outcome.changed || outcome.dropped > 0 || locks.size() != levels.size();
    levels = std::move(matched);
    locks = std::move(matchedLocks);
    return outcome;
}
