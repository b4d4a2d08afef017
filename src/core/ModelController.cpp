#include "core/ModelController.h"

#include <algorithm>
#include <filesystem>

#include "core/BoardLimits.h"
#include "core/CatalogueOrder.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/PictureRecordNames.h"
#include "core/SaveFileFormat.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/FileStore.h"
#include "engine/services/QuitRequest.h"

namespace {

// A picture's sides within the largest board: a mostly clear picture of few cells may still be
// too wide to draw.
bool FitsBoardSides(int width, int height) {
    return width <= BoardLimits::MAX_SIDE && height <= BoardLimits::MAX_SIDE;
}

}  // namespace

void ModelController::Wire(Wiring wiring) {
    _onLaunchAfterFirst = std::move(wiring.onLaunchAfterFirst);
    _tutorialImage = std::move(wiring.tutorialImage);
    _collections = std::move(wiring.collections);
    _maxCellCount = wiring.maxCellCount;
    _myPicturesFolder = std::move(wiring.myPicturesFolder);
    _exportsFolder = std::move(wiring.exportsFolder);
    _otherDataFiles = std::move(wiring.otherDataFiles);
}

std::optional<PictureCellCache::Counts> ModelController::CountPicture(const std::string& path,
                                                                      const std::string& key,
                                                                      bool* fromCache) {
    const std::optional<PictureCellCache::Stamp> stamp = PictureCellCache::StampOf(path);
    if (stamp) {
        if (std::optional<PictureCellCache::Counts> kept = _cellCache.Find(key, *stamp)) {
            if (fromCache) {
                *fromCache = true;
            }
            return kept;
        }
    }
    const std::optional<Resources::PictureSize> size = Resources::MeasurePicture(path);
    if (!size) {
        return std::nullopt;
    }
    PictureCellCache::Counts counts{size->width, size->height, size->opaque};
    // The stamp from before the read: a file rewritten meanwhile no longer matches it next time.
    if (stamp) {
        _cellCache.Put(key, *stamp, counts);
    }
    return counts;
}

std::string ModelController::CacheFolder(const std::string& folder) {
    // The cache knows a file by its absolute path, however the assets folder was named.
    std::error_code ec;
    // With /game as the working directory, "./art/../pics" becomes "/game/pics", so both spellings
    // share one cache key.
    const std::string absolute = std::filesystem::absolute(folder, ec).lexically_normal().string();
    // An empty result tells the callers to use the plain path as the key.
    return ec ? std::string() : absolute;
}

void ModelController::RemoveUnfinishedWrites() {
    Services& services = GetScene().GetServices();
    if (!services.files || services.dataPath.empty()) {
        return;
    }
    // A write cut short (a crash, a power cut) leaves its temporary file beside a target that
    // is still whole: in the data folder (saves, settings, the cell cache; a folder the player
    // may share with other files, so only our own names) and in the game's own folders.
    std::vector<std::string> dataFiles = {SaveData::NAME_SAVE, PictureCellCache::FILE_NAME};
    dataFiles.insert(dataFiles.end(), _otherDataFiles.begin(), _otherDataFiles.end());
    const std::vector<std::pair<std::string, std::vector<std::string>>> folders = {
        {services.dataPath, dataFiles},
        {_myPicturesFolder, {}},
        {_exportsFolder, {}},
    };
    for (const auto& [folder, ours] : folders) {
        if (folder.empty()) {
            continue;
        }
        for (const std::string& removed : services.files->RemoveTemporaries(folder, ours)) {
            Log::Info(FormatText("Removed '{0}', left by a write that was cut short", {removed}));
        }
    }
}

void ModelController::LoadCatalogue() {
    Services& services = GetScene().GetServices();
    const std::string& assets = services.assetsPath;
    _cellCache.Load(services.files, services.dataPath);
    std::error_code noFolder;
    _withMyPictures =
        !_myPicturesFolder.empty() && std::filesystem::is_directory(_myPicturesFolder, noFolder);
    _images.assign(_collections.size() + (_withMyPictures ? 1 : 0), {});
    _decoded.clear();
    _recentPictures.clear();
    for (size_t c = 0; c < _images.size(); ++c) {
        const bool mine = c == _collections.size();
        std::string folder = mine             ? _myPicturesFolder
                             : assets.empty() ? _collections[c]
                                              : assets + "/" + _collections[c];
        std::error_code ec;
        if (mine && !std::filesystem::is_directory(folder, ec)) {
            Log::Info(
                FormatText("Collection ({0}) 'My pictures': 0 pictures", {std::to_string(c)}));
            continue;  // nothing imported yet
        }
        // Only sizes and cell counts are needed to check the saves: a picture's pixels are read
        // when a tile or the board shows it. Every picture file keeps its place, so the indices
        // of the saved records stay those of the files: one that cannot be decoded, or has more
        // cells than the board's pool holds, stays in the list as a picture without pixels. It
        // cannot be opened, and its saved record is kept as it is until a usable file is back.
        std::vector<PictureInfo> pictures;
        const std::string absolute = CacheFolder(folder);
        for (std::string& path : Resources::ListPictures(folder)) {
            pictures.push_back(MeasureForCatalogue(std::move(path), folder, absolute));
        }
        // Shortest name first, then by text: numbered pictures come in numeric order.
        std::sort(pictures.begin(), pictures.end(), [](const PictureInfo& a, const PictureInfo& b) {
            return CatalogueOrder::Before(a.name, b.name);
        });
        Log::Info(
            FormatText("Collection ({0}) '{1}': {2} pictures",
                       {std::to_string(c), mine ? std::string("My pictures") : _collections[c],
                        std::to_string(pictures.size())}));
        _images[c] = std::move(pictures);
    }
    _cellCache.WarnChanged();
    _imagesLoaded = true;
}

PictureInfo ModelController::MeasureForCatalogue(std::string path, const std::string& folder,
                                                 const std::string& absoluteFolder) {
    PictureInfo picture;
    const std::filesystem::path file(path);
    picture.name = file.stem().string();
    const std::optional<PictureCellCache::Counts> counts = CountPicture(
        path, absoluteFolder.empty() ? path : absoluteFolder + "/" + file.filename().string(),
        &picture.fromCache);
    if (counts && counts->cells > _maxCellCount) {
        Log::Warning(FormatText(
            "Picture '{0}/{1}.png' has {2} cells; the board holds at most "
            "{3}, so it cannot be opened",
            {folder, picture.name, std::to_string(counts->cells), std::to_string(_maxCellCount)}));
    } else if (counts && !FitsBoardSides(counts->width, counts->height)) {
        Log::Warning(
            FormatText("Picture '{0}/{1}.png' is {2} x {3} cells; the board takes at "
                       "most {4} a side, so it cannot be opened",
                       {folder, picture.name, std::to_string(counts->width),
                        std::to_string(counts->height), std::to_string(BoardLimits::MAX_SIDE)}));
    } else if (counts) {
        picture.width = counts->width;
        picture.height = counts->height;
        picture.cells = counts->cells;
    }
    picture.path = std::move(path);
    return picture;
}

void ModelController::SettleCountsWith(int collection, const SaveCollection& saved) {
    if (collection < 0 || collection >= static_cast<int>(_images.size()) || !saved.Levels) {
        return;
    }
    std::vector<PictureInfo>& pictures = _images[static_cast<size_t>(collection)];
    for (size_t i = 0; i < pictures.size() && i < saved.Levels->size(); ++i) {
        PictureInfo& info = pictures[i];
        const std::optional<LevelImage>& record = (*saved.Levels)[i];
        if (!info.fromCache || !record ||
            (record->Width == info.width && record->Height == info.height &&
             record->PixelsCount == info.cells)) {
            continue;
        }
        info.fromCache = false;
        const std::optional<Resources::PictureSize> size = Resources::MeasurePicture(info.path);
        const std::optional<PictureCellCache::Stamp> stamp = PictureCellCache::StampOf(info.path);
        if (!size) {
            continue;  // the file's own decode says what is wrong with it
        }
        const PictureCellCache::Counts counts{size->width, size->height, size->opaque};
        if (counts.width != info.width || counts.height != info.height ||
            counts.cells != info.cells) {
            Log::Warning(FormatText("The cell cache was wrong about '{0}'; it was counted again",
                                    {info.path}));
            const std::filesystem::path file(info.path);
            const std::string folder = CacheFolder(file.parent_path().string());
            if (stamp) {
                _cellCache.Put(folder.empty() ? info.path : folder + "/" + file.filename().string(),
                               *stamp, counts);
            }
            if (counts.cells > _maxCellCount || !FitsBoardSides(counts.width, counts.height)) {
                info.width = info.height = info.cells = 0;
            } else {
                info.width = counts.width;
                info.height = counts.height;
                info.cells = counts.cells;
            }
        }
    }
}

void ModelController::OnCreated() {
    RemoveUnfinishedWrites();
    LoadCatalogue();
    _autoSaveDelay.emplace(AUTO_SAVE_SECONDS);
    _data = SaveData(_images, this);
    // After the save data, which makes the data folder on a first start.
    _cellCache.Save();
    // The player's own pictures are all open.
    const int mine = MyPicturesIndex();
    if (mine >= 0 && mine < static_cast<int>(_data.Collections.size())) {
        if (auto& locks = _data.Collections[static_cast<size_t>(mine)].IsLevelLocked) {
            locks->assign(locks->size(), false);
        }
    }
    _data.IncLaunchCount();
    if (!_data.IsFirstStart && _onLaunchAfterFirst) {
        _onLaunchAfterFirst();
    }
}

void ModelController::OnActivated() {
    EventManager::AddListener(Events::CLICK_MENU,
                              Callback::Of<&ModelController::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_BACK_SETTINGS,
                              Callback::Of<&ModelController::OnClickBackSettings>(this));
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&ModelController::OnLevelSelected>(this));
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&ModelController::OnLevelCompleted>(this));
    EventManager::AddListener(Events::CLICK_HELP_SKIP,
                              Callback::Of<&ModelController::OnClickHelpSkip>(this));
    if (QuitRequest* quit = GetScene().GetServices().quit) {
        quit->AddHook(Callback::Of<&ModelController::OnQuit>(this));
    }
}

void ModelController::OnDeactivated() {
    // Each removal repeats the method and object of its AddListener call, since the bus finds
    // callbacks by equality.
    EventManager::RemoveListener(Events::CLICK_MENU,
                                 Callback::Of<&ModelController::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_BACK_SETTINGS,
                                 Callback::Of<&ModelController::OnClickBackSettings>(this));
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&ModelController::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&ModelController::OnLevelCompleted>(this));
    EventManager::RemoveListener(Events::CLICK_HELP_SKIP,
                                 Callback::Of<&ModelController::OnClickHelpSkip>(this));
    if (QuitRequest* quit = GetScene().GetServices().quit) {
        quit->RemoveHook(Callback::Of<&ModelController::OnQuit>(this));
    }
}

void ModelController::OnQuit() {
    // Closing the window or a signal ends the game the way its exit dialog does: everything
    // is written before the loop stops.
    _data.SaveAllChanged();
}

void ModelController::OnFirstFrame() {
    EventManager::TriggerEvent(Events::SAVE_LOADED);
}

void ModelController::LoadLevelImage(int index) {
    const int collection = _data.CollectionIndex;
    if (collection < 0 || collection >= static_cast<int>(_images.size()) ||
        _images[static_cast<size_t>(collection)].empty()) {
        Log::Error(
            FormatText("Collection ({0}) has no pictures to open", {std::to_string(collection)}));
        return;
    }
    const int n = static_cast<int>(_images[static_cast<size_t>(collection)].size());
    // Wraps like a remainder for the indices the menu passes; a negative index wraps from the
    // end instead of reading before the first picture.
    _data.LevelIndex = ((index % n) + n) % n;
    _imageCurrent = GetPicture(collection, _data.LevelIndex);
    if (!_imageCurrent) {
        // The board lays out nothing for a picture without pixels, and says so.
        auto unusable = std::make_shared<Texture>();
        unusable->name =
            _images[static_cast<size_t>(collection)][static_cast<size_t>(_data.LevelIndex)].name;
        _imageCurrent = std::move(unusable);
    }
}

bool ModelController::IsPictureUsable(int collection, int level) const {
    if (collection < 0 || collection >= static_cast<int>(_images.size())) {
        return false;
    }
    const std::vector<PictureInfo>& pictures = _images[static_cast<size_t>(collection)];
    if (level < 0 || level >= static_cast<int>(pictures.size())) {
        return false;
    }
    const PictureInfo& picture = pictures[static_cast<size_t>(level)];
    return picture.HasPixels() && picture.cells > 0 && picture.cells <= _maxCellCount &&
           FitsBoardSides(picture.width, picture.height);
}

ModelController::Picture ModelController::GetPicture(int collection, int level) {
    if (!IsPictureUsable(collection, level)) {
        return nullptr;
    }
    std::weak_ptr<const Texture>& held = _decoded[{collection, level}];
    if (Picture picture = held.lock()) {
        return picture;
    }
    PictureInfo& info = _images[static_cast<size_t>(collection)][static_cast<size_t>(level)];
    // Named by its file's stem, as the catalogue names it.
    Picture picture = Resources::LoadPicture(info.path);
    if (picture && (picture->width != info.width || picture->height != info.height ||
                    LevelImage::PixelCountInImage(*picture) != info.cells)) {
        Log::Warning(
            FormatText("Picture '{0}' changed while the game ran ({1} x {2}, {3} cells "
                       "when counted); it cannot be opened until the next start",
                       {info.path, std::to_string(info.width), std::to_string(info.height),
                        std::to_string(info.cells)}));
        picture.reset();
    }
    if (!picture) {
        info.width = info.height = info.cells = 0;
        _decoded.erase({collection, level});
        return nullptr;
    }
    held = picture;
    if (_recentPictures.size() >= KEPT_PICTURES) {
        _recentPictures.erase(_recentPictures.begin());
    }
    _recentPictures.push_back(picture);
    return picture;
}

bool ModelController::AddMyPicture(Picture picture, const std::string& path, std::string& error) {
    if (!_withMyPictures && !_myPicturesFolder.empty() && picture &&
        _images.size() == _collections.size() && _data.Collections.size() == _collections.size()) {
        // The first picture ever: the collection joins the catalogue now, empty, with a fresh
        // record (a file left from an earlier folder is replaced below).
        _withMyPictures = true;
        _images.emplace_back();
        _data.Collections.emplace_back(SaveCollection::Pictures{});
    }
    const int mine = MyPicturesIndex();
    if (mine < 0 || !picture || mine >= static_cast<int>(_images.size()) ||
        mine >= static_cast<int>(_data.Collections.size())) {
        error = "this game has no My pictures collection";
        return false;
    }
    const int cells = LevelImage::PixelCountInImage(*picture);
    SaveCollection& saved = _data.Collections[static_cast<size_t>(mine)];
    if (!saved.IsLevelLocked || !saved.Levels) {
        error = "My pictures has no save record";
        return false;
    }
    PictureInfo info;
    info.name = picture->name;
    info.path = path;
    info.width = picture->width;
    info.height = picture->height;
    info.cells = cells;
    const std::vector<std::string> before =
        PictureRecordNames::FileNames(_images[static_cast<size_t>(mine)]);
    _images[static_cast<size_t>(mine)].push_back(std::move(info));
    saved.IsLevelLocked->push_back(false);
    saved.Levels->push_back(LevelImage(*picture));
    // A file the next start would refuse would lose every picture's stitches: no import.
    if (!SaveFileFormat::FitsInFile(SaveFileFormat::WriteSaveCollection(saved).size(),
                                    saved.Levels->size(), error)) {
        saved.IsLevelLocked->pop_back();
        saved.Levels->pop_back();
        _images[static_cast<size_t>(mine)].pop_back();
        error = "My pictures is full: " + error + "; delete a picture or import with fewer cells";
        return false;
    }
    // Counted now: no start needs to decode the new file to learn its cells.
    if (const std::optional<PictureCellCache::Stamp> stamp = PictureCellCache::StampOf(path)) {
        const std::string folder = CacheFolder(_myPicturesFolder);
        const std::string file = std::filesystem::path(path).filename().string();
        _cellCache.Put(folder.empty() ? path : folder + "/" + file, *stamp,
                       {picture->width, picture->height, cells});
        _cellCache.Save();
    }
    // The import is complete once the save and the names of its pictures hold the new record.
    _data.WriteCollectionWithNames(mine, before);
    return true;
}

void ModelController::SelectTutorialLevel() {
    _imageCurrent = _tutorialImage;
}

LevelImage* ModelController::GetCurrentLevel() {
    if (!_imagesLoaded) {
        Log::Error("Images not LOADED!!!");
        return nullptr;
    }
    const int collection = _data.CollectionIndex;
    // A collection index out of range counts as zero levels, so the next check rejects it.
    const int levelCount = collection >= 0 && collection < static_cast<int>(_images.size())
                               ? static_cast<int>(_images[static_cast<size_t>(collection)].size())
                               : 0;
    if (_data.LevelIndex < 0 || _data.LevelIndex >= levelCount) {
        Log::Error(FormatText("Selected level index ({0}) DOES NOT EXIST!!!",
                              {std::to_string(_data.LevelIndex)}));
        return nullptr;
    }
    // The indices may still name an ordinary level here, and its record must not be taken for the
    // tutorial's. The null test matters when no tutorial image is wired, as two null pointers
    // would compare equal.
    if (_imageCurrent && _imageCurrent == _tutorialImage) {
        return nullptr;
    }
    return _data.TryGetLevel(_data.LevelIndex);
}

// Moves the starting value up to the present progress, so OnClickMenu does not save again when
// nothing was stitched since.
void ModelController::OnCurrentCollectionSaved() {
    if (_isLevelOpen) {
        _pixelCountOnOpen = _data.CurrentImageProgress();
    }
}

// Has no end of its own and runs until StopSequence is called on its handle.
Sequence ModelController::AutoSave() {
    while (true) {
        // The wait comes first, so opening a level does not cause a save by itself.
        co_await *_autoSaveDelay;
        Log::Info("Auto save");
        _data.SaveCurrentCollection();
    }
}

void ModelController::OnLevelSelected() {
    // Taken before the player stitches anything, as the value OnClickMenu compares with.
    _pixelCountOnOpen = _data.CurrentImageProgress();
    _isLevelOpen = true;
    // A level selected without passing through the menu would otherwise leave two auto save loops
    // running.
    StopSequence(_autoSave);
    _autoSave = StartSequence(AutoSave());
}

void ModelController::OnClickMenu() {
    const float progress = _data.CurrentImageProgress();
    // Opened and left at 0.25, a picture is not saved; left at 0.26 it is. A finished one is
    // skipped because OnLevelCompleted handles its save.
    if (progress != 1.0f && progress != _pixelCountOnOpen) {
        _data.SaveCurrentCollection();
    }
    _isLevelOpen = false;
    if (_autoSaveDelay) {
        // The delay object outlives the stopped sequence, so it is reset to keep a partly elapsed
        // wait out of the next level.
        _autoSaveDelay->Reset();
    }
    StopSequence(_autoSave);
}

void ModelController::OnClickBackSettings() {
    if (WasChangeSettings) {
        _data.SaveCurrentCollection();
    }
}

void ModelController::OnLevelCompleted() {
    // The progress is hidden during the tutorial, whose picture has no save record.
    if (_progressShown) {
        _data.SaveCurrentCollection();
    }
}

void ModelController::OnClickHelpSkip() {
    // Skipping the help on a later start changes nothing here.
    if (_data.IsFirstStart) {
        // Recorded before the raise, so that listeners find the first start already passed in the
        // save data.
        _data.SetPassFirstStart();
        EventManager::TriggerEvent(Events::PASS_FIRST_START);
    }
}
