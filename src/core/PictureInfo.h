// One picture file of the catalogue as start-up knows it: its name, file, size and cell count,
// without its pixels. The pixels are read from the file when a tile or the board needs them
// (ModelController::GetPicture).
#pragma once

#include <string>

struct PictureInfo {
    std::string name;  // file name without extension: the level's name and sort key
    std::string path;  // the file
    // 0 x 0 with no cells for a file the game cannot use (broken, or more cells than the board
    // holds): it keeps its place in the collection but cannot be opened.
    int width = 0;
    int height = 0;
    int cells = 0;  // pixels whose alpha is not 0
    // The counts came from the cell cache, not from the file: they only stand until a save
    // record disagrees, and then the file is decoded to settle it.
    bool fromCache = false;

    bool HasPixels() const { return width > 0 && height > 0; }
};
