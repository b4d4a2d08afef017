// Reads a pattern in the open cross-stitch format (.oxs), the XML that pattern makers exchange,
// into a picture of cells as it is: the file's own threads and colours, one cell per full
// stitch, nothing reduced. What a board cannot show (part stitches, backstitches, knots, beads)
// is counted and left out. The file is outside input: it is refused before parsing when it is
// too large, not UTF-8, declares a document type (which is where entities would hide) or nests
// deeper than any pattern does; pugixml then reads it without expanding entities or fetching
// anything. Plain functions: the importer and the command line call them with the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"

class FileStore;

class OxsReader {
public:
    // Larger files are not patterns a board can hold.
    static constexpr size_t MAX_BYTES = 8u << 20;
    // Deepest nesting of elements read (a pattern nests four deep).
    static constexpr int MAX_DEPTH = 16;

    // One thread of the pattern's palette, as the file names it.
    struct Thread {
        int index = 0;
        std::string number;  // "DMC 310", "310", "Other 403" (another maker), ...
        std::string name;
        std::string symbol;
        Color colour;
    };

    struct Pattern {
        std::string title;            // empty when the file has none
        Texture picture;              // cells with a full stitch opaque in their thread's colour
        std::vector<Thread> threads;  // without the cloth, in the file's order
        int stitches = 0;
        // Left out: what a board of full stitches cannot show, and stitches the file places
        // outside its chart or gives a thread it does not list.
        int partStitches = 0, backstitches = 0, knots = 0, beads = 0, otherObjects = 0;
        int badStitches = 0;
    };

    // True when `path` names a pattern file (ends in .oxs, any case); builds without a reader
    // use it too, to refuse such a file by name.
    static bool IsPatternPath(const std::string& path) {
        const size_t n = path.size();
        auto lower = [&](size_t i) { return static_cast<char>(path[i] | 0x20); };
        return n > 4 && path[n - 4] == '.' && lower(n - 3) == 'o' && lower(n - 2) == 'x' &&
               lower(n - 1) == 's';
    }
    // Reads `bytes` into `pattern`, refusing a chart wider or taller than `maxSide` cells;
    // false, with the reason in `error`, when the bytes are not a usable pattern.
    static bool Read(const std::vector<uint8_t>& bytes, int maxSide, Pattern& pattern,
                     std::string& error);
    // Reads the pattern file at `path` through `files` as Read does (the one way a pattern file
    // comes in: the import dialog and the command line); false with the reason in `error`, also
    // when the file cannot be read or is larger than MAX_BYTES.
    static bool ReadFile(FileStore& files, const std::string& path, int maxSide, Pattern& pattern,
                         std::string& error);
    // What was left out, for the log and the player ("12 backstitches, 3 knots"); empty when
    // nothing was.
    static std::string LeftOut(const Pattern& pattern);

private:
    static bool Parse(const std::vector<uint8_t>& bytes, int maxSide, Pattern& pattern,
                      std::string& error);
};
