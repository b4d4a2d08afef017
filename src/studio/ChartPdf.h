// The printable cross-stitch chart of a picture, as a PDF drawn with cairo: a cover page (title,
// colour preview, size in stitches and on five fabrics, a map of the grid's pages); a key (per
// thread: symbol, DMC number, name, strands, stitches, skeins); a shopping list; then the grid,
// bold every 10 cells and numbered every 10, with centre arrows on all four edges, in cells of
// 2.5 to 5 mm tiled over as few A4 or Letter pages as they allow, neighbouring pages overlapping
// by two marked cells. Symbols are characters of the embedded symbol font (ChartSymbols), placed
// at the cells' centres. Three styles: black symbols, symbols on colour, colour blocks (whose
// symbols are written in the cell's own colour, so a reader still finds them). Written whole or
// not at all.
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
    enum class Style { Symbols, ColourSymbols, Blocks };

    // Cells repeated on both sides of a page join.
    static constexpr int OVERLAP = 2;
    // The smallest and largest chart cell on paper, in points (2.5 and 5 mm).
    static constexpr double MIN_CELL_POINTS = 72 * 2.5 / 25.4;
    static constexpr double MAX_CELL_POINTS = 72 * 5.0 / 25.4;
    // The fabrics whose finished size the cover gives, as counts (28 is evenweave over two).
    static constexpr int FABRICS[] = {11, 14, 16, 18, 28};
    // Cloth left around the stitching for framing, on every side, in centimetres.
    static constexpr double FRAMING_CM = 5;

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
        Style style = Style::Symbols;
        int strands = 2;  // strands of thread stitched together, 1 to 6
        int fabric = 14;  // the fabric the shopping list and skeins are for: one of FABRICS
    };

    // Where the grid goes on paper: the same on every grid page.
    struct Geometry {
        double pageW = 0, pageH = 0;
        double cell = 0;                 // points
        int perAcross = 0, perDown = 0;  // cells a page holds
        int tilesAcross = 1, tilesDown = 1;
        double left = 0, top = 0;  // the first cell's corner on every grid page, points from the
                                   // page's top left
        double arrow = 0;          // how far the centre arrows' tips stay outside the grid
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
    // Stitches per inch of fabric count `count` (evenweave is stitched over two threads).
    static double StitchesPerInch(int count) { return count >= 22 ? count / 2.0 : count; }
    // Metres of thread (all strands counted) that `stitches` full crosses take on fabric of
    // `count` stitches per inch: each cross is two diagonals on the front and two sides of the
    // square behind, (2 * sqrt(2) + 2) / count inches of strand, times `strands`, plus the waste.
    static double ThreadMetres(int stitches, int strands, double count);
    // Skeins to buy for `stitches`: ThreadMetres over the strand-metres of one skein, rounded up,
    // at least one.
    static int Skeins(int stitches, int strands, double count);
    // The grid of a `width` x `height` picture on `paper`: the largest cell up to
    // MAX_CELL_POINTS that needs no more pages than the smallest, MIN_CELL_POINTS, does.
    static Geometry Layout(int width, int height, Paper paper);
    // How many pages across and down the grid of a `width` x `height` picture takes.
    static void GridPages(int width, int height, Paper paper, int& across, int& down);
    // Pages before the grid's first page: the cover, the key and the shopping list.
    static constexpr int FRONT_PAGES = 3;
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
