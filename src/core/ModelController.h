// The game's model: the catalogue of collections and their pictures, the current picture (a
// level of the current collection or the tutorial picture), the save data and when it is
// written (leaving a changed level, every 30 s while a level is open, completion, changed
// settings, the end of the first tutorial). One per scene; the menu and the board read it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/LevelImage.h"
#include "core/PictureCellCache.h"
#include "core/PictureInfo.h"
#include "core/SaveData.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Texture.h"

#ifndef STITCH_PRIVACY_URL
#define STITCH_PRIVACY_URL "privacy.html"
#endif

class ModelController : public Component {
public:
    using Picture = std::shared_ptr<const Texture>;

    // The address of the privacy-policy page, a setting of the build (PRIVACY_URL): an address
    // with a scheme, or a file of the assets folder.
    static constexpr const char* PRIVACY_URL = STITCH_PRIVACY_URL;
    static constexpr float AUTO_SAVE_SECONDS = 30.0f;

    // What the scene gives the catalogue.
    struct Wiring {
        // Called at start-up from the second launch on (the ads show their banner); empty:
        // nothing is called.
        std::function<void()> onLaunchAfterFirst;
        Picture tutorialImage;
        std::vector<std::string> collections;  // resource folders, in collection order
        int maxCellCount = 4096;                // the board's pool: larger pictures are refused
        // The player's own pictures (a folder of the data folder), shown after the built-in
        // collections once the folder exists; empty: no such collection.
        std::string myPicturesFolder;
        // The folder exports are written to: its writes cut short are cleared at start too.
        std::string exportsFolder;
        // The data folder's files of the game's other parts (the play aids' settings): their
        // writes cut short are cleared at start with the saves'.
        std::vector<std::string> otherDataFiles;
    };

    // Sets the scene values; called by game/ before start-up.
    void Wire(Wiring wiring);

    // Makes level `index` (modulo the collection's size) of the current collection current.
    void LoadLevelImage(int index);
    // Makes the tutorial picture current.
    void SelectTutorialLevel();
    // The saved fill state of the current level; null for the tutorial picture and on errors.
    LevelImage* GetCurrentLevel();

    bool IsTutorial = false;
    // The settings dialog changed a setting since it was opened: leaving it writes the save.
    bool WasChangeSettings = false;
    // Whether the open picture's progress is on show (the progress bar says so as it appears
    // and goes; it is hidden during the tutorial, whose picture has no save record): only then
    // does a completion write the save.
    void SetProgressShown(bool shown) { _progressShown = shown; }
    bool IsProgressShown() const { return _progressShown; }
    SaveData& Data() { return _data; }
    const SaveData& Data() const { return _data; }
    // Images()[c]: the pictures of collection c in level order, as counted at start-up (names,
    // files, sizes, cell counts); their pixels come from GetPicture.
    const std::vector<std::vector<PictureInfo>>& Images() const { return _images; }
    // False when picture `level` of collection `collection` is missing or its file cannot be
    // used (broken, no cells, or too many cells for the board): the menu shows it as unavailable.
    bool IsPictureUsable(int collection, int level) const;
    // The pixels of picture `level` of collection `collection`, read from its file now unless
    // someone still holds them. Null for a picture that is not usable, and for a file that no
    // longer decodes to the size and cell count counted at start-up (a warning names it, and
    // the picture is unusable for the rest of the run: its saved record was checked against
    // the counted numbers).
    Picture GetPicture(int collection, int level);
    // What start-up took from the picture cell cache (for tests and diagnostics).
    const PictureCellCache& CellCache() const { return _cellCache; }
    const Picture& ImageCurrent() const { return _imageCurrent; }
    int ImageWidth() const { return _imageCurrent ? _imageCurrent->width : 0; }
    int ImageHeight() const { return _imageCurrent ? _imageCurrent->height : 0; }

    // The index of the "My pictures" collection, or -1 when the scene has none.
    int MyPicturesIndex() const { return _withMyPictures ? static_cast<int>(_collections.size()) : -1; }
    // The largest number of cells a picture may have to be opened on the board.
    int MaxCellCount() const { return _maxCellCount; }
    // Adds an imported picture (already saved in the My pictures folder) as the collection's
    // last level, open and unstitched, and writes the collection's file; the first picture
    // brings the collection itself. False, with the reason, when the scene has no My pictures
    // folder or the collection's file could not be read back with it. `path` is the picture's
    // file.
    bool AddMyPicture(Picture picture, const std::string& path, std::string& error);

    // Called by SaveData before it checks the records of `collection` against the catalogue:
    // a picture whose counts came from the cell cache and disagree with its record is decoded
    // again, so that the cache can only speed counting up, never reset a picture's progress.
    void SettleCountsWith(int collection, const SaveCollection& saved);

    // Called by SaveData after the selected collection was written, so that a later return to
    // the menu compares against what is on disk.
    void OnCurrentCollectionSaved();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnDeactivated() override;

private:
    // Deletes the temporary files of writes cut short, in the data folder and its folders.
    void RemoveUnfinishedWrites();
    void LoadCatalogue();
    // `folder` as the cell cache's keys begin: absolute and normal; empty when it cannot be made.
    static std::string CacheFolder(const std::string& folder);
    // The size and cell count of one picture file: from the cache when the file is unchanged,
    // else by decoding it. Nothing for a file that cannot be decoded (a warning names it).
    // `key` names the file in the cache.
    std::optional<PictureCellCache::Counts> CountPicture(const std::string& path,
                                                         const std::string& key,
                                                         bool* fromCache = nullptr);
    // The catalogue's record of the picture file `path` in `folder` (`absoluteFolder` names it
    // in the cache; empty: the path itself does).
    PictureInfo MeasureForCatalogue(std::string path, const std::string& folder,
                                    const std::string& absoluteFolder);
    Sequence AutoSave();

    void OnClickMenu();
    void OnClickBackSettings();
    void OnLevelSelected();
    void OnLevelCompleted();
    void OnClickHelpSkip();
    void OnQuit();

    std::function<void()> _onLaunchAfterFirst;
    Picture _tutorialImage;
    bool _progressShown = false;
    std::vector<std::string> _collections;
    int _maxCellCount = 4096;
    std::string _myPicturesFolder;
    std::string _exportsFolder;
    std::vector<std::string> _otherDataFiles;
    bool _withMyPictures = false;  // the collection is in the catalogue

    float _pixelCountOnOpen = 0;
    std::optional<RealtimeWait> _autoSaveDelay;
    SequenceHandle _autoSave;
    bool _isLevelOpen = false;
    bool _imagesLoaded = false;

    SaveData _data;
    std::vector<std::vector<PictureInfo>> _images;
    PictureCellCache _cellCache;
    // Pictures read by GetPicture, while a tile, the board or a caller holds them.
    std::map<std::pair<int, int>, std::weak_ptr<const Texture>> _decoded;
    // The last pictures read, held so that going back and forth between pictures reads none
    // of them again.
    static constexpr size_t KEPT_PICTURES = 4;
    std::vector<Picture> _recentPictures;
    Picture _imageCurrent;
};
