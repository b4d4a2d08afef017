// Writes a picture as a pattern in the open cross-stitch format (.oxs), the XML that pattern
// makers exchange: its size and title, a palette (the cloth as item 0, then one item per colour
// with the nearest DMC thread's number and name, the colour itself and the colour's symbol from
// the shared symbol table, in the game's palette order) and one full stitch per cell; the
// sections of part stitches, backstitches and ornaments are there and empty.
#pragma once

#include <string>
#include <vector>

#include "engine/Texture.h"
#include "studio/ThreadCatalogue.h"

class OxsWriter {
public:
    // The document for `picture` (cells of alpha above 0), titled `title`, with its colours in
    // the order of `palette` (the game's; colours it lacks follow as first met) and `strands`
    // for every thread.
    static std::string Write(const Texture& picture, const ThreadCatalogue& threads,
                             const std::string& title, const std::vector<Color>& palette,
                             int strands = 2);
};
