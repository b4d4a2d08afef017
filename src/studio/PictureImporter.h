// Turns a decoded photo into a picture the game can stitch: scaled to the chosen number of
// cells, its background removed when asked, its colours reduced to the chosen few. Refuses, with
// a sentence for the player, what cannot become a picture: an empty or huge image, or one with
// nothing opaque left.
#pragma once

#include <string>
#include <vector>

#include "core/BoardLimits.h"
#include "engine/Texture.h"
#include "studio/ColorReducer.h"
#include "studio/PictureAdjuster.h"
#include "studio/RgbaImage.h"

class ThreadCatalogue;

class PictureImporter {
public:
    // A photo side beyond this is refused before it is decoded.
    static constexpr int MAX_SIDE = 16384;
    // And so is a photo of more pixels than this, which would not fit in memory on a phone.
    static constexpr long long MAX_PIXELS = 100LL * 1000 * 1000;
    static constexpr int DEFAULT_CELLS = 64;
    // The long side: from a tiny motif to the largest board.
    static constexpr int MIN_CELLS = 10;
    static constexpr int MAX_CELLS = BoardLimits::MAX_SIDE;
    static constexpr int DEFAULT_COLOURS = 16;
    // The most colours a picture of the game can have: as many as the palette bar labels (a
    // printed chart takes no more than it has symbols, and says so).
    static constexpr int MIN_COLOURS = 2;
    static constexpr int MAX_COLOURS = BoardLimits::MAX_COLORS;

    struct Settings {
        int cells = DEFAULT_CELLS;      // long side: MIN_CELLS .. MAX_CELLS
        int colours = DEFAULT_COLOURS;  // MIN_COLOURS .. MAX_COLOURS
        bool removeBackground = false;
        bool tidy = true;                       // "Tidy stray stitches"
        PictureAdjuster::Adjustments adjust{};  // crop, brightness, contrast, saturation
    };

    struct Result {
        Texture picture;                   // row 0 at the bottom
        std::vector<Color> palette;        // darkest first
        std::vector<std::string> threads;  // each palette colour's thread number
        int cellCount = 0;                 // opaque cells
        int tidied = 0;                    // stray stitches given a neighbour's thread
    };

    // False, with the reason in `error`, when the settings are out of range or the photo cannot
    // become a picture. The colours are threads of `threads` (empty: free colours).
    static bool Import(const RgbaImage& photo, const Settings& settings,
                       const ThreadCatalogue& threads, Result& result, std::string& error);
    // The photo as the reduction sees it: its background removed (decided on the whole photo)
    // and cropped, both at full resolution, then scaled to the cells and toned, as asked.
    static Texture Prepare(const RgbaImage& photo, const Settings& settings);
    // The framed photo without its background, as asked: the full-resolution part of Prepare.
    static RgbaImage Frame(const RgbaImage& photo, const Settings& settings);
    // The last step of an import, shared with the import dialog's preview: tidies the stray
    // stitches of `reduced` (made from `scaled`) when asked, and keeps the colours still used.
    static void Finish(const Texture& scaled, ColorReducer::Result reduced,
                       const Settings& settings, Result& result);
    // Checks a photo's size alone (before decoding it): empty, or too large.
    static bool CheckSize(int width, int height, std::string& error);
};
