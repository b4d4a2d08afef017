// One chart as it is drawn: the picture, its key, the page geometry and the page count, and
// the drawing of each of its pages (the cover, the key, the shopping list, one tile of the grid,
// and the footer every page has) onto a cairo context. ChartPdf fills one in and turns its pages
// into the PDF; the page bands here are shared with its layout.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <vector>

#include "studio/ChartPdf.h"

class ChartSymbols;

struct ChartDocument {
    // The measures of the pages, in points (INCH_CM turns inches into centimetres).
    static constexpr double MARGIN = 36;
    static constexpr double HEADER = 26;        // the page title above the grid
    static constexpr double ARROW = 9;          // the band of the centre arrows around the grid
    static constexpr double NUMBERS_TOP = 12;   // column numbers above the grid
    static constexpr double NUMBERS_LEFT = 18;  // row numbers left of the grid
    static constexpr double FOOTER = 16;
    static constexpr double NOTE = 12;       // the overlap note under the grid
    static constexpr double KEY_SYMBOL = 9;  // the key's symbols, in points
    static constexpr double INCH_CM = 2.54;

    // The colour's key in the chart's lookup of entries: its red, green and blue bytes.
    static uint32_t Key(const Color& c);

    const Texture& picture;
    const std::vector<ChartPdf::Entry>& legend;
    const ChartSymbols& symbols;
    std::map<uint32_t, int> entryOf;
    ChartPdf::Options options;
    ChartPdf::Geometry g;
    int stitches = 0;
    int pages = 0;

    // The entry of the chart's cell (column from the left, row from the top), or -1.
    int EntryAt(int column, int row) const;

    void Footer(cairo_t* cr, int page) const;

    int TileColumn(int tileX) const { return tileX * (g.perAcross - ChartPdf::OVERLAP); }
    int TileRow(int tileY) const { return tileY * (g.perDown - ChartPdf::OVERLAP); }

    void Cover(cairo_t* cr) const;

    // The symbol's box in the key, as the chart's style shows a cell.
    void KeyCell(cairo_t* cr, const ChartPdf::Entry& e, double x, double mid) const;

    void KeyPage(cairo_t* cr) const;

    void ShoppingList(cairo_t* cr) const;

    // One page of the grid: the tile's cells, numbers, lines, centre arrows and overlap marks.
    void Grid(cairo_t* cr, int tileX, int tileY) const;

private:
    // The part of the picture one grid page shows (columns [c0, c1), rows [r0, r1) from the
    // top) and where its cells fall on the page.
    struct Tile {
        int x = 0;
        int y = 0;
        int c0 = 0;
        int r0 = 0;
        int c1 = 0;
        int r1 = 0;
        double left = 0;
        double top = 0;
        double cell = 0;
        double X(double column) const { return left + (column - c0) * cell; }
        double Y(double row) const { return top + (row - r0) * cell; }
    };
    Tile TileAt(int tileX, int tileY) const;
    void GridHeading(cairo_t* cr, const Tile& t) const;
    void GridOverlap(cairo_t* cr, const Tile& t) const;
    void GridCells(cairo_t* cr, const Tile& t) const;
    void GridLines(cairo_t* cr, const Tile& t) const;
    void GridArrows(cairo_t* cr, const Tile& t) const;
    void GridOverlapMarks(cairo_t* cr, const Tile& t) const;
};
