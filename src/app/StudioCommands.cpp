/*
 * Does the picture work of the command line without starting the game: importing a picture into My
 * pictures, or writing one level as a PNG, a pattern or a chart. Run picks the job from the
 * options. The exports share LoadLevel, which finds the picture through LoadCollection and adds
 * its saved stitches; Import goes the other way and writes a picture file and its save record.
 * Each job returns the exit code: 0 or, through Refuse, 1 with a message on stderr. Wanted must be
 * true before Run is called.
 */
#include "app/StudioCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/App.h"
#include "app/AppOptions.h"
#include "board/Utils.h"
#include "core/CatalogueOrder.h"
#include "core/BoardLimits.h"
#include "core/LevelImage.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/Resources.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/FileStore.h"
#include "game/GameScene.h"
#include "menu/CollectionCards.h"
#include "studio/MyPicturesCollection.h"
#include "studio/OxsReader.h"
#include "studio/OxsWriter.h"
#include "studio/PictureFile.h"
#include "studio/PictureImporter.h"
#include "studio/StitchedLook.h"
#include "studio/ThreadCatalogue.h"
#ifdef STITCH_HAVE_CHART
#include "studio/ChartPdf.h"
#endif
#ifndef __EMSCRIPTEN__
#include "engine/sdl/SdlImageDecoder.h"
#endif

namespace {

using Picture = std::shared_ptr<const Texture>;

int Refuse(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "stitchbook: %s: %s\n", what.c_str(), why.c_str());
    return 1;
}

// The thread list of the assets; a list that cannot be read is said on stderr with what the
// command does without it (`without`), and comes back empty.
ThreadCatalogue LoadThreads(const std::string& assetsDir, const char* without) {
    std::string error;
    ThreadCatalogue threads =
        ThreadCatalogue::Load(assetsDir + "/" + ThreadCatalogue::FILE_NAME, error);
    if (!error.empty()) {
        std::fprintf(stderr, "stitchbook: %s; %s\n", error.c_str(), without);
    }
    return threads;
}

// The pictures of collection `c` in level order, as the game loads them; the last collection
// after the built-in ones is "My pictures".
bool LoadCollection(const std::string& assetsDir, const std::string& dataDir, int c,
                    std::vector<Picture>& pictures, std::string& error) {
    // A collection's number is its position in this list, and My pictures has the number after the
    // last: with 4 built-in folders, 0 to 3 are theirs, 4 is My pictures and 5 is refused.
    const std::vector<std::string> folders = GameScene::FindCollections(assetsDir);
    std::string folder;
    if (c >= 0 && c < static_cast<int>(folders.size())) {
        folder = assetsDir + "/" + folders[static_cast<size_t>(c)];
    } else if (c == static_cast<int>(folders.size())) {
        folder = MyPicturesCollection::Folder(dataDir);
    } else {
        error = "there is no collection " + std::to_string(c) + " (0 to " +
                std::to_string(folders.size()) + ", the last one being My pictures)";
        return false;
    }
    // A missing folder is no error but an empty collection, as My pictures may be before its first
    // import; callers have to handle the empty list.
    std::error_code ec;
    pictures = std::filesystem::is_directory(folder, ec) ? Resources::LoadAll(folder, true)
                                                         : std::vector<Picture>{};
    // Level numbers are positions in this sorted list, and LoadLevel uses the same number to pick
    // the save record, so another order would pair pictures with other levels' stitches.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        return CatalogueOrder::Before(a->name, b->name);
    });
    return true;
}

// Level `level` of collection `collection` with its saved fill state (none when unsaved).
bool LoadLevel(const std::string& assetsDir, const std::string& dataDir, FileStore& files,
               int collection, int level, Picture& picture, std::vector<bool>& stitched,
               std::string& error) {
    std::vector<Picture> pictures;
    if (!LoadCollection(assetsDir, dataDir, collection, pictures, error)) {
        return false;
    }
    // Both ends are checked before the cast to size_t. An empty collection gets its own wording,
    // because size() - 1 would wrap.
    if (level < 0 || level >= static_cast<int>(pictures.size())) {
        error = "collection " + std::to_string(collection) + " has " +
                (pictures.empty() ? std::string("no levels")
                                  : "levels 0 to " + std::to_string(pictures.size() - 1)) +
                ", not " + std::to_string(level);
        return false;
    }
    picture = pictures[static_cast<size_t>(level)];
    if (picture->width <= 0 || picture->pixels.empty()) {
        error = "the picture file of that level cannot be read";
        return false;
    }
    // From here on the level counts as loaded: a save file that is missing, of another kind or too
    // short for `level` leaves `stitched` empty, which means nothing stitched.
    stitched.clear();
    const std::string path = SaveData::CollectionFilePath(dataDir, collection);
    if (std::optional<std::vector<uint8_t>> bytes =
            files.Read(path, SaveFileFormat::MAX_FILE_BYTES)) {
        SaveFileFormat::ReadResult read = SaveFileFormat::Read(*bytes);
        if (read.kind == SaveFileFormat::ReadResult::Kind::SaveCollection &&
            read.collection.Levels && level < static_cast<int>(read.collection.Levels->size())) {
            const std::optional<LevelImage>& record =
                (*read.collection.Levels)[static_cast<size_t>(level)];
            // Only a record made for this very picture tells which of its cells are stitched.
            if (record && record->Pixels && record->Width == picture->width &&
                record->Height == picture->height &&
                record->PixelsCount == LevelImage::PixelCountInImage(*picture)) {
                stitched = *record->Pixels;
            }
        }
    }
    return true;
}

// The order matters: take the lock on the data folder, build the picture in memory, check its
// size, and only then write, first the picture file and then its save record. A refusal before the
// writes has added no picture.
int Import(const AppOptions& options, const std::string& assetsDir, const std::string& dataDir) {
#ifdef __EMSCRIPTEN__
    (void)options;
    (void)assetsDir;
    (void)dataDir;
    return Refuse("--import", "this build decodes no picture files");
#else
    PosixFileStore files;
    SdlImageDecoder decoder;
    RgbaImage photo;
    std::string error;
    const std::string what = "--import " + options.importFile;
    // A game playing on the folder would overwrite the new record when it next saves: wait a
    // moment for it to end, then refuse.
    DataFolderLock lock;
    // Only Busy refuses. Other results let the import go on, and `error` is cleared afterwards so
    // that a text left by the lock cannot turn up in a later refusal.
    if (lock.Take(dataDir, StudioCommands::LOCK_WAIT_SECONDS, error) ==
        DataFolderLock::Result::Busy) {
        return Refuse(what, error);
    }
    error.clear();
    PictureImporter::Result result;
    std::string leftOut;
    // The path decides the branch. A pattern keeps its own size and threads, so --cells,
    // --colours, the crop and the other adjustments are not used for it.
    if (OxsReader::IsPatternPath(options.importFile)) {
        // A pattern comes in as it is: its own threads, one cell per full stitch.
        OxsReader::Pattern pattern;
        if (!OxsReader::ReadFile(files, options.importFile, BoardLimits::MAX_SIDE, pattern,
                                 error)) {
            return Refuse(what, error);
        }
        leftOut = OxsReader::LeftOut(pattern);
        result.picture = std::move(pattern.picture);
        result.cellCount = pattern.stitches;
        for (const OxsReader::Thread& t : pattern.threads) {
            result.palette.push_back(t.colour);
        }
    } else {
        if (!PictureFile::Read(options.importFile, files, decoder, photo, error)) {
            return Refuse(what, error);
        }
        PictureImporter::Settings settings;
        settings.cells = options.importCells;
        settings.colours = options.importColours;
        settings.removeBackground = options.removeBackground;
        settings.tidy = options.tidyStitches;
        settings.adjust.brightness = options.brightness;
        settings.adjust.contrast = options.contrast;
        settings.adjust.saturation = options.saturation;
        // The parser lets only three words through, so the last case is "original".
        settings.adjust.crop = options.crop == "square"   ? PictureAdjuster::Shape::Square
                               : options.crop == "circle" ? PictureAdjuster::Shape::Circle
                                                          : PictureAdjuster::Shape::Original;
        settings.adjust.zoom = options.cropZoom;
        settings.adjust.centreX = options.cropCentreX;
        settings.adjust.centreY = options.cropCentreY;
        const ThreadCatalogue threads = LoadThreads(assetsDir, "the colours are no threads");
        if (!PictureImporter::Import(photo, settings, threads, result, error)) {
            return Refuse(what, error);
        }
    }
    constexpr int largest = BoardLimits::MAX_CELLS;
    // Tested before WritePicture, so a picture too large for the board leaves nothing to take
    // back.
    if (result.cellCount > largest) {
        return Refuse(what, "the picture would have " + std::to_string(result.cellCount) +
                                " stitches and the board holds at most " + std::to_string(largest) +
                                "; choose fewer --cells");
    }
    std::string saved;
    if (!MyPicturesCollection::WritePicture(dataDir, files, result.picture, saved, error)) {
        return Refuse(what, error);
    }
    // My pictures is numbered by the count of built-in collections. The save record must go under
    // this number, because LoadLevel builds the save file's path from it.
    const int collection = static_cast<int>(GameScene::FindCollections(assetsDir).size());
    // The picture goes first and the record second, because a failed record can then be undone by
    // removing one file, the one `saved` names.
    if (!MyPicturesCollection::AppendToSaveFile(dataDir, files, collection, result.picture, saved,
                                                error)) {
        // Not imported after all: the picture goes again, so no start finds half an import.
        files.Remove(saved);
        return Refuse(what, error);
    }
    // Read again only to tell the level number for --open, which is taken from the end of the
    // sorted list: three pictures give 2. The return value is ignored, since the import is already
    // done; an empty list prints 0.
    std::vector<Picture> pictures;
    LoadCollection(assetsDir, dataDir, collection, pictures, error);
    std::printf(
        "Imported '%s' as %s: %d x %d cells, %zu colours, %d stitches, %d stray stitches "
        "tidied; open it with --open %d:%zu\n",
        options.importFile.c_str(), saved.c_str(), result.picture.width, result.picture.height,
        result.palette.size(), result.cellCount, result.tidied, collection,
        pictures.empty() ? 0 : pictures.size() - 1);
    if (!leftOut.empty()) {
        std::printf("Left out (a board shows full stitches only): %s\n", leftOut.c_str());
    }
    return 0;
#endif
}

int ExportPng(const AppOptions& options, const std::string& assetsDir, const std::string& dataDir) {
    PosixFileStore files;
    Picture picture;
    std::vector<bool> stitched;
    std::string error;
    const std::string what = "--export-png";
    if (!LoadLevel(assetsDir, dataDir, files, options.exportCollection, options.exportLevel,
                   picture, stitched, error)) {
        return Refuse(what, error);
    }
    // The fitted size, not the one asked for, is used from here on, both for drawing and for the
    // numbers printed: 20 x 30 cells at a fitted 16 are reported as 320 x 480 pixels.
    const int cellPixels =
        StitchedLook::FitCellPixels(picture->width, picture->height, options.cellPixels);
    // Only the finished look uses thread colours; the other export skips the list, and so prints
    // no complaint when it cannot be read.
    const ThreadCatalogue threads =
        options.finished ? LoadThreads(assetsDir, "the picture keeps its own colours")
                         : ThreadCatalogue();
    const std::vector<uint8_t> png = PictureFile::EncodePng(
        options.finished ? StitchedLook::DrawFinished(*picture, threads, cellPixels)
                         : StitchedLook::Draw(*picture, stitched, cellPixels));
    if (!PictureFile::WriteFile(options.exportFile, files, png, error)) {
        return Refuse(what, error);
    }
    // The finished look does not use the saved stitches, so a count of them would say nothing
    // about this file.
    if (options.finished) {
        std::printf("Wrote %s: %d x %d pixels, the finished piece in thread colours\n",
                    options.exportFile.c_str(), picture->width * cellPixels,
                    picture->height * cellPixels);
        return 0;
    }
    // An empty `stitched` counts 0, so a level without a save is reported as 0 of its cells. The
    // total comes from the picture, not from the save.
    const long done = std::count(stitched.begin(), stitched.end(), true);
    std::printf("Wrote %s: %d x %d pixels, %ld of %d cells stitched\n", options.exportFile.c_str(),
                picture->width * cellPixels, picture->height * cellPixels, done,
                LevelImage::PixelCountInImage(*picture));
    return 0;
}

// The title the game would show for level `level` of collection `c`: the collection's name,
// then the picture's.
std::string ShownTitle(const std::string& assetsDir, int c, const Texture& picture) {
    const std::vector<std::string> folders = GameScene::FindCollections(assetsDir);
    // `c` must have passed LoadLevel already: a negative number would be used as an index, and any
    // number past the built-in ones is taken for My pictures. A built-in collection's name is
    // looked up by its folder in index.json.
    return (c < static_cast<int>(folders.size())
                ? CollectionCards::Read(assetsDir + "/collections/index.json")
                      .Find(folders[static_cast<size_t>(c)])
                      .name
                : CollectionCards::NameOfKey(MyPicturesCollection::NAME_KEY)) +
           " " + picture.name;
}

int ExportPattern(const AppOptions& options, const std::string& assetsDir,
                  const std::string& dataDir) {
    PosixFileStore files;
    Picture picture;
    // LoadLevel fills this, but the pattern describes the whole picture and does not use it.
    std::vector<bool> stitched;
    std::string error;
    const std::string what = "--export-oxs";
    if (!LoadLevel(assetsDir, dataDir, files, options.exportCollection, options.exportLevel,
                   picture, stitched, error)) {
        return Refuse(what, error);
    }
    const ThreadCatalogue threads = LoadThreads(assetsDir, "the pattern names no threads");
    const std::string xml = OxsWriter::Write(
        *picture, threads, ShownTitle(assetsDir, options.exportCollection, *picture),
        Utils::PaletteOrder(*picture), options.strands);
    if (!PictureFile::WriteFile(options.exportFile, files,
                                std::vector<uint8_t>(xml.begin(), xml.end()), error)) {
        return Refuse(what, error);
    }
    std::printf("Wrote %s: %d x %d stitches, %zu colours\n", options.exportFile.c_str(),
                picture->width, picture->height, Utils::PaletteOrder(*picture).size());
    return 0;
}

// Without STITCH_HAVE_CHART the flag is still parsed, but the run ends with a message and exit
// code 1.
int ExportChart(const AppOptions& options, const std::string& assetsDir,
                const std::string& dataDir) {
#ifndef STITCH_HAVE_CHART
    (void)options;
    (void)assetsDir;
    (void)dataDir;
    return Refuse("--export-chart", "this build draws no charts");
#else
    PosixFileStore files;
    Picture picture;
    std::vector<bool> stitched;
    std::string error;
    const std::string what = "--export-chart";
    if (!LoadLevel(assetsDir, dataDir, files, options.exportCollection, options.exportLevel,
                   picture, stitched, error)) {
        return Refuse(what, error);
    }
    const ThreadCatalogue threads = LoadThreads(assetsDir, "the chart names no threads");
    ChartPdf::Options chart;
    // Paper and style arrive as words the parser has checked, with both spellings of
    // colour-symbols already made one; the last case of each choice is the default.
    chart.paper = options.paper == "letter" ? ChartPdf::Paper::Letter : ChartPdf::Paper::A4;
    chart.palette = Utils::PaletteOrder(*picture);
    chart.style = options.chartStyle == "blocks"           ? ChartPdf::Style::Blocks
                  : options.chartStyle == "colour-symbols" ? ChartPdf::Style::ColourSymbols
                                                           : ChartPdf::Style::Symbols;
    chart.strands = options.strands;
    chart.fabric = options.fabric;
    chart.title = ShownTitle(assetsDir, options.exportCollection, *picture);
    // The result is kept rather than tested at once, so that the font caches are released on
    // failure as well as on success.
    const bool written =
        ChartPdf::Write(*picture, threads, chart, options.exportFile, files, error);
    ChartPdf::ReleaseFontCaches();  // the run ends here
    if (!written) {
        return Refuse(what, error);
    }
    // GridPages sets how many sheets the chart takes each way on this paper: 2 across and 3 down
    // are 6 chart pages, to which FRONT_PAGES adds the cover, key and shopping list.
    int across = 0, down = 0;
    ChartPdf::GridPages(picture->width, picture->height, chart.paper, across, down);
    std::printf("Wrote %s: %d pages (cover, key, shopping list, %d chart pages), %zu colours\n",
                options.exportFile.c_str(), ChartPdf::FRONT_PAGES + across * down, across * down,
                ChartPdf::Legend(*picture, threads, chart).size());
    return 0;
#endif
}

}  // namespace

// Answers for My pictures here and passes other numbers to GameScene. With 4 built-in collections,
// 4 is answered here, while 0 to 3 and 5 go on. When no built-in collection is found, GameScene
// answers for every number, 0 included.
bool StudioCommands::HasLevel(const std::string& assetsDir, const std::string& dataDir,
                              int collection, int level, std::string& error) {
    const int builtIn = static_cast<int>(GameScene::FindCollections(assetsDir).size());
    if (collection != builtIn || builtIn == 0) {
        return GameScene::HasLevel(assetsDir, collection, level, error);
    }
    std::vector<Picture> pictures;
    if (!LoadCollection(assetsDir, dataDir, collection, pictures, error)) {
        return false;
    }
    if (level < 0 || level >= static_cast<int>(pictures.size())) {
        error = "My pictures (collection " + std::to_string(collection) + ") has " +
                (pictures.empty() ? std::string("no pictures yet (--import makes one)")
                                  : "levels 0 to " + std::to_string(pictures.size() - 1)) +
                ", not " + std::to_string(level);
        return false;
    }
    return true;
}

bool StudioCommands::Wanted(const AppOptions& options) {
    return !options.importFile.empty() || options.exportKind != AppOptions::Export::None;
}

int StudioCommands::Run(const AppOptions& options, const std::string& assetsDir) {
    const std::string dataDir = options.dataDir.empty() ? App::DefaultDataDir() : options.dataDir;
    if (!options.importFile.empty()) {
        return Import(options, assetsDir, dataDir);
    }
    if (options.exportKind == AppOptions::Export::Png) {
        return ExportPng(options, assetsDir, dataDir);
    }
    if (options.exportKind == AppOptions::Export::Pattern) {
        return ExportPattern(options, assetsDir, dataDir);
    }
    // What is left is Chart. None would end up here as well, so Run relies on the caller having
    // asked Wanted first.
    return ExportChart(options, assetsDir, dataDir);
}
