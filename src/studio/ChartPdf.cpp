#include "studio/ChartPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/services/FileStore.h"
#include "studio/ChartSymbols.h"
#include "studio/CieLab.h"
#include "studio/PictureFile.h"

namespace {

bool chartsDrawn = false;  // cairo has loaded the fonts of the charts
constexpr double MARGIN = 36;
constexpr double HEADER = 26;        // the page title above the grid
constexpr double NUMBERS_TOP = 14;   // column numbers above the grid
constexpr double NUMBERS_LEFT = 20;  // row numbers left of the grid
constexpr double FOOTER = 16;
constexpr double KEY_SYMBOL = 9;  // the key's symbols, in points

void PageSize(ChartPdf::Paper paper, double& w, double& h) {
    if (paper == ChartPdf::Paper::Letter) {
        w = 612;
        h = 792;
    } else {
        w = 595.28;
        h = 841.89;
    }
}

// Cells that fit on one page across and down.
void PageCells(ChartPdf::Paper paper, int& across, int& down) {
    double w = 0, h = 0;
    PageSize(paper, w, h);
    across = static_cast<int>((w - 2 * MARGIN - NUMBERS_LEFT) / ChartPdf::CELL_POINTS);
    down =
        static_cast<int>((h - 2 * MARGIN - HEADER - NUMBERS_TOP - FOOTER) / ChartPdf::CELL_POINTS);
}

int Tiles(int cells, int perPage) {
    if (cells <= perPage) {
        return 1;
    }
    const int step = perPage - ChartPdf::OVERLAP;
    return (cells - ChartPdf::OVERLAP + step - 1) / step;
}

uint32_t Key(const Color& c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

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
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return digits;
}

struct Document {
    const Texture& picture;
    const std::vector<ChartPdf::Entry>& legend;
    const ChartSymbols& symbols;
    std::map<uint32_t, int> symbolOf;
    ChartPdf::Options options;
    double pageW = 0, pageH = 0;
    int perAcross = 0, perDown = 0;
    int tilesAcross = 1, tilesDown = 1;
    int stitches = 0;

    // The chart's cell (column from the left, row from the top) as a colour index, or -1.
    int SymbolAt(int column, int row) const {
        const Color& c = picture.GetPixel(column, picture.height - 1 - row);
        if (c.a == 0) {
            return -1;
        }
        auto it = symbolOf.find(Key(c));
        return it == symbolOf.end() ? -1 : it->second;
    }

    void Footer(cairo_t* cr, int page, int pages) const {
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
        Text(cr, pageW / 2, pageH - MARGIN + 4, 7,
             options.title + "  -  page " + std::to_string(page) + " of " + std::to_string(pages),
             false, 0.5);
    }

    void Cover(cairo_t* cr, int pages) const {
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, MARGIN, MARGIN + 22, 22, options.title, true);
        Text(cr, MARGIN, MARGIN + 42, 11, "Cross-stitch chart made with Stitchbook");
        // The preview: the picture in its colours, at most 260 points on its long side.
        const double side = 260.0 / std::max(picture.width, picture.height);
        const double top = MARGIN + 64;
        for (int row = 0; row < picture.height; ++row) {
            for (int column = 0; column < picture.width; ++column) {
                const Color& c = picture.GetPixel(column, picture.height - 1 - row);
                if (c.a == 0) {
                    continue;
                }
                cairo_set_source_rgb(cr, c.r, c.g, c.b);
                cairo_rectangle(cr, MARGIN + column * side, top + row * side, side + 0.02,
                                side + 0.02);
                cairo_fill(cr);
            }
        }
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_set_line_width(cr, 0.5);
        cairo_rectangle(cr, MARGIN, top, picture.width * side, picture.height * side);
        cairo_stroke(cr);

        const double inchesW = picture.width / ChartPdf::AIDA_COUNT;
        const double inchesH = picture.height / ChartPdf::AIDA_COUNT;
        std::vector<std::string> lines = {
            "Size: " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " stitches",
            "Fabric at 14-count Aida: " + Number(inchesW, 1) + " x " + Number(inchesH, 1) +
                " in (" + Number(inchesW * 2.54, 1) + " x " + Number(inchesH * 2.54, 1) +
                " cm), plus a margin for framing",
            "Colours: " + std::to_string(legend.size()),
            "Stitches: " + Thousands(stitches),
            "Legend: page 2",
            tilesAcross * tilesDown == 1
                ? "Chart: page 3"
                : "Chart: pages 3 to " + std::to_string(pages) + " (" +
                      std::to_string(tilesAcross) + " across, " + std::to_string(tilesDown) +
                      " down; shaded cells repeat the neighbouring page)",
        };
        double y = top + picture.height * side + 34;
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const std::string& line : lines) {
            Text(cr, MARGIN, y, 11, line);
            y += 18;
        }
        y += 10;
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        Text(cr, MARGIN, y, 9,
             "Colours on a screen only approximate real threads: the thread numbers are the "
             "nearest");
        Text(cr, MARGIN, y + 12, 9,
             "DMC colours by CIEDE2000; compare with a thread card before you buy.");
    }

    void Legend(cairo_t* cr) const {
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, MARGIN, MARGIN + 18, 16, "Legend", true);
        // Each line reads, in order: symbol, thread brand and number, name, strands, stitches,
        // skeins (the swatch sits apart, at the right).
        const double rowH = 24;
        double y = MARGIN + 50;
        const double cols[] = {MARGIN,       MARGIN + 30,  MARGIN + 92, MARGIN + 300,
                               MARGIN + 380, MARGIN + 430, MARGIN + 470};
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        Text(cr, cols[0], y, 8, "Symbol");
        Text(cr, cols[1], y, 8, "Thread");
        Text(cr, cols[2], y, 8, "Name");
        Text(cr, cols[3] + 20, y, 8, "Strands", false, 1);
        Text(cr, cols[4], y, 8, "Stitches", false, 1);
        Text(cr, cols[5], y, 8, "Skeins", false, 1);
        Text(cr, cols[6], y, 8, "Colour");
        y += 8;
        for (size_t i = 0; i < legend.size(); ++i) {
            const ChartPdf::Entry& e = legend[i];
            const double mid = y + rowH * 0.5;
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, cols[0], mid - 7.5, 16, 16);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.4);
            cairo_rectangle(cr, cols[0], mid - 7.5, 16, 16);
            cairo_stroke(cr);
            // A readers' line is the symbol's box: at this size it holds one line of the key.
            symbols.Show(cr, e.symbol, cols[0] + 8, mid + 0.5, KEY_SYMBOL);
            cairo_set_source_rgb(cr, e.colour.r, e.colour.g, e.colour.b);
            cairo_rectangle(cr, cols[6], y + 3, 36, 16);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_rectangle(cr, cols[6], y + 3, 36, 16);
            cairo_stroke(cr);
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

    void Grid(cairo_t* cr, int tileX, int tileY) const {
        const int step = perAcross - ChartPdf::OVERLAP;
        const int stepDown = perDown - ChartPdf::OVERLAP;
        const int c0 = tileX * step;
        const int r0 = tileY * stepDown;
        const int c1 = std::min(picture.width, c0 + perAcross);
        const int r1 = std::min(picture.height, r0 + perDown);
        const double cell = ChartPdf::CELL_POINTS;
        const double left = MARGIN + NUMBERS_LEFT;
        const double top = MARGIN + HEADER + NUMBERS_TOP;
        auto X = [&](int column) { return left + (column - c0) * cell; };
        auto Y = [&](int row) { return top + (row - r0) * cell; };

        cairo_set_source_rgb(cr, 0, 0, 0);
        std::string where = "Columns " + std::to_string(c0 + 1) + "-" + std::to_string(c1) +
                            ", rows " + std::to_string(r0 + 1) + "-" + std::to_string(r1);
        if (tilesAcross * tilesDown > 1) {
            where = "Part " + std::to_string(tileY * tilesAcross + tileX + 1) + " of " +
                    std::to_string(tilesAcross * tilesDown) + ":  " + where;
        }
        Text(cr, MARGIN, MARGIN + 14, 12, where, true);

        // Overlap: cells this page shares with a neighbour are shaded.
        cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
        if (tileX > 0) {
            cairo_rectangle(cr, X(c0), Y(r0), ChartPdf::OVERLAP * cell, (r1 - r0) * cell);
        }
        if (tileX + 1 < tilesAcross) {
            cairo_rectangle(cr, X(c1 - ChartPdf::OVERLAP), Y(r0), ChartPdf::OVERLAP * cell,
                            (r1 - r0) * cell);
        }
        if (tileY > 0) {
            cairo_rectangle(cr, X(c0), Y(r0), (c1 - c0) * cell, ChartPdf::OVERLAP * cell);
        }
        if (tileY + 1 < tilesDown) {
            cairo_rectangle(cr, X(c0), Y(r1 - ChartPdf::OVERLAP), (c1 - c0) * cell,
                            ChartPdf::OVERLAP * cell);
        }
        cairo_fill(cr);

        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int row = r0; row < r1; ++row) {
            for (int column = c0; column < c1; ++column) {
                const int symbol = SymbolAt(column, row);
                if (symbol >= 0) {
                    symbols.Show(cr, symbol, X(column) + cell * 0.5, Y(row) + cell * 0.5, cell);
                }
            }
        }
        // Thin lines every cell, bold every 10 cells of the whole picture, and its outline.
        for (int column = c0; column <= c1; ++column) {
            const bool bold = column % 10 == 0 || column == picture.width;
            cairo_set_source_rgb(cr, bold ? 0 : 0.55, bold ? 0 : 0.55, bold ? 0 : 0.55);
            cairo_set_line_width(cr, bold ? 1.0 : 0.25);
            cairo_move_to(cr, X(column), Y(r0));
            cairo_line_to(cr, X(column), Y(r1));
            cairo_stroke(cr);
        }
        for (int row = r0; row <= r1; ++row) {
            const bool bold = row % 10 == 0 || row == picture.height;
            cairo_set_source_rgb(cr, bold ? 0 : 0.55, bold ? 0 : 0.55, bold ? 0 : 0.55);
            cairo_set_line_width(cr, bold ? 1.0 : 0.25);
            cairo_move_to(cr, X(c0), Y(row));
            cairo_line_to(cr, X(c1), Y(row));
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int column = c0; column <= c1; ++column) {
            if (column % 10 == 0 && column > 0) {
                Text(cr, X(column), Y(r0) - 4, 6.5, std::to_string(column), false, 0.5);
            }
        }
        for (int row = r0; row <= r1; ++row) {
            if (row % 10 == 0 && row > 0) {
                Text(cr, X(c0) - 3, Y(row) + 2.3, 6.5, std::to_string(row), false, 1);
            }
        }
        // Overlap marks at the page's joins: a triangle at each end of the shared band.
        cairo_set_source_rgb(cr, 0, 0, 0);
        auto mark = [&](double x, double y, double dx, double dy) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - dy * 4 - dx * 6, y - dx * 4 - dy * 6);
            cairo_line_to(cr, x + dy * 4 - dx * 6, y + dx * 4 - dy * 6);
            cairo_close_path(cr);
            cairo_fill(cr);
        };
        const double bottom = Y(r1);
        const double right = X(c1);
        if (tileX > 0) {
            const double x = X(c0 + ChartPdf::OVERLAP);
            mark(x, Y(r0) - 1, 0, 1);
            mark(x, bottom + 1, 0, -1);
        }
        if (tileX + 1 < tilesAcross) {
            const double x = X(c1 - ChartPdf::OVERLAP);
            mark(x, Y(r0) - 1, 0, 1);
            mark(x, bottom + 1, 0, -1);
        }
        if (tileY > 0) {
            const double y = Y(r0 + ChartPdf::OVERLAP);
            mark(X(c0) - 1, y, 1, 0);
            mark(right + 1, y, -1, 0);
        }
        if (tileY + 1 < tilesDown) {
            const double y = Y(r1 - ChartPdf::OVERLAP);
            mark(X(c0) - 1, y, 1, 0);
            mark(right + 1, y, -1, 0);
        }
        if (tilesAcross * tilesDown > 1) {
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            Text(cr, MARGIN, bottom + 12, 7,
                 "Shaded cells overlap the neighbouring page; the triangles mark where the pages "
                 "join.");
        }
    }
};

}  // namespace

std::vector<ChartPdf::Entry> ChartPdf::Legend(const Texture& picture,
                                              const ThreadCatalogue& threads,
                                              const Options& options) {
    std::map<uint32_t, size_t> at;
    std::vector<Entry> legend;
    auto add = [&](const Color& c) -> Entry& {
        auto [it, added] = at.emplace(Key(c), legend.size());
        if (added) {
            Entry e;
            e.colour = Color{c.r, c.g, c.b, 1};
            legend.push_back(e);
        }
        return legend[it->second];
    };
    for (const Color& c : options.palette) {
        add(c);
    }
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color& c = picture.GetPixel(x, y);
            if (c.a != 0) {
                ++add(c).stitches;
            }
        }
    }
    // A palette colour the picture lacks has no place in the key.
    legend.erase(std::remove_if(legend.begin(), legend.end(),
                                [](const Entry& e) { return e.stitches == 0; }),
                 legend.end());
    for (size_t i = 0; i < legend.size(); ++i) {
        Entry& e = legend[i];
        e.thread = threads.Nearest(e.colour);
        e.symbol = static_cast<int>(i);
        e.skeins = Skeins(e.stitches, options.strands, options.fabric);
    }
    return legend;
}

double ChartPdf::ThreadMetres(int stitches, int strands, double count) {
    const double inchesPerStrand = (2.0 * std::sqrt(2.0) + 2.0) / std::max(1.0, count);
    return stitches * inchesPerStrand * 0.0254 * std::max(1, strands) * (1.0 + THREAD_WASTE);
}

int ChartPdf::Skeins(int stitches, int strands, double count) {
    const double skein = SKEIN_METRES * SKEIN_STRANDS;
    return std::max(1, static_cast<int>(std::ceil(ThreadMetres(stitches, strands, count) / skein)));
}

void ChartPdf::GridPages(int width, int height, Paper paper, int& across, int& down) {
    int perAcross = 0, perDown = 0;
    PageCells(paper, perAcross, perDown);
    across = Tiles(width, perAcross);
    down = Tiles(height, perDown);
}

std::vector<uint8_t> ChartPdf::Make(const Texture& picture, const ThreadCatalogue& threads,
                                    const Options& options, std::string& error) {
    std::vector<uint8_t> bytes;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() !=
            static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        error = "the picture is empty";
        return bytes;
    }
    const std::vector<Entry> legend = Legend(picture, threads, options);
    if (legend.empty()) {
        error = "the picture has no stitches";
        return bytes;
    }
    if (legend.size() > static_cast<size_t>(ChartSymbols::COUNT)) {
        error = "the picture has " + std::to_string(legend.size()) +
                " colours; a chart shows at most " + std::to_string(ChartSymbols::COUNT);
        return bytes;
    }
    const ChartSymbols symbols;
    Document doc{picture, legend, symbols, {}, options};
    for (size_t i = 0; i < legend.size(); ++i) {
        doc.symbolOf[Key(legend[i].colour)] = legend[i].symbol;
        doc.stitches += legend[i].stitches;
    }
    PageSize(options.paper, doc.pageW, doc.pageH);
    PageCells(options.paper, doc.perAcross, doc.perDown);
    GridPages(picture.width, picture.height, options.paper, doc.tilesAcross, doc.tilesDown);
    const int pages = 2 + doc.tilesAcross * doc.tilesDown;

    chartsDrawn = true;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(Append, &bytes, doc.pageW, doc.pageH);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Stitchbook");
    cairo_t* cr = cairo_create(surface);
    int page = 1;
    doc.Cover(cr, pages);
    doc.Footer(cr, page++, pages);
    cairo_show_page(cr);
    doc.Legend(cr);
    doc.Footer(cr, page++, pages);
    cairo_show_page(cr);
    for (int ty = 0; ty < doc.tilesDown; ++ty) {
        for (int tx = 0; tx < doc.tilesAcross; ++tx) {
            doc.Grid(cr, tx, ty);
            doc.Footer(cr, page++, pages);
            cairo_show_page(cr);
        }
    }
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
        error = std::string("the chart could not be drawn: ") +
                cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : finished);
        return {};
    }
    return bytes;
}

void ChartPdf::ReleaseFontCaches() {
    // Only a run that drew a chart has them; fontconfig's shared tables stay for the rest.
    if (!chartsDrawn) {
        return;
    }
    chartsDrawn = false;
    cairo_debug_reset_static_data();
    FcFini();
}

bool ChartPdf::Write(const Texture& picture, const ThreadCatalogue& threads, const Options& options,
                     const std::string& path, FileStore& files, std::string& error) {
    const std::vector<uint8_t> bytes = Make(picture, threads, options, error);
    // An empty chart has said why already.
    return !bytes.empty() && PictureFile::WriteFile(path, files, bytes, error);
}
