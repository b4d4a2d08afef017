/*
 * Turns the picture into the bytes of a PNG, pattern or chart and stores them in a folder under
 * the data path. Write settles the path and the folder first, then takes one branch per kind and
 * returns that branch's outcome in a Result. The branch order matters: the stitched look leaves
 * before the thread catalogue is loaded, and the chart is whatever remains after the other three
 * kinds.
 */
#include "game/PictureExport.h"

#include <filesystem>

#include "board/Utils.h"
#include "engine/services/FileStore.h"
#include "studio/OxsWriter.h"
#include "studio/PictureFile.h"
#include "studio/StitchedLook.h"
#include "studio/ThreadCatalogue.h"
#ifdef STITCH_HAVE_CHART
#include "studio/ChartPdf.h"
#endif

namespace PictureExport {

// Fixed at compile time by the same switch that guards the chart branch at the end of Write, so
// the two must change together.
bool HasChart() {
#ifdef STITCH_HAVE_CHART
    return true;
#else
    return false;
#endif
}

std::string Folder(const std::string& dataPath) {
    return dataPath + "/" + FOLDER;
}

// Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two underscores.
std::string SafeName(const std::string& text) {
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        safe.push_back(kept ? c : '_');
    }
    // The empty test must come first, because front() on an empty string is undefined. Here ""
    // becomes "_" and ".." becomes "_..".
    if (safe.empty() || safe.front() == '.') {
        safe.insert(safe.begin(), '_');
    }
    return safe;
}

std::string FileName(Kind kind, const std::string& collection, const std::string& picture) {
    // A kind not named here falls through to ".pdf", so a new kind needs its own case.
    const char* ending = kind == Kind::Picture    ? ".png"
                         : kind == Kind::Finished ? "-finished.png"
                         : kind == Kind::Pattern  ? ".oxs"
                                                  : ".pdf";
    // For a finished piece, "Cats & Dogs" and "cat 1" give "Cats___Dogs-cat_1-finished.png".
    return SafeName(collection) + "-" + SafeName(picture) + ending;
}

Result Write(Kind kind, const Texture& picture, const std::vector<bool>& stitched,
             const std::string& collection, const std::string& dataPath,
             const std::string& assetsPath, FileStore& files, const std::string& title,
             const ChartChoices& choices) {
    Result result;
    const std::string folder = Folder(dataPath);
    // Set before anything can fail, so a failed write still tells the caller which file was meant.
    result.path = folder + "/" + FileName(kind, collection, picture.name);
    std::error_code ec;
    std::string error;
    // The error_code overload makes is_directory answer false instead of throwing.
    if (!files.MakeFolder(folder, error) || !std::filesystem::is_directory(folder, ec)) {
        result.noFolder = true;
        result.path = folder;
        result.error = error.empty() ? folder + " is not a folder" : error;
        return result;
    }
    if (kind == Kind::Picture) {
        const int cellPixels = StitchedLook::FitCellPixels(picture.width, picture.height,
                                                           StitchedLook::DEFAULT_CELL_PIXELS);
        const std::vector<uint8_t> png =
            PictureFile::EncodePng(StitchedLook::Draw(picture, stitched, cellPixels));
        result.written = PictureFile::WriteFile(result.path, files, png, result.error);
        return result;
    }
    // The fallback uses the raw names, not the file name's reduced ones: "cats" and "tabby" give
    // "cats tabby".
    const std::string shown = title.empty() ? collection + " " + picture.name : title;
    std::string threadsError;
    const ThreadCatalogue threads =
        ThreadCatalogue::Load(assetsPath + "/" + ThreadCatalogue::FILE_NAME, threadsError);
    if (kind == Kind::Finished) {
        const int cellPixels = StitchedLook::FitCellPixels(picture.width, picture.height,
                                                           StitchedLook::DEFAULT_CELL_PIXELS);
        const std::vector<uint8_t> png =
            PictureFile::EncodePng(StitchedLook::DrawFinished(picture, threads, cellPixels));
        result.written = PictureFile::WriteFile(result.path, files, png, result.error);
        return result;
    }
    if (kind == Kind::Pattern) {
        const std::string xml = OxsWriter::Write(picture, threads, shown,
                                                 Utils::PaletteOrder(picture), choices.strands);
        result.written = PictureFile::WriteFile(
            result.path, files, std::vector<uint8_t>(xml.begin(), xml.end()), result.error);
        return result;
    }
#ifdef STITCH_HAVE_CHART
    // The options are translated from ChartChoices because the header has its own enum, which lets
    // builds without ChartPdf compile.
    ChartPdf::Options options;
    options.paper = choices.letter ? ChartPdf::Paper::Letter : ChartPdf::Paper::A4;
    options.style = choices.style == ChartChoices::Style::Blocks ? ChartPdf::Style::Blocks
                    : choices.style == ChartChoices::Style::ColourSymbols
                        ? ChartPdf::Style::ColourSymbols
                        : ChartPdf::Style::Symbols;
    options.strands = choices.strands;
    options.fabric = choices.fabric;
    options.title = shown;
    options.palette = Utils::PaletteOrder(picture);
    result.written = ChartPdf::Write(picture, threads, options, result.path, files, result.error);
#else
    (void)choices;
    // written stays false, and path still names the .pdf.
    result.error = "this build draws no charts";
#endif
    return result;
}

}  // namespace PictureExport
