/*
 * Draws the pages of a printable cross-stitch chart with cairo: a cover with preview and page map,
 * a colour key, a shopping list, and one grid page for each tile of the picture. The drawing
 * methods are const and read the same picture, legend, options and layout `g`, which must be
 * filled in before any of them runs. EntryAt links a cell to its legend line, and TileAt gives the
 * part of the picture a grid page holds. The methods draw on cairo's current page and do not end
 * it; the colour they set stays in force for whatever is drawn next.
 */
#include "studio/ChartDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "studio/ChartSymbols.h"

namespace {

// Draws in the current colour, with `y` as the baseline. `align` is the share of the text's width
// that lies left of `x`: 0 starts there, 0.5 centres on it, 1 ends there. A text 40 wide with
// align 1 at x = 100 starts at 60.
void Text(cairo_t* cr, double x, double y, double size, const std::string& text, bool bold = false,
          double align = 0) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * align, y);
    cairo_show_text(cr, text.c_str());
}

std::string Number(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Thousands(int value) {
    std::string digits = std::to_string(value);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // gets one at index 4, then one at index 1, giving 1,234,567. The value must not be negative,
    // as a minus sign would be counted as a digit.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return digits;
}

std::string FabricName(int count) {
    return count >= 22 ? std::to_string(count) + "-count evenweave over two"
                       : std::to_string(count) + "-count Aida";
}

// Black or white, whichever reads better on `c`.
double InkOn(const Color& c) {
    // Green weighs most and blue least, as the eye sees them: pure green gives 0.7152 and takes
    // black ink, pure red gives 0.2126 and takes white. The result serves as all three channels.
    const double luminance = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    return luminance > 0.45 ? 0 : 1;
}

void Triangle(cairo_t* cr, double x, double y, double dx, double dy, double size) {
    // Tip at (x, y), pointing along (dx, dy).
    cairo_move_to(cr, x, y);
    // The direction must be one unit along a single axis, since the base corners are set off by
    // (dy, dx), which is square to it only then. Size 5 pointing along (0, 1) with its tip at
    // (100, 50) has its base from (97, 45) to (103, 45).
    cairo_line_to(cr, x - dx * size - dy * size * 0.6, y - dy * size - dx * size * 0.6);
    cairo_line_to(cr, x - dx * size + dy * size * 0.6, y - dy * size + dx * size * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// Packs a colour as 0xRRGGBB without its alpha: (1, 0.5, 0) gives 255, 128 and 0, so 0xFF8000.
// Rounding to bytes lets floats that differ by a hair find the same legend line. The keys of
// `entryOf` have to be made the same way.
uint32_t ChartDocument::Key(const Color& c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// Gives an index into `legend`, or -1 for an empty cell or a colour the legend lacks, so callers
// must test it before indexing. Chart rows count down from the top while the picture's rows run
// the other way: in a picture 50 high, chart row 0 reads picture row 49.
int ChartDocument::EntryAt(int column, int row) const {
    const Color& c = picture.GetPixel(column, picture.height - 1 - row);
    if (c.a == 0) {
        return -1;
    }
    auto it = entryOf.find(Key(c));
    return it == entryOf.end() ? -1 : it->second;
}

void ChartDocument::Footer(cairo_t* cr, int page) const {
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    Text(cr, g.pageW / 2, g.pageH - MARGIN + 4, 7,
         options.title + "  -  page " + std::to_string(page) + " of " + std::to_string(pages),
         false, 0.5);
}

void ChartDocument::Cover(cairo_t* cr) const {
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, MARGIN, MARGIN + 22, 22, options.title, true);
    Text(cr, MARGIN, MARGIN + 42, 11, "Cross-stitch chart made with Stitchbook");
    // The preview: the picture in its colours, at most 240 points on its long side.
    const double side = 240.0 / std::max(picture.width, picture.height);
    const double top = MARGIN + 64;
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const Color& c = picture.GetPixel(column, picture.height - 1 - row);
            if (c.a == 0) {
                continue;
            }
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            // The extra 0.02 makes neighbouring cells overlap slightly, so no pale hairlines show
            // between them.
            cairo_rectangle(cr, MARGIN + column * side, top + row * side, side + 0.02, side + 0.02);
            cairo_fill(cr);
        }
    }
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, MARGIN, top, picture.width * side, picture.height * side);
    cairo_stroke(cr);

    // The page map beside the preview: the grid's pages over the picture's outline.
    const double mapLeft = MARGIN + 270;
    const double mapSide = 200.0 / std::max(picture.width, picture.height);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, mapLeft, top + 8, 10, "Page map", true);
    const double mapTop = top + 18;
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_rectangle(cr, mapLeft, mapTop, picture.width * mapSide, picture.height * mapSide);
    cairo_fill(cr);
    for (int ty = 0; ty < g.tilesDown; ++ty) {
        for (int tx = 0; tx < g.tilesAcross; ++tx) {
            // Neighbouring tiles share cells, so their outlines overlap on the map as well. Tiles
            // at the right and bottom are cut off at the picture's edge, as in TileAt.
            const int c0 = TileColumn(tx), r0 = TileRow(ty);
            const int c1 = std::min(picture.width, c0 + g.perAcross);
            const int r1 = std::min(picture.height, r0 + g.perDown);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.8);
            cairo_rectangle(cr, mapLeft + c0 * mapSide, mapTop + r0 * mapSide, (c1 - c0) * mapSide,
                            (r1 - r0) * mapSide);
            cairo_stroke(cr);
            // Pages count along each row of tiles, then down: with 3 tiles across, tile 1 of row 1
            // (both from 0) is 1 * 3 + 1 = 4 places after the first chart page. The grid pages
            // must be put out in that same order for the map to be right.
            Text(cr, mapLeft + (c0 + c1) * 0.5 * mapSide, mapTop + (r0 + r1) * 0.5 * mapSide + 4,
                 11, "p. " + std::to_string(ChartPdf::FRONT_PAGES + 1 + ty * g.tilesAcross + tx),
                 true, 0.5);
        }
    }

    // Starts below whichever reaches lower, preview or map; the 18 is the map's heading. A tall
    // picture is ruled by its preview, but one of 100 x 10 has a preview 24 high and a map ending
    // at 18 + 20 = 38, so the text starts at top + 68.
    double y = top + std::max(picture.height * side, 18 + picture.height * mapSide) + 30;
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Pages 2, 3 and 4 are written into the text here, so a change to FRONT_PAGES or to the order
    // of the front pages must be made in these lines too.
    const std::vector<std::string> lines = {
        "Size: " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
            " stitches",
        "Colours: " + std::to_string(legend.size()) + "    Stitches: " + Thousands(stitches) +
            "    Strands: " + std::to_string(options.strands),
        "Key: page 2    Shopping list: page 3    " +
            (pages == ChartPdf::FRONT_PAGES + 1
                 ? std::string("Chart: page 4")
                 : "Chart: pages 4 to " + std::to_string(pages) + " (" +
                       std::to_string(g.tilesAcross) + " across, " + std::to_string(g.tilesDown) +
                       " down)"),
    };
    for (const std::string& line : lines) {
        Text(cr, MARGIN, y, 11, line);
        y += 17;
    }
    y += 8;
    Text(cr, MARGIN, y, 11, "Finished size", true);
    y += 16;
    for (const int count : ChartPdf::FABRICS) {
        // The size follows from stitches per inch, not straight from the fabric's name: at 14 to
        // the inch, 140 stitches make 10.0 in. Both size columns are aligned on their right edge
        // so the figures line up.
        const double perInch = ChartPdf::StitchesPerInch(count);
        const double w = picture.width / perInch, h = picture.height / perInch;
        Text(cr, MARGIN + 10, y, 10, FabricName(count));
        Text(cr, MARGIN + 330, y, 10, Number(w, 1) + " x " + Number(h, 1) + " in", false, 1);
        Text(cr, MARGIN + 440, y, 10,
             Number(w * INCH_CM, 1) + " x " + Number(h * INCH_CM, 1) + " cm", false, 1);
        y += 15;
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    // The "2 in" is fixed text beside a figure taken from FRAMING_CM, so the two have to be
    // changed together.
    Text(cr, MARGIN, y + 4, 9,
         "For framing, cut the fabric " + Number(ChartPdf::FRAMING_CM, 0) +
             " cm (2 in) larger "
             "than the stitching on every side.");
    y += 26;
    Text(cr, MARGIN, y, 9,
         "Colours on a screen only approximate real threads: the thread numbers are the "
         "nearest");
    Text(cr, MARGIN, y + 12, 9,
         "DMC colours by CIEDE2000; compare with a thread card before you buy.");
}

void ChartDocument::KeyCell(cairo_t* cr, const ChartPdf::Entry& e, double x, double mid) const {
    const bool coloured = options.style != ChartPdf::Style::Symbols;
    // The Symbols style keeps the box white with a black symbol, as on its grid pages. In every
    // other style the symbol takes black or white against the thread's colour, so it can be read
    // in the key even where the grid draws it in the cell's own colour.
    if (coloured) {
        cairo_set_source_rgb(cr, e.colour.r, e.colour.g, e.colour.b);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
    }
    // The box runs from mid - 7.5 to mid + 8.5, which puts its centre at (x + 8, mid + 0.5), where
    // the symbol goes.
    cairo_rectangle(cr, x, mid - 7.5, 16, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.4);
    cairo_rectangle(cr, x, mid - 7.5, 16, 16);
    cairo_stroke(cr);
    const double ink = coloured ? InkOn(e.colour) : 0;
    cairo_set_source_rgb(cr, ink, ink, ink);
    // A reader's line is the symbol's box: at this size it holds one line of the key.
    symbols.Show(cr, e.symbol, x + 8, mid + 0.5, KEY_SYMBOL);
}

void ChartDocument::KeyPage(cairo_t* cr) const {
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, MARGIN, MARGIN + 18, 16, "Key", true);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(cr, MARGIN + 50, MARGIN + 18, 9,
         "Full cross stitches with " + std::to_string(options.strands) + " strands; skeins of " +
             Number(ChartPdf::SKEIN_METRES, 0) + " m for " + FabricName(options.fabric));
    // Each line reads, in order: symbol, thread brand and number, name, strands, stitches,
    // skeins (the swatch sits apart, at the right).
    const double rowH = 24;
    double y = MARGIN + 50;
    // For the strands, stitches and skeins these are not left edges: their text ends at cols[3] +
    // 20, cols[4] and cols[5], in the headings and the lines alike, so the digits line up.
    const double cols[] = {MARGIN,       MARGIN + 30,  MARGIN + 92, MARGIN + 300,
                           MARGIN + 380, MARGIN + 430, MARGIN + 470};
    Text(cr, cols[0], y, 8, "Symbol");
    Text(cr, cols[1], y, 8, "Thread");
    Text(cr, cols[2], y, 8, "Name");
    Text(cr, cols[3] + 20, y, 8, "Strands", false, 1);
    Text(cr, cols[4], y, 8, "Stitches", false, 1);
    Text(cr, cols[5], y, 8, "Skeins", false, 1);
    Text(cr, cols[6], y, 8, "Colour");
    y += 8;
    for (const ChartPdf::Entry& e : legend) {
        const double mid = y + rowH * 0.5;
        KeyCell(cr, e, cols[0], mid);
        // The swatch shows the real colour in every style, so a chart in symbols alone still tells
        // the reader what each thread looks like.
        cairo_set_source_rgb(cr, e.colour.r, e.colour.g, e.colour.b);
        cairo_rectangle(cr, cols[6], mid - 7.5, 36, 16);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, cols[6], mid - 7.5, 36, 16);
        cairo_stroke(cr);
        // An entry may have no thread; the number and name then give way to placeholder text,
        // while its stitches and skeins are still listed. ShoppingList makes the same test.
        Text(cr, cols[1], mid + 4, 10, e.thread ? "DMC " + e.thread->number : "-", true);
        Text(cr, cols[2], mid + 4, 10, e.thread ? e.thread->name : "(no thread list)");
        Text(cr, cols[3] + 20, mid + 4, 10, std::to_string(options.strands), false, 1);
        Text(cr, cols[4], mid + 4, 10, Thousands(e.stitches), false, 1);
        Text(cr, cols[5], mid + 4, 10, std::to_string(e.skeins), false, 1);
        y += rowH;
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(cr, MARGIN, y + 16, 8,
         "Screen colours only approximate real threads; each thread is the nearest DMC colour "
         "by CIEDE2000.");
}

void ChartDocument::ShoppingList(cairo_t* cr) const {
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, MARGIN, MARGIN + 18, 16, "Shopping list", true);
    double y = MARGIN + 50;
    const double perInch = ChartPdf::StitchesPerInch(options.fabric);
    // The framing margin is added twice, once for each of two opposite sides. Both sizes are in
    // centimetres from here on and are turned back into inches only for the text.
    const double w = picture.width / perInch * INCH_CM + 2 * ChartPdf::FRAMING_CM;
    const double h = picture.height / perInch * INCH_CM + 2 * ChartPdf::FRAMING_CM;
    Text(cr, MARGIN, y, 11, "Fabric", true);
    y += 16;
    Text(cr, MARGIN + 10, y, 10,
         FabricName(options.fabric) + ", at least " + Number(w, 0) + " x " + Number(h, 0) +
             " cm (" + Number(w / INCH_CM, 1) + " x " + Number(h / INCH_CM, 1) +
             " in) with the framing margin");
    y += 15;
    // A coarser fabric takes a thicker needle, which has the lower number: up to 11-count gives
    // size 22, 12 to 14 gives 24, and anything finer gives 26.
    const int needle = options.fabric <= 11 ? 22 : options.fabric <= 14 ? 24 : 26;
    Text(cr, MARGIN + 10, y, 10, "A tapestry needle, size " + std::to_string(needle));
    y += 26;
    Text(cr, MARGIN, y, 11, "Stranded cotton (DMC)", true);
    y += 16;
    int total = 0;
    for (const ChartPdf::Entry& e : legend) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.6);
        cairo_rectangle(cr, MARGIN + 10, y - 8, 8, 8);
        cairo_stroke(cr);
        const std::string thread =
            e.thread ? "DMC " + e.thread->number + "  " + e.thread->name : "(no thread list)";
        Text(cr, MARGIN + 26, y, 10, thread);
        Text(cr, MARGIN + 380, y, 10,
             std::to_string(e.skeins) + (e.skeins == 1 ? " skein" : " skeins"), false, 1);
        // Adds up whole skeins per thread, not stitches, because a part-used skein of one colour
        // cannot serve another.
        total += e.skeins;
        y += 15;
    }
    y += 6;
    Text(cr, MARGIN + 26, y, 10, "In all", true);
    Text(cr, MARGIN + 380, y, 10, std::to_string(total) + " skeins", true, 1);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(cr, MARGIN, y + 24, 8,
         "Skeins are an estimate: each cross takes (2 x 1.41 + 2) / count inches of each "
         "strand, plus a fifth for starts, ends and travel.");
}

// The ranges are half open: c0 and r0 are the first cells on the page, c1 and r1 lie one past the
// last. With 50 columns to a page, a tile starting at 90 in a picture 120 wide ends at 120 and
// holds 30.
ChartDocument::Tile ChartDocument::TileAt(int tileX, int tileY) const {
    Tile t;
    t.x = tileX;
    t.y = tileY;
    t.c0 = TileColumn(tileX);
    t.r0 = TileRow(tileY);
    t.c1 = std::min(picture.width, t.c0 + g.perAcross);
    t.r1 = std::min(picture.height, t.r0 + g.perDown);
    t.left = g.left;
    t.top = g.top;
    t.cell = g.cell;
    return t;
}

void ChartDocument::Grid(cairo_t* cr, int tileX, int tileY) const {
    const Tile t = TileAt(tileX, tileY);
    // The order matters, as each layer paints over the ones before: shading lies under the
    // coloured cells, and the lines go over both. On coloured charts the shading therefore shows
    // only where a shared cell is empty.
    GridHeading(cr, t);
    GridOverlap(cr, t);
    GridCells(cr, t);
    GridLines(cr, t);
    GridArrows(cr, t);
    GridOverlapMarks(cr, t);
}

void ChartDocument::GridHeading(cairo_t* cr, const Tile& t) const {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Shown from 1 with both ends included: c0 = 0 and c1 = 50 read "Columns 1-50". Only the start
    // needs the + 1, because c1 is already one past the last index.
    std::string where = "Columns " + std::to_string(t.c0 + 1) + "-" + std::to_string(t.c1) +
                        ", rows " + std::to_string(t.r0 + 1) + "-" + std::to_string(t.r1);
    if (g.tilesAcross * g.tilesDown > 1) {
        where = "Part " + std::to_string(t.y * g.tilesAcross + t.x + 1) + " of " +
                std::to_string(g.tilesAcross * g.tilesDown) + ":  " + where;
    }
    Text(cr, MARGIN, MARGIN + 14, 12, where, true);
}

void ChartDocument::GridOverlap(cairo_t* cr, const Tile& t) const {
    // Cells this page shares with a neighbour are shaded.
    const double cell = t.cell;
    cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
    if (t.x > 0) {
        cairo_rectangle(cr, t.X(t.c0), t.Y(t.r0), ChartPdf::OVERLAP * cell, (t.r1 - t.r0) * cell);
    }
    if (t.x + 1 < g.tilesAcross) {
        cairo_rectangle(cr, t.X(t.c1 - ChartPdf::OVERLAP), t.Y(t.r0), ChartPdf::OVERLAP * cell,
                        (t.r1 - t.r0) * cell);
    }
    if (t.y > 0) {
        cairo_rectangle(cr, t.X(t.c0), t.Y(t.r0), (t.c1 - t.c0) * cell, ChartPdf::OVERLAP * cell);
    }
    if (t.y + 1 < g.tilesDown) {
        cairo_rectangle(cr, t.X(t.c0), t.Y(t.r1 - ChartPdf::OVERLAP), (t.c1 - t.c0) * cell,
                        ChartPdf::OVERLAP * cell);
    }
    // Fills all the bands as one path. Where a column band crosses a row band, cairo's default
    // winding rule keeps the corner filled; an even-odd rule would leave it white.
    cairo_fill(cr);
}

void ChartDocument::GridCells(cairo_t* cr, const Tile& t) const {
    const double cell = t.cell;
    // Colours go down in a pass of their own before the symbols, so the slightly oversized square
    // of a later cell cannot cut into a symbol already drawn.
    if (options.style != ChartPdf::Style::Symbols) {
        for (int row = t.r0; row < t.r1; ++row) {
            for (int column = t.c0; column < t.c1; ++column) {
                const int k = EntryAt(column, row);
                if (k >= 0) {
                    const Color& c = legend[static_cast<size_t>(k)].colour;
                    cairo_set_source_rgb(cr, c.r, c.g, c.b);
                    cairo_rectangle(cr, t.X(column), t.Y(row), cell + 0.01, cell + 0.01);
                    cairo_fill(cr);
                }
            }
        }
    }
    // Symbols: black, or black or white on colour, or in the cell's own colour for blocks
    // (unseen on paper, still there for a program that reads the chart).
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int row = t.r0; row < t.r1; ++row) {
        for (int column = t.c0; column < t.c1; ++column) {
            const int k = EntryAt(column, row);
            if (k < 0) {
                continue;
            }
            const ChartPdf::Entry& e = legend[static_cast<size_t>(k)];
            if (options.style == ChartPdf::Style::ColourSymbols) {
                const double ink = InkOn(e.colour);
                cairo_set_source_rgb(cr, ink, ink, ink);
            } else if (options.style == ChartPdf::Style::Blocks) {
                cairo_set_source_rgb(cr, e.colour.r, e.colour.g, e.colour.b);
            }
            symbols.Show(cr, e.symbol, t.X(column) + cell * 0.5, t.Y(row) + cell * 0.5, cell);
        }
    }
}

void ChartDocument::GridLines(cairo_t* cr, const Tile& t) const {
    // Thin lines every cell, bold every 10 cells of the whole picture, and its outline.
    for (int column = t.c0; column <= t.c1; ++column) {
        // Columns count from the picture's edge, not the page's, so bold lines fall on the same
        // stitches on every page: a page starting at column 45 has its first at 50. The picture's
        // last line is bold even at a width such as 83. The loop includes c1 to close the grid on
        // the right.
        const bool bold = column % 10 == 0 || column == picture.width;
        cairo_set_source_rgb(cr, bold ? 0 : 0.55, bold ? 0 : 0.55, bold ? 0 : 0.55);
        cairo_set_line_width(cr, bold ? 1.0 : 0.25);
        cairo_move_to(cr, t.X(column), t.Y(t.r0));
        cairo_line_to(cr, t.X(column), t.Y(t.r1));
        cairo_stroke(cr);
    }
    for (int row = t.r0; row <= t.r1; ++row) {
        const bool bold = row % 10 == 0 || row == picture.height;
        cairo_set_source_rgb(cr, bold ? 0 : 0.55, bold ? 0 : 0.55, bold ? 0 : 0.55);
        cairo_set_line_width(cr, bold ? 1.0 : 0.25);
        cairo_move_to(cr, t.X(t.c0), t.Y(row));
        cairo_line_to(cr, t.X(t.c1), t.Y(row));
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int column = t.c0; column <= t.c1; ++column) {
        if (column % 10 == 0 && column > 0) {
            Text(cr, t.X(column), t.Y(t.r0) - 3, 6.5, std::to_string(column), false, 0.5);
        }
    }
    for (int row = t.r0; row <= t.r1; ++row) {
        if (row % 10 == 0 && row > 0) {
            Text(cr, t.X(t.c0) - 3, t.Y(row) + 2.3, 6.5, std::to_string(row), false, 1);
        }
    }
}

void ChartDocument::GridArrows(cairo_t* cr, const Tile& t) const {
    // Centre arrows on all four edges, where this page holds a centre line.
    const double centreColumn = picture.width / 2.0;
    const double centreRow = picture.height / 2.0;
    const double size = ARROW - 3;
    if (centreColumn >= t.c0 && centreColumn <= t.c1) {
        Triangle(cr, t.X(centreColumn), t.Y(t.r0) - g.arrow, 0, 1, size);
        Triangle(cr, t.X(centreColumn), t.Y(t.r1) + g.arrow, 0, -1, size);
    }
    if (centreRow >= t.r0 && centreRow <= t.r1) {
        Triangle(cr, t.X(t.c0) - g.arrow, t.Y(centreRow), 1, 0, size);
        Triangle(cr, t.X(t.c1) + g.arrow, t.Y(centreRow), -1, 0, size);
    }
}

void ChartDocument::GridOverlapMarks(cairo_t* cr, const Tile& t) const {
    // Overlap marks at the page's joins: a small open bracket at each end of the shared
    // band, unlike the filled centre arrows.
    cairo_set_line_width(cr, 0.8);
    auto mark = [&](double x, double y, double dx, double dy) {
        cairo_move_to(cr, x - dy * 3 + dx * 1, y - dx * 3 + dy * 1);
        cairo_line_to(cr, x + dx * 1, y + dy * 1);
        cairo_line_to(cr, x + dy * 3 + dx * 1, y + dx * 3 + dy * 1);
        cairo_stroke(cr);
    };
    const double bottom = t.Y(t.r1);
    const double right = t.X(t.c1);
    auto bandColumn = [&](int column) {
        mark(t.X(column), t.Y(t.r0) - 2, 0, -1);
        mark(t.X(column), bottom + 2, 0, 1);
    };
    auto bandRow = [&](int row) {
        mark(right + 2, t.Y(row), 1, 0);
        // On the left the mark stands off by NUMBERS_LEFT rather than 2, as the row numbers are
        // written right beside the grid there.
        mark(t.X(t.c0) - NUMBERS_LEFT, t.Y(row), -1, 0);
    };
    if (t.x > 0) {
        // The mark sits on the inner edge of the shared band, OVERLAP cells in from the side that
        // has a neighbour. The outer sides of the chart have no shared cells and get no mark.
        bandColumn(t.c0 + ChartPdf::OVERLAP);
    }
    if (t.x + 1 < g.tilesAcross) {
        bandColumn(t.c1 - ChartPdf::OVERLAP);
    }
    if (t.y > 0) {
        bandRow(t.r0 + ChartPdf::OVERLAP);
    }
    if (t.y + 1 < g.tilesDown) {
        bandRow(t.r1 - ChartPdf::OVERLAP);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    const std::string note = g.tilesAcross * g.tilesDown > 1
                                 ? "Shaded cells overlap the neighbouring page. "
                                 : std::string();
    // Measured from the last row, so the note moves up on a short page. The lower arrow ends ARROW
    // - 3 beyond its tip, which leaves 9 between it and the note's baseline.
    Text(cr, MARGIN, bottom + g.arrow + ARROW + 6, 7,
         note + "Arrows mark the centre lines; bold lines every 10 stitches.");
}
