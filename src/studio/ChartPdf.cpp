/*
 * Turns a picture into the bytes of a PDF chart, or into an error text and no bytes. Make runs the
 * sequence: check the picture, count its colours with Legend, settle cell size and page split with
 * Layout, then let a ChartDocument draw page after page while cairo sends its output to a byte
 * vector. Legend relies on the thread arithmetic of Skeins, and GridPages exposes Layout's page
 * split without drawing. Write adds the file step. One flag is shared by the whole process: Make
 * sets it, and ReleaseFontCaches clears it once the charts are done.
 */
#include "studio/ChartPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/services/FileStore.h"
#include "studio/ChartDocument.h"
#include "studio/ChartSymbols.h"
#include "studio/PictureFile.h"

namespace {

bool chartsDrawn = false;  // cairo has loaded the fonts of the charts

// Sizes are in points, 72 to the inch, so Letter's 8.5 inches give 612. Any paper other than
// Letter gets A4.
void PageSize(ChartPdf::Paper paper, double& w, double& h) {
    if (paper == ChartPdf::Paper::Letter) {
        w = 612;
        h = 792;
    } else {
        w = 595.28;
        h = 841.89;
    }
}

int Tiles(int cells, int perPage) {
    if (cells <= perPage) {
        return 1;
    }
    // Each page after the first adds only perPage less the overlap. With 100 cells and 40 per page
    // the step is 38, so (98 + 37) / 38 gives 3 pages, starting at cells 0, 38 and 76. perPage
    // must exceed OVERLAP here, or the step is no longer positive.
    const int step = perPage - ChartPdf::OVERLAP;
    return (cells - ChartPdf::OVERLAP + step - 1) / step;
}

// The closure is Make's byte vector, which must outlive the surface because cairo may still write
// while finishing it.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<ChartPdf::Entry> ChartPdf::Legend(const Texture& picture,
                                              const ThreadCatalogue& threads,
                                              const Options& options) {
    std::map<uint32_t, size_t> at;
    std::vector<Entry> legend;
    // Finds or creates the entry of a colour. Alpha plays no part in the match, and a colour
    // repeated in the palette keeps its first place. The returned reference holds only until the
    // next push_back, so callers use it at once.
    auto add = [&](const Color& c) -> Entry& {
        auto [it, added] = at.emplace(ChartDocument::Key(c), legend.size());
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
    // Numbering waits until unused colours are gone, so symbols run from 0 without gaps and the
    // legend's size alone tells whether the symbols suffice. The indices in `at` are stale by now.
    for (size_t i = 0; i < legend.size(); ++i) {
        Entry& e = legend[i];
        e.thread = threads.Nearest(e.colour);
        e.symbol = static_cast<int>(i);
        e.skeins = Skeins(e.stitches, options.strands, StitchesPerInch(options.fabric));
    }
    return legend;
}

double ChartPdf::ThreadMetres(int stitches, int strands, double count) {
    const double inchesPerStrand = (2.0 * std::sqrt(2.0) + 2.0) / std::max(1.0, count);
    // 3000 stitches with 2 strands at 14 per inch take about 63.1 metres, waste included. Skeins
    // divides that by 48 strand-metres and rounds 1.31 up to 2.
    return stitches * inchesPerStrand * 0.0254 * std::max(1, strands) * (1.0 + THREAD_WASTE);
}

int ChartPdf::Skeins(int stitches, int strands, double count) {
    const double skein = SKEIN_METRES * SKEIN_STRANDS;
    return std::max(1, static_cast<int>(std::ceil(ThreadMetres(stitches, strands, count) / skein)));
}

ChartPdf::Geometry ChartPdf::Layout(int width, int height, Paper paper) {
    Geometry g;
    PageSize(paper, g.pageW, g.pageH);
    g.left = ChartDocument::MARGIN + ChartDocument::ARROW + ChartDocument::NUMBERS_LEFT;
    g.top = ChartDocument::MARGIN + ChartDocument::HEADER + ChartDocument::ARROW +
            ChartDocument::NUMBERS_TOP;
    g.arrow = ChartDocument::NUMBERS_TOP + 3;
    const double availW = g.pageW - ChartDocument::MARGIN - ChartDocument::ARROW - g.left;
    const double availH = g.pageH - ChartDocument::MARGIN - ChartDocument::FOOTER -
                          ChartDocument::NOTE - ChartDocument::ARROW - g.top;
    width = std::max(1, width);
    height = std::max(1, height);
    // Fractions of a cell are dropped, so a page holds whole cells only.
    auto fit = [&](double cell, Geometry& out) {
        out.cell = cell;
        out.perAcross = static_cast<int>(availW / cell);
        out.perDown = static_cast<int>(availH / cell);
        out.tilesAcross = Tiles(width, out.perAcross);
        out.tilesDown = Tiles(height, out.perDown);
        return out.tilesAcross * out.tilesDown;
    };
    Geometry smallest = g;
    // The smallest cell sets the page count to match. On A4 a 100 x 100 picture then needs 2 by 2
    // pages; two pages across need 51 cells each, so the search stops near 9.52 points instead of
    // 7.09.
    const int fewest = fit(MIN_CELL_POINTS, smallest);
    // The largest cell, in steps of a twentieth of a point, that needs no more pages.
    for (double cell = MAX_CELL_POINTS; cell > MIN_CELL_POINTS; cell -= 0.05) {
        Geometry tried = g;
        if (fit(cell, tried) <= fewest) {
            return tried;
        }
    }
    return smallest;
}

void ChartPdf::GridPages(int width, int height, Paper paper, int& across, int& down) {
    const Geometry g = Layout(width, height, paper);
    across = g.tilesAcross;
    down = g.tilesDown;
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
    // The document keeps references to the picture, legend and symbols, so these must stay alive
    // and the legend unchanged until drawing ends.
    ChartDocument doc{picture, legend,  symbols,
                      {},      options, Layout(picture.width, picture.height, options.paper)};
    for (size_t i = 0; i < legend.size(); ++i) {
        doc.entryOf[ChartDocument::Key(legend[i].colour)] = static_cast<int>(i);
        doc.stitches += legend[i].stitches;
    }
    // FRONT_PAGES must equal the number of pages drawn before the grid loop; a 2 by 2 grid makes 7
    // in all.
    doc.pages = FRONT_PAGES + doc.g.tilesAcross * doc.g.tilesDown;

    // Set before drawing starts, so a chart that fails midway still has its caches released.
    chartsDrawn = true;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(Append, &bytes, doc.g.pageW, doc.g.pageH);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Stitchbook");
    cairo_t* cr = cairo_create(surface);
    int page = 1;
    doc.Cover(cr);
    doc.Footer(cr, page++);
    cairo_show_page(cr);
    doc.KeyPage(cr);
    doc.Footer(cr, page++);
    cairo_show_page(cr);
    doc.ShoppingList(cr);
    doc.Footer(cr, page++);
    cairo_show_page(cr);
    for (int ty = 0; ty < doc.g.tilesDown; ++ty) {
        for (int tx = 0; tx < doc.g.tilesAcross; ++tx) {
            doc.Grid(cr, tx, ty);
            doc.Footer(cr, page++);
            cairo_show_page(cr);
        }
    }
    // The context's status has to be read before it is destroyed. The surface is finished before
    // its own status is read, since finishing writes the rest of the PDF and can itself fail. On
    // either error the partial bytes are dropped.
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
    // Cairo lets go of its fonts first, because they can hold fontconfig data that FcFini frees.
    // No cairo object may still be in use at this point.
    cairo_debug_reset_static_data();
    FcFini();
}

bool ChartPdf::Write(const Texture& picture, const ThreadCatalogue& threads, const Options& options,
                     const std::string& path, FileStore& files, std::string& error) {
    const std::vector<uint8_t> bytes = Make(picture, threads, options, error);
    // An empty chart has said why already.
    return !bytes.empty() && PictureFile::WriteFile(path, files, bytes, error);
}
