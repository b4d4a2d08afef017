// The saved state of one collection: which levels are locked and each level's fill state. A
// plain record owned by SaveData; each one is written to its own collection file.
#pragma once

#include <optional>
#include <vector>

#include "core/LevelImage.h"
#include "core/PictureInfo.h"

class SaveCollection {
public:
    // The catalogue's pictures of the collection, in level order: sizes and cell counts.
    using Pictures = std::vector<PictureInfo>;

    // Missing when the file held a null reference; the checks below repair it.
    std::optional<std::vector<bool>> IsLevelLocked;
    std::optional<std::vector<std::optional<LevelImage>>> Levels;

    // An empty record, as read back from a file.
    SaveCollection() = default;
    // A fresh collection for `pictures`: initial locks, nothing stitched.
    explicit SaveCollection(const Pictures& pictures);

    // The first ceil(0.34 * n) levels open, the rest locked (0.34 and the product in single
    // precision, so 50 levels open 17).
    static std::vector<bool> CreateLockers(int imageCount);
    static std::vector<std::optional<LevelImage>> CreateLevels(const Pictures& pictures);
    // False for a catalogue slot whose file is broken for now (a picture without pixels): it
    // cannot be opened, and its saved record is kept as it is.
    static bool IsUsable(const PictureInfo& picture);

    // Checks a loaded collection against its pictures and repairs what no longer fits, with a
    // warning for each repair. True when nothing had to be repaired.
    static bool CheckSaveCollection(SaveCollection& collection, const Pictures& pictures,
                                    int collectionIndex);
    static bool IsLockersValid(const std::optional<std::vector<bool>>& locks, int imageCount);
    static bool IsLevelsValid(const std::optional<std::vector<std::optional<LevelImage>>>& levels,
                              int imageCount);

    bool operator==(const SaveCollection&) const = default;
};
