// The printable chart, read back with poppler's pdfinfo and pdftotext: how many pages, what the
// legend lists (threads and stitch counts) and how a large picture is tiled.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/services/FileStore.h"
#include "studio/ChartPdf.h"
#include "support/TempFolder.h"

namespace {

// Returns what the command printed to standard output. The exit status is dropped, and a pipe that
// cannot be opened gives an empty string, so callers judge success by the text.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

// Tests that read a chart back skip themselves when this is false; Shell would otherwise hand them
// empty text, and they would fail for a reason that has nothing to do with the chart.
bool HavePoppler() {
    return !Shell("command -v pdftotext pdfinfo 2>/dev/null").empty();
}

// Gives -1 when pdfinfo prints no page count, as for a file that is absent or unreadable, so no
// expected count can match by accident.
int Pages(const std::string& pdf) {
    std::smatch m;
    // Kept in a named string because the match results point into it; it has to outlive m.
    const std::string info = Shell("pdfinfo '" + pdf + "' 2>/dev/null");
    return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// Pages count from 1. The -layout switch keeps the cells of a table row on one line, which the row
// patterns in the tests rely on, and the lone dash sends the text to standard output.
std::string PageText(const std::string& pdf, int page) {
    return Shell("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                 " '" + pdf + "' - 2>/dev/null");
}

// Loads the thread list shipped with the game, so the numbers and names expected below, such as
// DMC 310, depend on that file. The load error is dropped here; trouble shows in the tests that
// look for threads.
ThreadCatalogue Threads() {
    std::string error;
    return ThreadCatalogue::Load(std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME,
                                 error);
}

ChartPdf::Options Chart(ChartPdf::Paper paper, const std::string& title) {
    ChartPdf::Options options;
    options.paper = paper;
    options.title = title;
    return options;
}

// A `w` x `h` picture whose columns cycle through `colours` distinct colours, with a
// transparent corner.
Texture Stripes(int w, int h, int colours) {
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int k = x % colours;
            // Red climbs in even steps from 0 to 255, which keeps the colours distinct: with 24
            // colours, k = 1 gives 255 / 23 = 11 and k = 23 gives 255. The max avoids a division
            // by zero for a single colour.
            Color c = Color::FromBytes(static_cast<uint8_t>(k * 255 / std::max(1, colours - 1)),
                                       static_cast<uint8_t>((k * 97) % 256),
                                       static_cast<uint8_t>(255 - (k * 53) % 256), 255);
            // Four cells are left without a stitch, two in column 0 and two in column 1; stitch
            // totals are therefore w * h - 4.
            if (x < 2 && y < 2) {
                c = Color{};
            }
            t.pixels.push_back(c);
        }
    }
    return t;
}

// The fonts cairo keeps between charts go at the end of the test program.
class ChartFonts : public ::testing::Environment {
public:
    // An environment is torn down once, after the last test has run, so the caches stay usable
    // between tests.
    void TearDown() override { ChartPdf::ReleaseFontCaches(); }
};
// The constant exists for the call that sets it: it registers the environment before main starts
// the tests. GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const CHART_FONTS =
    ::testing::AddGlobalTestEnvironment(new ChartFonts);

}  // namespace

TEST(ChartPdf, chart_pdf_ASmallPictureHasACoverAKeyAShoppingListAndOneChartPage) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) are not installed";
    }
    TempFolder folder;
    PosixFileStore files;
    Texture picture;
    picture.width = 20;
    picture.height = 15;
    // The first 12 of 20 columns are black and the other 8 white. Over 15 rows that makes 180
    // black and 120 white stitches, the counts looked for in the legend.
    for (int i = 0; i < 300; ++i) {
        picture.pixels.push_back(i % 20 < 12 ? Color::FromBytes(0, 0, 0, 255)
                                             : Color::FromBytes(255, 255, 255, 255));
    }
    const std::string pdf = folder / "chart.pdf";
    std::string error;
    ASSERT_TRUE(ChartPdf::Write(picture, Threads(), Chart(ChartPdf::Paper::A4, "Two colours"), pdf,
                                files, error))
        << error;
    // Cover, key, shopping list and one grid page; the page numbers read below follow that order.
    EXPECT_EQ(Pages(pdf), 4);
    const std::string cover = PageText(pdf, 1);
    EXPECT_NE(cover.find("Two colours"), std::string::npos);
    EXPECT_NE(cover.find("20 x 15 stitches"), std::string::npos);
    // At 14 stitches to the inch, 20 / 14 = 1.43 and 15 / 14 = 1.07 inches, printed as 1.4 x 1.1;
    // times 2.54 that is 3.63 x 2.72 cm, printed as 3.6 x 2.7.
    EXPECT_TRUE(
        std::regex_search(cover, std::regex("14-count Aida\\s+1.4 x 1.1 in\\s+3.6 x 2.7 cm")))
        << cover;
    // Stitching over two threads of a 28-count cloth gives 14 stitches to the inch, hence the same
    // size as on 14-count Aida.
    EXPECT_TRUE(std::regex_search(cover, std::regex("28-count evenweave over two\\s+1.4 x 1.1 in")))
        << cover;
    EXPECT_NE(cover.find("18-count Aida"), std::string::npos);
    EXPECT_NE(cover.find("framing"), std::string::npos);
    EXPECT_NE(cover.find("Stitches: 300"), std::string::npos);
    EXPECT_NE(cover.find("approximate"), std::string::npos);
    const std::string legend = PageText(pdf, 2);
    // The row reads thread number, name, 2 strands, 180 stitches, 1 skein.
    EXPECT_TRUE(std::regex_search(legend, std::regex("DMC 310\\s+Black\\s+2\\s+180\\s+1")))
        << legend;
    EXPECT_TRUE(std::regex_search(legend, std::regex("DMC B5200\\s+Snow White\\s+2\\s+120\\s+1")))
        << legend;
    EXPECT_NE(legend.find("approximate"), std::string::npos);
    const std::string shopping = PageText(pdf, 3);
    EXPECT_TRUE(std::regex_search(shopping, std::regex("DMC 310\\s+Black\\s+1 skein"))) << shopping;
    const std::string grid = PageText(pdf, 4);
    EXPECT_NE(grid.find("Columns 1-20, rows 1-15"), std::string::npos) << grid;
    EXPECT_NE(grid.find("10"), std::string::npos) << "numbered every 10";
}

TEST(ChartPdf, chart_pdf_TheLegendListsEveryColourWithItsThreadAndCount) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) are not installed";
    }
    TempFolder folder;
    PosixFileStore files;
    const ThreadCatalogue threads = Threads();
    // Each of the 24 colours fills 2 of the 48 columns, so it has 80 stitches, except the first
    // two, which lose 2 each to the transparent corner and have 78.
    const Texture picture = Stripes(48, 40, 24);
    const std::vector<ChartPdf::Entry> entries = ChartPdf::Legend(picture, threads);
    ASSERT_EQ(entries.size(), 24u);
    int total = 0;
    for (const ChartPdf::Entry& e : entries) {
        // Has to stop the test on a null thread, because the row patterns below read the thread's
        // number.
        ASSERT_NE(e.thread, nullptr);
        total += e.stitches;
    }
    EXPECT_EQ(total, 48 * 40 - 4);
    const std::string pdf = folder / "chart.pdf";
    std::string error;
    ASSERT_TRUE(ChartPdf::Write(picture, threads, {}, pdf, files, error)) << error;
    const std::string legend = PageText(pdf, 2);
    // One row per colour: its thread number, then (after the name and strands) its stitch count
    // and skeins.
    int rows = 0;
    std::istringstream lines(legend);
    for (std::string line; std::getline(lines, line);) {
        for (const ChartPdf::Entry& e : entries) {
            // The space demanded before the count stops it matching the tail of a longer number,
            // as 80 would in 180. Anchoring at the line's end leaves room for the skeins alone
            // after it.
            const std::regex row("DMC " + e.thread->number + "\\s+.*\\s" +
                                 std::to_string(e.stitches) + "\\s+\\d+\\s*$");
            if (std::regex_search(line, row)) {
                ++rows;
                // A line counts once, even if it would fit more than one entry.
                break;
            }
        }
    }
    EXPECT_EQ(rows, 24) << legend;
}

TEST(ChartPdf, chart_pdf_ALargePictureIsTiledOverPagesThatOverlap) {
    if (!HavePoppler()) {
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) are not installed";
    }
    TempFolder folder;
    PosixFileStore files;
    const Texture picture = Stripes(128, 128, 12);
    struct Case {
        ChartPdf::Paper paper;
        const char* name;
    };
    for (const Case& c :
         {Case{ChartPdf::Paper::A4, "a4"}, Case{ChartPdf::Paper::Letter, "letter"}}) {
        int across = 0, down = 0;
        // Fills in how many grid pages the picture needs in each direction for this paper; the
        // page count of the finished file is then checked against the same numbers.
        ChartPdf::GridPages(picture.width, picture.height, c.paper, across, down);
        EXPECT_EQ(across, 2) << c.name;
        EXPECT_EQ(down, 2) << c.name;
        const std::string pdf = folder / (std::string(c.name) + ".pdf");
        std::string error;
        ASSERT_TRUE(ChartPdf::Write(picture, Threads(), Chart(c.paper, "Big"), pdf, files, error))
            << error;
        // Grid pages follow a fixed number of front pages, so the first one is page FRONT_PAGES +
        // 1.
        ASSERT_EQ(Pages(pdf), ChartPdf::FRONT_PAGES + across * down) << c.name;
        const std::string first = PageText(pdf, ChartPdf::FRONT_PAGES + 1);
        EXPECT_NE(first.find("Part 1 of 4"), std::string::npos) << first;
        EXPECT_NE(first.find("overlap"), std::string::npos) << first;
        // The second page across starts two cells before the first one ends.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(first, m, std::regex("Columns 1-(\\d+)"))) << first;
        // The last column on the first page is read from the chart, as it may differ with the
        // paper. If it were 70, the next page would have to start at 69, so columns 69 and 70
        // appear on both.
        const int end = std::stoi(m[1]);
        // The page after the first is its neighbour to the right, not the one below: the grid is
        // printed row by row.
        const std::string second = PageText(pdf, ChartPdf::FRONT_PAGES + 2);
        EXPECT_NE(second.find("Columns " + std::to_string(end - 1) + "-128"), std::string::npos)
            << second;
        const std::string info = Shell("pdfinfo '" + pdf + "'");
        // Page sizes in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792.
        EXPECT_NE(info.find(c.paper == ChartPdf::Paper::A4 ? "595.28 x 841.89" : "612 x 792"),
                  std::string::npos)
            << info;
    }
    // A picture that fits one page is not tiled.
    int across = 0, down = 0;
    ChartPdf::GridPages(64, 64, ChartPdf::Paper::A4, across, down);
    EXPECT_EQ(across * down, 1);
}

// Needs no PDF tools, since it looks at return values, messages and the folder's contents, so it
// runs where the other chart tests skip.
TEST(ChartPdf, chart_pdf_WhatCannotBeChartedIsRefusedAndNothingIsWritten) {
    TempFolder folder;
    PosixFileStore files;
    std::string error;
    Texture empty;
    EXPECT_FALSE(ChartPdf::Write(empty, Threads(), {}, folder / "empty.pdf", files, error));
    // This picture has a size, unlike the one before, but not one stitch once every pixel is
    // cleared.
    Texture clear = Stripes(10, 10, 2);
    for (Color& c : clear.pixels) {
        c = Color{};
    }
    EXPECT_FALSE(ChartPdf::Write(clear, Threads(), {}, folder / "clear.pdf", files, error));
    EXPECT_NE(error.find("no stitches"), std::string::npos) << error;
    // Thirty columns hold all 25 colours, one more than the 24 a chart takes.
    EXPECT_FALSE(
        ChartPdf::Write(Stripes(30, 10, 25), Threads(), {}, folder / "many.pdf", files, error));
    EXPECT_NE(error.find("at most 24"), std::string::npos) << error;
    // The parent folder does not exist, and the writer must report that instead of creating it.
    EXPECT_FALSE(ChartPdf::Write(Stripes(10, 10, 3), Threads(), {}, folder / "no/such/folder.pdf",
                                 files, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // Checks that no refused chart left even a partial file. It has to stand before the last
    // write, which puts plain.pdf in this folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // Without a thread list the chart still comes, naming no threads.
    EXPECT_TRUE(ChartPdf::Write(Stripes(10, 10, 3), ThreadCatalogue(), {}, folder / "plain.pdf",
                                files, error))
        << error;
}
