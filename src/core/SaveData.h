// The player's persistent state: settings and flags, the selected collection and level, and one
// SaveCollection per collection of the catalogue. ModelController owns it (as Data); it is read
// and repaired at start-up and written only by SaveCurrentCollection and SaveAll.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <set>
#include <vector>

#include "core/SaveCollection.h"

class ModelController;

class SaveData {
public:
    using Images = std::vector<SaveCollection::Pictures>;

    static constexpr const char* NAME_SAVE = "save";
    static constexpr const char* NAME_COLLECTION = "save_collection_";
    static constexpr const char* DATA_FORMAT = ".dat";

    // Written to the main file, in this order.
    int32_t CollectionIndex = 0;
    int32_t LevelIndex = 0;
    bool IsSoundOn = true;
    bool IsFirstStart = true;
    bool IsCollectionsOpened = true;
    int32_t LaunchCount = 0;
    // Never written to the main file; each element has its own collection file.
    std::vector<SaveCollection> Collections;

    // A fresh save with the defaults above and no collections (what GeteDefaultSave gives).
    SaveData() = default;
    // Reads the save files of the owner's data folder and repairs them against `images`;
    // anything missing or unreadable is replaced and every file rewritten.
    SaveData(const Images& images, ModelController* owner);

    static SaveData GeteDefaultSave(ModelController* owner);

    // Writes save.dat and the selected collection's file.
    void SaveCurrentCollection();
    // Writes save.dat and every collection file, then calls `after` (if any).
    void SaveAll(const std::function<void()>& after = {});
    // The same on the way out: a file whose bytes are those it was last read or written with
    // in this run, and which is still there, is left as it is, so quitting with a large
    // library writes and syncs only what changed.
    void SaveAllChanged(const std::function<void()>& after = {});
    // Counts a launch; from the second counted launch on raises "SHOW_RATE_PANEL".
    void IncLaunchCount();
    void SetReviewPassed();
    void SetPassFirstStart();

    // The record of level `index` of the selected collection, or null with a warning.
    LevelImage* TryGetLevel(int index);
    bool IsImageLocked(int index) const;
    void SetImageUnlocked(int index);
    // Records one cell of the current level in memory (not during the tutorial).
    void SetPixelInCurrentLevel(int pixelIndex, bool value, float percentage);
    // The Percentage of the current level; 0 when it has no record.
    float CurrentImageProgress() const;

    // The files of the data folder `dataPath`.
    static std::string MainFilePath(const std::string& dataPath);
    // Copies of unusable files kept at most per save file.
    static constexpr int MAX_BACKUPS = 10000;
    // Where an unusable file at `path` is moved aside: NAME.corrupt, or NAME.corrupt.1, .2 ...
    // when earlier copies are there; empty when all MAX_BACKUPS names are taken (the file is
    // then left alone, never written over a copy).
    static std::string FreeBackupPath(const std::string& path);
    static std::string CollectionFilePath(const std::string& dataPath, int collectionIndex);

    // Writes the collection file of `collectionIndex` together with the file names of its
    // pictures (in the owner's catalogue), whose records it holds in that order; `previous` are
    // the names of the file on the disk. For a collection whose records belong to their files.
    bool WriteCollectionWithNames(int collectionIndex, const std::vector<std::string>& previous);

private:
    // Puts the records of a collection keyed by file in the order of `pictures`; the names the
    // file on the disk pairs with in `onDisk`. True when the file and its names must be written.
    bool MatchRecordsToFiles(SaveCollection& collection, const SaveCollection::Pictures& pictures,
                             const std::string& path, int collectionIndex,
                             std::vector<std::string>& onDisk);
    void WriteEverything(bool unchangedToo, const std::function<void()>& after);
    // `unchangedToo` false leaves a file alone whose bytes are known to be on the disk already.
    bool WriteMainFile(bool unchangedToo = true);
    bool WriteCollectionFile(int collectionIndex, bool unchangedToo = true);
    // Writes one file; a failing file logs one error until it is written again, so a full or
    // read-only disk does not fill the log at every autosave.
    bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                   const std::string& what, bool unchangedToo = true);
    SaveCollection* SelectedCollection();
    const SaveCollection* SelectedCollection() const;

    bool IsKept(const std::string& path) const;

    ModelController* _modelController = nullptr;
    // What the last SaveAll wrote, when every file of it was written; empty otherwise.
    std::vector<std::vector<uint8_t>> _savedAll;
    // Save files that could be neither read nor moved aside: left alone, never written in this
    // run, so whatever they hold is still there for a later run.
    std::vector<std::string> _keptFiles;
    // Files whose last write failed: their error is logged, and each later save retries them.
    std::set<std::string> _failingFiles;
    std::set<int> _unsavedCollections;
    // A fingerprint of the bytes each save file was last read or written with in this run.
    std::map<std::string, uint64_t> _bytesOnDisk;
    // The collection whose records belong to their files (My pictures), the names its file on
    // the disk pairs with, and whether the file must next be written with its names.
    int _keyedCollection = -1;
    std::vector<std::string> _keyedOnDisk;
    bool _keyedNamesStale = false;
};
