// Which picture file each record of a collection's save belongs to. The collection save holds
// its records by position only; for a collection whose pictures the player adds, removes and
// renames (My pictures), a small text file of our own beside the save lists the picture file
// names in record order, so each record stays with its file whatever happens to the others.
// A change of the order writes the names with the fingerprint of the save they are meant for,
// then the save, then the names alone: a start after a kill at any step pairs the save on the
// disk with the names it was written with. SaveData, MyPicturesCollection and the command line's
// import use it; it holds no state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/SaveCollection.h"

class FileStore;

class PictureRecordNames {
public:
    // The names file of the collection save at `savePath` (NAME.dat gives NAME.files).
    static std::string FilePath(const std::string& savePath);
    // A 64-bit fingerprint of a file's bytes, to tell one version of a save from another.
    static uint64_t Fingerprint(std::span<const uint8_t> bytes);
    // The file name (no folder) of each picture, in catalogue order.
    static std::vector<std::string> FileNames(const SaveCollection::Pictures& pictures);

    // The names that pair with the save whose bytes have `saveFingerprint`; nothing when there
    // is no names file (a folder from before it existed) or it cannot be read (said in `error`).
    static std::optional<std::vector<std::string>> Read(FileStore& files,
                                                        const std::string& savePath,
                                                        uint64_t saveFingerprint,
                                                        std::string& error);
    // Writes `saveBytes` to `savePath` and `names` (one per record) beside it, in the order
    // that keeps the pair readable after a kill at any step; `previous` are the names of the
    // save now on the disk. False with the reason when a write failed: the files on the disk
    // still pair (the old save with the old names, or the new with the new).
    static bool Write(FileStore& files, const std::string& savePath,
                      std::span<const uint8_t> saveBytes, const std::vector<std::string>& names,
                      const std::vector<std::string>& previous, std::string& error);

    // What Match did, for the log.
    struct Outcome {
        bool changed = false;  // the records were moved, added or dropped
        int kept = 0;          // records that found their file
        int added = 0;         // pictures that had no record: a fresh, open one each
        int dropped = 0;       // records whose file is gone
    };
    // Puts the records of `collection` in the order of `pictures`, each with the lock and
    // stitches of the record that `recordNames` gives its file. Without names the records are
    // taken in file order, as before the names file existed; a picture without a record gets a
    // fresh open one. A collection without records or locks is left to the usual checks.
    static Outcome Match(SaveCollection& collection,
                         const std::optional<std::vector<std::string>>& recordNames,
                         const SaveCollection::Pictures& pictures);
};
