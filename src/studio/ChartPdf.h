// The printable cross-stitch chart of a picture, as a PDF drawn with cairo: a cover page with a
// small colour preview, the fabric size and the stitch counts; a legend page (symbol, colour,
// nearest DMC thread by CIEDE2000, stitches per colour); then the grid of symbols, bold every 10
// cells and numbered every 10, tiled over as many A4 or Letter pages as it needs, neighbouring
// pages overlapping by two shaded cells. Written whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "studio/ThreadCatalogue.h"

class FileStore;

class ChartPdf {
public:
    enum class Paper { A4, Letter };

    // Cells repeated on both sides of a page join.
    static constexpr int OVERLAP = 2;
    // Stitches per inch of the fabric the size is given for.
    static constexpr double AIDA_COUNT = 14.0;
    // One chart cell on paper, in points (about 2.6 mm).
    static constexpr double CELL_POINTS = 7.5;

    // Strands of a skein of stranded cotton, and its length in metres.
    static constexpr int SKEIN_STRANDS = 6;
    static constexpr double SKEIN_METRES = 8.0;
    // Thread lost to starting, ending and travelling between stitches, as a share of the length
    // the stitches themselves take.
    static constexpr double THREAD_WASTE = 0.2;

    struct Options {
        Paper paper = Paper::A4;
        std::string title = "My picture";
        // The colours in the order the game's palette shows them (Utils::PaletteOrder): symbol
        // k goes to the k-th, as in the game's colour-symbol mode. Empty: as first met.
        std::vector<Color> palette;
        int strands = 2;     // strands of thread stitched together
        double fabric = 14;  // stitches per inch the thread estimate is made for
    };

    // One colour of the chart, as the legend lists it.
    struct Entry {
        Color colour;
        int stitches = 0;
        const ThreadCatalogue::Thread* thread = nullptr;  // null when the catalogue is empty
        int symbol = 0;                                   // its symbol in the shared table
        int skeins = 0;
    };

    // The colours of `picture` (cells of alpha above 0), in the order of `options.palette`, with
    // their counts, threads, symbols and skeins.
    static std::vector<Entry> Legend(const Texture& picture, const ThreadCatalogue& threads,
                                     const Options& options);
    static std::vector<Entry> Legend(const Texture& picture, const ThreadCatalogue& threads) {
        return Legend(picture, threads, Options{});
    }
    // Metres of thread (all strands counted) that `stitches` full crosses take on fabric of
    // `count` stitches per inch: each cross is two diagonals on the front and two sides of the
    // square behind, (2 * sqrt(2) + 2) / count inches of strand, times `strands`, plus the waste.
    static double ThreadMetres(int stitches, int strands, double count);
    // Skeins to buy for `stitches`: ThreadMetres over the strand-metres of one skein, rounded up,
    // at least one.
    static int Skeins(int stitches, int strands, double count);
    // How many pages across and down the grid of a `width` x `height` picture takes.
    static void GridPages(int width, int height, Paper paper, int& across, int& down);
    // The whole document as PDF bytes; empty, with `error`, when it cannot be made.
    static std::vector<uint8_t> Make(const Texture& picture, const ThreadCatalogue& threads,
                                     const Options& options, std::string& error);
    // Frees the fonts cairo and fontconfig keep between charts, at the end of a run that drew
    // charts and lays out no more text anywhere (the command line's export, a chart test), so a
    // leak checker sees nothing left. Does nothing when no chart was drawn.
    static void ReleaseFontCaches();
    // Makes the document and writes it to `path` atomically.
    static bool Write(const Texture& picture, const ThreadCatalogue& threads,
                      const Options& options, const std::string& path, FileStore& files,
                      std::string& error);
};
