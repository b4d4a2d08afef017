/*
 * Builds a collection's record from its pictures and repairs a loaded one in place. Locks and
 * levels are parallel lists in which index i belongs to picture i, so the list lengths are checked
 * before single levels are compared. A list that is missing or of the wrong length is replaced
 * whole, while a level that does not fit its picture is reset alone.
 */
#include "core/SaveCollection.h"

#include <cmath>

#include "engine/Log.h"

SaveCollection::SaveCollection(const Pictures& pictures)
    : IsLevelLocked(CreateLockers(static_cast<int>(pictures.size()))),
      Levels(CreateLevels(pictures)) {}

std::vector<bool> SaveCollection::CreateLockers(int imageCount) {
    if (imageCount <= 0) {
        return {};
    }
    // Single precision on purpose: 0.34f * 50 rounds up to 17, which is what players have.
    const float product = 0.34f * static_cast<float>(imageCount);
    // Rounding up leaves at least one level open in a collection that has pictures: 1 picture
    // gives 0.34 and opens 1, 3 give about 1.02 and open 2.
    const int open = static_cast<int>(std::ceil(product));
    std::vector<bool> locks(static_cast<size_t>(imageCount), false);
    for (int i = open; i < imageCount; ++i) {
        locks[static_cast<size_t>(i)] = true;
    }
    return locks;
}

std::vector<std::optional<LevelImage>> SaveCollection::CreateLevels(const Pictures& pictures) {
    std::vector<std::optional<LevelImage>> levels;
    levels.reserve(pictures.size());
    for (const auto& picture : pictures) {
        levels.emplace_back(LevelImage(picture));
    }
    return levels;
}

bool SaveCollection::IsUsable(const PictureInfo& picture) { return picture.HasPixels(); }

bool SaveCollection::IsLockersValid(const std::optional<std::vector<bool>>& locks, int imageCount) {
    return locks && locks->size() == static_cast<size_t>(imageCount);
}

bool SaveCollection::IsLevelsValid(const std::optional<std::vector<std::optional<LevelImage>>>& levels,
                                   int imageCount) {
    return levels && levels->size() == static_cast<size_t>(imageCount);
}

bool SaveCollection::CheckSaveCollection(SaveCollection& collection, const Pictures& pictures,
                                         int collectionIndex) {
    const int n = static_cast<int>(pictures.size());
    bool result = true;
    if (!IsLockersValid(collection.IsLevelLocked, n)) {
        // Only the locks return to their initial state; the levels are still checked below and
        // keep their stitches if they fit.
        collection.IsLevelLocked = CreateLockers(n);
        Log::Warning("Lockers are not valid!");
        result = false;
    }
    if (!IsLevelsValid(collection.Levels, n)) {
        collection.Levels = CreateLevels(pictures);
        Log::Warning("Levels are not valid!");
        // The new levels were made from these same pictures, so comparing them one by one is not
        // needed.
        return false;
    }
    const std::string collectionText = std::to_string(collectionIndex);
    for (int i = 0; i < n; ++i) {
        std::optional<LevelImage>& record = (*collection.Levels)[static_cast<size_t>(i)];
        const PictureInfo& picture = pictures[static_cast<size_t>(i)];
        const char* warning = nullptr;
        // This test must come before the comparisons: a broken picture is 0 x 0, so its saved
        // record would look different and be reset.
        if (!IsUsable(picture)) {
            // The file is broken for now: its record waits, untouched, for a usable one.
            if (!record) {
                // Filling a null record here gives no warning but still counts as a repair.
                record = LevelImage(picture);
                result = false;
            }
            continue;
        }
        // Null is tested first because the later conditions read through the record.
        if (!record) {
            warning = "Level ({0}) save from collection ({1}) is null!";
        } else if (record->Width != picture.width || record->Height != picture.height) {
            warning = "Level ({0}) resolution from collection ({1}) is different!";
        } else if (record->PixelsCount != picture.cells) {
            warning = "Level ({0}) image from collection ({1}) is different!";
        } else if (!record->Pixels ||
                   record->Pixels->size() < static_cast<size_t>(record->PixelsCount)) {
            // A record whose cell list is shorter than its cell count would be read past its end.
            warning = "Level ({0}) stitches from collection ({1}) are incomplete!";
        }
        if (warning) {
            // Drops this level's saved stitches; its lock and the other levels stay as they are.
            record = LevelImage(picture);
            Log::Warning(FormatText(warning, {std::to_string(i), collectionText}));
            result = false;
        }
    }
    return result;
}
