// Writes the picture on the board to the data folder's "exports" folder, as the game screen's
// share button offers it: the picture in its stitched look (a PNG with the stitches made so far),
// the finished piece (a PNG, every cell stitched in thread colours), its printable chart (a PDF,
// in builds that draw charts) or its pattern file (open cross-stitch format). A file is
// named after the collection's folder and the picture, reduced to letters, digits, '.', '_' and
// '-', and written whole or not at all (a temporary file renamed over it).
#pragma once

#include <string>
#include <vector>

#include "engine/Texture.h"

class FileStore;

namespace PictureExport {

enum class Kind { Picture, Chart, Finished, Pattern };

// What the share dialog lets the player choose for a chart.
struct ChartChoices {
    enum class Style { Symbols, ColourSymbols, Blocks };
    Style style = Style::Symbols;
    bool letter = false;  // Letter paper instead of A4
    int strands = 2;
    int fabric = 14;
};

inline constexpr const char* FOLDER = "exports";

// Whether this build draws charts.
bool HasChart();
// The exports folder of the data folder `dataPath`.
std::string Folder(const std::string& dataPath);
// `text` with every character other than [A-Za-z0-9._-] made '_', never empty and never
// starting with '.', so it can only name a file of the folder it is put in.
std::string SafeName(const std::string& text);
// "<collection>-<picture>.png", "-finished.png", ".pdf" or ".oxs", made safe.
std::string FileName(Kind kind, const std::string& collection, const std::string& picture);

struct Result {
    bool written = false;
    bool noFolder = false;  // the exports folder is missing and cannot be made
    std::string path;       // the file written, or the one that could not be
    std::string error;      // why not, for the log
};

// Writes `picture` (with `stitched` cells stitched, for the stitched look) as `kind` into the
// exports folder of `dataPath`; `assetsPath` holds the thread colours the chart names. The chart
// is titled `title` (the picture's name as the game shows it), or when empty by the collection
// folder and the picture's file name; `choices` are the chart's style, paper, strands and fabric.
Result Write(Kind kind, const Texture& picture, const std::vector<bool>& stitched,
             const std::string& collection, const std::string& dataPath,
             const std::string& assetsPath, FileStore& files, const std::string& title = {},
             const ChartChoices& choices = ChartChoices{});

}  // namespace PictureExport
