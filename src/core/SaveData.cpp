#include "core/SaveData.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/PictureRecordNames.h"
#include "core/SaveFileFormat.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/FileStore.h"

namespace {

constexpr size_t MAX_SAVE_FILE_BYTES = SaveFileFormat::MAX_FILE_BYTES;

// The file service and the folder path travel together. A null `files` means there is no storage,
// and the helpers below test for it before they use `path`.
struct Folder {
    FileStore* files = nullptr;
    std::string path;
};

// Looked up from the owner at each use instead of being stored in SaveData. Without an owner the
// result has null `files`, so loading finds nothing and WriteFile returns false.
Folder FolderOf(ModelController* owner) {
    if (owner == nullptr) {
        return {};
    }
    Services& services = owner->GetScene().GetServices();
    return {services.files, services.dataPath};
}

// Missing and Unreadable both lead to fresh data. Kept does too, but its path must also be
// remembered so that later saves leave the file alone. Read says that the bytes were parsed, not
// that they hold the kind of record the caller wants.
enum class FileState { Missing, Unreadable, Kept, Read };

uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    return PictureRecordNames::Fingerprint(bytes);
}

// Reads `path`. A file that exists but cannot be used (no permission, an I/O error, over the
// size limit, not a save file, a folder) is renamed to NAME.corrupt (or the first free
// NAME.corrupt.N), which needs no read, so its bytes
// stay on the disk for recovery and a fresh file can take its place. When even the rename
// fails the file is kept: it is left alone and not written in this run.
FileState ReadSaveFile(const Folder& folder, const std::string& path,
                       SaveFileFormat::ReadResult& result, std::map<std::string, uint64_t>& seen) {
    if (!folder.files) {
        return FileState::Missing;
    }
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    const bool inTheWay = type != std::filesystem::file_type::not_found &&
                          type != std::filesystem::file_type::none &&
                          type != std::filesystem::file_type::regular;
    if (!inTheWay && !folder.files->Exists(path)) {
        return FileState::Missing;
    }
    std::string reason;
    if (inTheWay) {
        // A folder (or a device) where the save belongs would stop it saving on every run.
        reason = "it is not a file";
    } else if (std::optional<std::vector<uint8_t>> bytes =
                   folder.files->Read(path, MAX_SAVE_FILE_BYTES)) {
        result = SaveFileFormat::Read(*bytes);
        if (result.kind != SaveFileFormat::ReadResult::Kind::Unreadable) {
            seen[path] = Fingerprint(*bytes);
            return FileState::Read;
        }
        reason = result.error;
    } else {
        reason = "it cannot be read or is too large";
    }
    const std::string backup = SaveData::FreeBackupPath(path);
    std::string error = backup.empty() ? "every name for a copy is taken" : "";
    if (backup.empty() || !folder.files->Move(path, backup, error)) {
        Log::Error(FormatText("Save file '{0}' is unreadable ({1}) and cannot be moved aside "
                              "({2}); it is left alone and not written until the next start",
                              {path, reason, error}));
        return FileState::Kept;
    }
    Log::Warning(FormatText("Save file '{0}' is unreadable ({1}); it was moved to '{2}'",
                            {path, reason, backup}));
    return FileState::Unreadable;
}

// A write cut short by a crash or a power cut leaves its temporary file beside the save, which
// is still whole; the half-written bytes are of no use to anyone.
void RemoveUnfinishedWrite(const Folder& folder, const std::string& path) {
    // The constructor calls this before it reads the save of the same name. A failure to remove is
    // logged and loading goes on, because the save itself is not affected.
    const std::string temp = path + ".tmp";
    if (folder.files && folder.files->Exists(temp)) {
        if (folder.files->Remove(temp)) {
            Log::Info(FormatText("Removed '{0}', left by a save that was cut short", {temp}));
        } else {
            Log::Warning(FormatText("Cannot remove '{0}', left by a save that was cut short",
                                    {temp}));
        }
    }
}

}  // namespace

std::string SaveData::FreeBackupPath(const std::string& path) {
    // Each copy set aside keeps its own name: an earlier one may be the only copy of much play.
    auto taken = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::symlink_status(name, ec).type() !=
               std::filesystem::file_type::not_found;
    };
    std::string backup = path + ".corrupt";
    for (int n = 1; taken(backup); ++n) {
        if (n >= MAX_BACKUPS) {
            return {};  // every name is taken: the file stays where it is
        }
        backup = path + ".corrupt." + std::to_string(n);
    }
    return backup;
}

// For the data folder "data" this gives "data/save.dat".
std::string SaveData::MainFilePath(const std::string& dataPath) {
    return dataPath + "/" + NAME_SAVE + DATA_FORMAT;
}

// The index is appended without padding: folder "data" and index 3 give
// "data/save_collection_3.dat". It is the position in the catalogue, so reordering the catalogue
// would pair old progress with other pictures.
std::string SaveData::CollectionFilePath(const std::string& dataPath, int collectionIndex) {
    return dataPath + "/" + NAME_COLLECTION + std::to_string(collectionIndex) + DATA_FORMAT;
}

bool SaveData::MatchRecordsToFiles(SaveCollection& collection,
                                   const SaveCollection::Pictures& pictures,
                                   const std::string& path, int collectionIndex,
                                   std::vector<std::string>& onDisk) {
    const Folder folder = FolderOf(_modelController);
    std::string error;
    const std::optional<std::vector<std::string>> names =
        PictureRecordNames::Read(*folder.files, path, _bytesOnDisk[path], error);
    if (!error.empty()) {
        Log::Warning(FormatText("{0}; the records are taken in file order", {error}));
    }
    const std::vector<std::string> files = PictureRecordNames::FileNames(pictures);
    if (names) {
        onDisk = *names;
    } else {
        // Without names the records were those of the first files, in order.
        const size_t records = collection.Levels ? collection.Levels->size() : 0;
        onDisk.assign(files.begin(),
                      files.begin() + static_cast<std::ptrdiff_t>(std::min(records, files.size())));
    }
    const PictureRecordNames::Outcome outcome =
        PictureRecordNames::Match(collection, names, pictures);
    if (outcome.added > 0 || outcome.dropped > 0) {
        Log::Info(
            FormatText("Collection ({0}): {1} pictures kept their records, {2} new "
                       "pictures got fresh ones, {3} records of pictures that are gone "
                       "were dropped",
                       {std::to_string(collectionIndex), std::to_string(outcome.kept),
                        std::to_string(outcome.added), std::to_string(outcome.dropped)}));
    }
    return outcome.changed || !names || onDisk != files;
}

bool SaveData::WriteCollectionWithNames(int collectionIndex,
                                        const std::vector<std::string>& previous) {
    const Folder folder = FolderOf(_modelController);
    if (!folder.files || !_modelController || collectionIndex < 0 ||
        collectionIndex >= static_cast<int>(Collections.size()) ||
        collectionIndex >= static_cast<int>(_modelController->Images().size())) {
        return false;
    }
    const std::string path = CollectionFilePath(folder.path, collectionIndex);
    if (IsKept(path)) {
        return false;
    }
    const std::vector<uint8_t> bytes =
        SaveFileFormat::WriteSaveCollection(Collections[static_cast<size_t>(collectionIndex)]);
    const std::vector<std::string> names = PictureRecordNames::FileNames(
        _modelController->Images()[static_cast<size_t>(collectionIndex)]);
    _keyedCollection = collectionIndex;
    std::string error;
    if (!PictureRecordNames::Write(*folder.files, path, bytes, names, previous, error)) {
        if (!_keyedNamesStale) {
            Log::Error(FormatText("Collection ({0}) was not saved with its picture names: {1}",
                                  {std::to_string(collectionIndex), error}));
        }
        // Until the pair is written, the file is written only with its names.
        _keyedNamesStale = true;
        _keyedOnDisk = previous;
        _unsavedCollections.insert(collectionIndex);
        return false;
    }
    _keyedNamesStale = false;
    _keyedOnDisk = names;
    _bytesOnDisk[path] = Fingerprint(bytes);
    _unsavedCollections.erase(collectionIndex);
    return true;
}

// The defaults are the member initializers in the class. The result has no collections, and its
// owner is set so that it could be saved.
SaveData SaveData::GeteDefaultSave(ModelController* owner) {
    SaveData save;
    save._modelController = owner;
    return save;
}

SaveData::SaveData(const Images& images, ModelController* owner) : _modelController(owner) {
    const Folder folder = FolderOf(owner);
    if (folder.files) {
        std::string error;
        if (!folder.files->MakeFolder(folder.path, error)) {
            Log::Error(FormatText("Save folder unavailable: {0}", {error}));
        }
    }
    bool ok = true;

    SaveData loaded = GeteDefaultSave(owner);
    SaveFileFormat::ReadResult result;
    const std::string mainPath = MainFilePath(folder.path);
    RemoveUnfinishedWrite(folder, mainPath);
    FileState mainState = ReadSaveFile(folder, mainPath, result, _bytesOnDisk);
    if (mainState == FileState::Kept) {
        _keptFiles.push_back(mainPath);
    }
    if (mainState == FileState::Read && result.kind == SaveFileFormat::ReadResult::Kind::SaveData) {
        loaded = result.saveData;
    } else {
        if (mainState == FileState::Read) {
            Log::Warning(FormatText("Save file '{0}' holds no main save record", {mainPath}));
        }
        ok = false;
    }
    CollectionIndex = loaded.CollectionIndex;
    IsSoundOn = loaded.IsSoundOn;
    IsFirstStart = loaded.IsFirstStart;
    IsCollectionsOpened = loaded.IsCollectionsOpened;
    LaunchCount = loaded.LaunchCount;
    LevelIndex = 0;  // the level is chosen anew in every run

    const int collectionCount = static_cast<int>(images.size());
    if (CollectionIndex < 0 || (CollectionIndex >= collectionCount && collectionCount > 0)) {
        Log::Warning(FormatText("Saved collection index ({0}) is outside the catalogue; using collection 0",
                                {std::to_string(CollectionIndex)}));
        CollectionIndex = 0;
        ok = false;
    }

    Collections.clear();
    Collections.reserve(images.size());
    // My pictures: its records belong to their files, not to their places.
    const int keyedCollection = owner ? owner->MyPicturesIndex() : -1;
    bool keyedWrite = true;  // a fresh record has no names yet
    std::vector<std::string> keyedOnDisk;
    for (int i = 0; i < collectionCount; ++i) {
        const SaveCollection::Pictures& pictures = images[static_cast<size_t>(i)];
        const std::string path = CollectionFilePath(folder.path, i);
        RemoveUnfinishedWrite(folder, path);
        SaveFileFormat::ReadResult collectionResult;
        FileState state = ReadSaveFile(folder, path, collectionResult, _bytesOnDisk);
        if (state == FileState::Kept) {
            _keptFiles.push_back(path);
        }
        const bool keyedByFile = i == keyedCollection;
        if (state == FileState::Read &&
            collectionResult.kind == SaveFileFormat::ReadResult::Kind::SaveCollection) {
            SaveCollection collection = std::move(collectionResult.collection);
            if (pictures.empty() && collection.Levels && !collection.Levels->empty()) {
                // The collection's folder is missing or unreadable: its progress waits, as it
                // stands, for the pictures to come back.
                Log::Info(FormatText("Collection ({0}) has no pictures; its saved progress is kept",
                                     {std::to_string(i)}));
                Collections.push_back(std::move(collection));
                continue;
            }
            if (keyedByFile) {
                keyedWrite = MatchRecordsToFiles(collection, pictures, path, i, keyedOnDisk);
            }
            if (owner) {
                // `pictures` are the owner's: settling a cached count updates them.
                owner->SettleCountsWith(i, collection);
            }
            ok = SaveCollection::CheckSaveCollection(collection, pictures, i) && ok;
            Collections.push_back(std::move(collection));
        } else {
            if (state == FileState::Read) {
                Log::Warning(FormatText("Save file '{0}' holds no collection record", {path}));
            }
            Collections.emplace_back(pictures);
            ok = false;
        }
        if (keyedByFile && keyedWrite) {
            // The records now follow the files: the save and its names go out together before
            // anything else is written.
            WriteCollectionWithNames(i, keyedOnDisk);
        }
    }

    if (ok) {
        Log::Info("Save successfully loaded!");
    } else {
        Log::Info("Save is invalid or does not exist!");
        SaveAll();
    }
}

// Null when the index does not fit, for example with no collections at all. The pointer leads into
// Collections and is not valid after that vector is resized.
SaveCollection* SaveData::SelectedCollection() {
    if (CollectionIndex < 0 || CollectionIndex >= static_cast<int>(Collections.size())) {
        return nullptr;
    }
    return &Collections[static_cast<size_t>(CollectionIndex)];
}

const SaveCollection* SaveData::SelectedCollection() const {
    return const_cast<SaveData*>(this)->SelectedCollection();
}

bool SaveData::IsKept(const std::string& path) const {
    return std::find(_keptFiles.begin(), _keptFiles.end(), path) != _keptFiles.end();
}

bool SaveData::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes,
                         const std::string& what, bool unchangedToo) {
    const Folder folder = FolderOf(_modelController);
    if (!folder.files || IsKept(path)) {
        return false;
    }
    const uint64_t fingerprint = Fingerprint(bytes);
    if (!unchangedToo && _failingFiles.count(path) == 0) {
        auto known = _bytesOnDisk.find(path);
        if (known != _bytesOnDisk.end() && known->second == fingerprint &&
            folder.files->Exists(path)) {
            return true;  // the file holds these very bytes
        }
    }
    std::string error;
    if (bytes.size() > MAX_SAVE_FILE_BYTES) {
        // The next start would refuse it and lose everything in it: the file on the disk stays.
        if (_failingFiles.insert(path).second) {
            Log::Error(FormatText(
                "{0} was not saved: it would be {1} bytes, more than the {2} "
                "a save file may have; the file on the disk is kept",
                {what, std::to_string(bytes.size()), std::to_string(MAX_SAVE_FILE_BYTES)}));
        }
        return false;
    }
    bool ok = folder.files->WriteAtomic(path, bytes, error);
    std::string folderError;
    if (!ok && folder.files->MakeFolder(folder.path, folderError)) {
        // The folder had gone (or only now can be made): once it is back, every file is written
        // again, so the collections not on screen are not lost with it.
        std::string again;
        ok = folder.files->WriteAtomic(path, bytes, again);
        if (ok) {
            for (int i = 0; i < static_cast<int>(Collections.size()); ++i) {
                _unsavedCollections.insert(i);
            }
        }
    }
    const bool wasFailing = _failingFiles.count(path) > 0;
    if (!ok) {
        if (!wasFailing) {
            Log::Error(FormatText("{0} was not saved: {1}", {what, error}));
            _failingFiles.insert(path);
        }
        return false;
    }
    if (wasFailing) {
        Log::Info(FormatText("{0} is saved again", {what}));
        _failingFiles.erase(path);
    }
    _bytesOnDisk[path] = fingerprint;
    return true;
}

bool SaveData::WriteMainFile(bool unchangedToo) {
    const Folder folder = FolderOf(_modelController);
    return WriteFile(MainFilePath(folder.path), SaveFileFormat::WriteSaveData(*this),
                     "The main save file", unchangedToo);
}

bool SaveData::WriteCollectionFile(int collectionIndex, bool unchangedToo) {
    const Folder folder = FolderOf(_modelController);
    if (collectionIndex < 0 || collectionIndex >= static_cast<int>(Collections.size())) {
        return false;
    }
    if (collectionIndex == _keyedCollection && _keyedNamesStale) {
        return WriteCollectionWithNames(collectionIndex, _keyedOnDisk);
    }
    bool ok = WriteFile(
        CollectionFilePath(folder.path, collectionIndex),
        SaveFileFormat::WriteSaveCollection(Collections[static_cast<size_t>(collectionIndex)]),
        FormatText("Collection ({0})", {std::to_string(collectionIndex)}), unchangedToo);
    if (ok) {
        _unsavedCollections.erase(collectionIndex);
    } else {
        _unsavedCollections.insert(collectionIndex);
    }
    return ok;
}

void SaveData::SaveCurrentCollection() {
    // Only what changed is written (an idle board's autosave writes nothing), as on the way out.
    bool mainOk = WriteMainFile(false);
    bool collectionOk = WriteCollectionFile(CollectionIndex, false);
    // Collections whose changes could not be written earlier go out with the next save.
    const std::set<int> unsaved = _unsavedCollections;
    for (int i : unsaved) {
        if (i != CollectionIndex) {
            WriteCollectionFile(i, false);
        }
    }
    if (mainOk && collectionOk) {
        Log::Info(FormatText("Collection ({0}) data successfully SAVED!",
                             {std::to_string(CollectionIndex)}));
        if (_modelController) {
            _modelController->OnCurrentCollectionSaved();
        }
    }
}

void SaveData::SaveAll(const std::function<void()>& after) {
    WriteEverything(true, after);
}

void SaveData::SaveAllChanged(const std::function<void()>& after) {
    WriteEverything(false, after);
}

// Goes on after a failure so that one bad file does not stop the others, with the write on the
// left of && for that reason. `after` runs whatever the outcome.
void SaveData::WriteEverything(bool unchangedToo, const std::function<void()>& after) {
    bool ok = WriteMainFile(unchangedToo);
    for (int i = 0; i < static_cast<int>(Collections.size()); ++i) {
        ok = WriteCollectionFile(i, unchangedToo) && ok;
    }
    if (ok) {
        Log::Info("All data successfully SAVED!");
    }
    // The previous files are still whole when a write failed, so quitting stays safe.
    if (after) {
        after();
    }
}

void SaveData::IncLaunchCount() {
    // -1 is the mark left by SetReviewPassed: counting stops for good and the rating panel is not
    // raised again. Starting from 0, the first launch gives 1 and no event, the second gives 2 and
    // raises it. Nothing is saved here.
    if (LaunchCount == -1) {
        return;
    }
    // The count stops at its largest value: one more would overflow, and the prompt that asks
    // from the second launch on would never come again.
    if (LaunchCount < std::numeric_limits<int32_t>::max()) {
        LaunchCount += 1;
    }
    if (LaunchCount > 1) {
        EventManager::TriggerEvent(Events::SHOW_RATE_PANEL);
    }
}

void SaveData::SetReviewPassed() {
    LaunchCount = -1;
    SaveCurrentCollection();
}

void SaveData::SetPassFirstStart() {
    IsFirstStart = false;
    SaveCurrentCollection();
}

// The pointer leads into the selected collection, so edits through it change the live state and
// reach the disk with the next save. A slot in range that has no record also gives the warning and
// null.
LevelImage* SaveData::TryGetLevel(int index) {
    SaveCollection* collection = SelectedCollection();
    const int length = collection && collection->Levels ? static_cast<int>(collection->Levels->size()) : 0;
    if (index >= 0 && index < length) {
        std::optional<LevelImage>& record = (*collection->Levels)[static_cast<size_t>(index)];
        if (record) {
            return &*record;
        }
    }
    Log::Warning(FormatText("Index ({0}) out of bounds! Level length is {1}",
                            {std::to_string(index), std::to_string(length)}));
    return nullptr;
}

// Anything without a lock entry counts as unlocked: no collection, no lock array, or an index past
// its end.
bool SaveData::IsImageLocked(int index) const {
    if (index < 0) {
        return false;
    }
    const SaveCollection* collection = SelectedCollection();
    return collection && collection->IsLevelLocked &&
           static_cast<size_t>(index) < collection->IsLevelLocked->size() &&
           (*collection->IsLevelLocked)[static_cast<size_t>(index)];
}

void SaveData::SetImageUnlocked(int index) {
    SaveCollection* collection = SelectedCollection();
    if (index < 0 || !collection || !collection->IsLevelLocked ||
        static_cast<size_t>(index) >= collection->IsLevelLocked->size()) {
        return;
    }
    (*collection->IsLevelLocked)[static_cast<size_t>(index)] = false;
    SaveCurrentCollection();
}

// Changes memory alone, so that painting a cell does not write a file; a later save stores it. The
// percentage comes from the caller and is not worked out from the pixels. A cell that does not fit
// changes neither value.
void SaveData::SetPixelInCurrentLevel(int pixelIndex, bool value, float percentage) {
    if (_modelController && _modelController->IsTutorial) {
        return;
    }
    SaveCollection* collection = SelectedCollection();
    if (!collection || !collection->Levels || LevelIndex < 0 ||
        static_cast<size_t>(LevelIndex) >= collection->Levels->size()) {
        return;
    }
    std::optional<LevelImage>& record = (*collection->Levels)[static_cast<size_t>(LevelIndex)];
    if (!record || !record->Pixels || pixelIndex < 0 ||
        static_cast<size_t>(pixelIndex) >= record->Pixels->size()) {
        return;
    }
    (*record->Pixels)[static_cast<size_t>(pixelIndex)] = value;
    record->Percentage = percentage;
}

float SaveData::CurrentImageProgress() const {
    const SaveCollection* collection = SelectedCollection();
    if (!collection || !collection->Levels || LevelIndex < 0 ||
        static_cast<size_t>(LevelIndex) >= collection->Levels->size()) {
        return 0;
    }
    const std::optional<LevelImage>& record = (*collection->Levels)[static_cast<size_t>(LevelIndex)];
    return record ? record->Percentage : 0;
}
