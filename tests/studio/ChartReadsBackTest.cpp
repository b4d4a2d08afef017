// The chart read back as a pattern tracker reads it: poppler's `pdftotext -bbox-layout` gives
// each word of the PDF with its box; the grid's symbols are characters of the chart's symbol
// font, one cell wide, and the key's lines name each symbol's thread. From those alone every
// cell of the pattern is rebuilt and compared with the picture, over every page of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "board/Utils.h"
#include "engine/Resources.h"
#include "engine/services/FileStore.h"
#include "studio/ChartPdf.h"
#include "studio/SymbolTable.h"
#include "support/TempFolder.h"

namespace {

// Runs the command through popen and returns what it prints. The exit status is dropped, so
// callers judge by the text alone: a pipe that can't open and a command that prints nothing both
// give an empty string, which is how the tool check in the first test works.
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

// UTF-8 to code points. The lead byte tells how many continuation bytes follow, and each adds six
// bits. Input is taken as well formed, though a sequence cut off at the end of the string stops at
// the last byte instead of reading past it.
std::vector<char32_t> Decode(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. For E2 9C 82, extra is 2 and E2 & 0x0F gives 2; the loop then makes 0x9C
        // and finally 0x2702.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [from, to] : entities) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, std::strlen(from), to);
            // Every replacement is one character long, so this steps just past it and the same
            // pass doesn't match it again.
            ++at;
        }
    }
    return text;
}

// A box in points with y growing down the page, so a larger yMin is a lower chart row.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
using Line = std::vector<Word>;
using Page = std::vector<Line>;

// Every page's lines of words, as pdftotext lays them out.
std::vector<Page> ReadWords(const std::string& pdf) {
    const std::string xml = Shell("pdftotext -bbox-layout '" + pdf + "' - 2>/dev/null");
    std::vector<Page> pages;
    // Only opening tags and whole words match, so the nesting is rebuilt from their order alone.
    // The word's text can be taken up to the next '<' because a literal one arrives escaped as an
    // entity.
    const std::regex tag(
        "<page |<line |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        if (m.str(0).rfind("<page", 0) == 0) {
            pages.emplace_back();
        } else if (m.str(0).rfind("<line", 0) == 0) {
            // back() relies on the XML's nesting: a page tag comes before its lines, and a line
            // tag before its words.
            pages.back().emplace_back();
        } else {
            pages.back().back().push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                           std::stod(m[4]), Unescape(m[5])});
        }
    }
    return pages;
}

// One character outside the symbol table rejects the whole word, which keeps captions and numbers
// out of the grid. The loop alone would accept an empty string, hence the test at the end.
bool IsSymbols(const std::string& text) {
    for (char32_t c : Decode(text)) {
        if (SymbolTable::IndexOf(c) < 0) {
            return false;
        }
    }
    return !text.empty();
}

// A key line: symbol, "DMC", number, name..., strands, stitches, skeins.
struct KeyLine {
    std::string thread;
    int strands = 0, stitches = 0, skeins = 0;
};

// Drops thousands separators, so "1,234" gives 1234. Text that doesn't start with a number makes
// std::stoi throw, which fails the test.
int Count(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c != ',') {
            digits.push_back(c);
        }
    }
    return std::stoi(digits);
}

// Cells rebuilt from the text: (column, row) from the top left, as the symbol's character.
using Cells = std::map<std::pair<int, int>, char32_t>;

// What Read recovers from one PDF. A problem doesn't stop the reading, and a later one overwrites
// an earlier one, so the text names the last one met.
struct ReadBack {
    std::map<char32_t, KeyLine> key;
    Cells cells;
    int gridPages = 0;
    std::string problem;  // empty when everything read as it should
};

// Sorts pages by their caption: those with a column and row range are grid pages, the others are
// searched for key lines. The picture is consulted only for which cells are clear, to place the
// glyphs; the symbols come from the PDF alone, so the comparison in the test stays meaningful.
ReadBack Read(const std::string& pdf, const Texture& picture) {
    ReadBack read;
    const std::regex range("Columns (\\d+)-(\\d+), rows (\\d+)-(\\d+)");
    for (const Page& page : ReadWords(pdf)) {
        std::string text;
        for (const Line& line : page) {
            for (const Word& w : line) {
                // Words are joined by single spaces so that the range pattern can match a caption
                // that spans several words of one line.
                text += w.text + " ";
            }
            text += "\n";
        }
        std::smatch m;
        if (!std::regex_search(text, m, range)) {
            // A key line: a lone symbol, then the words to its right whose middle is level
            // with it.
            std::vector<Word> words;
            for (const Line& line : page) {
                // Lines are flattened because pdftotext may split one key row into several lines
                // where its columns stand far apart. The row is then rebuilt from positions: for a
                // symbol whose box runs from y 100 to 112, a word from 102 to 110 has its middle
                // at 106 and belongs.
                words.insert(words.end(), line.begin(), line.end());
            }
            for (const Word& s : words) {
                if (!IsSymbols(s.text) || Decode(s.text).size() != 1) {
                    continue;
                }
                std::vector<Word> row;
                for (const Word& w : words) {
                    const double middle = (w.yMin + w.yMax) / 2;
                    if (w.xMin > s.xMax && middle > s.yMin && middle < s.yMax) {
                        row.push_back(w);
                    }
                }
                // The flattened words needn't run from left to right, and the fields below are
                // picked by position.
                std::sort(row.begin(), row.end(),
                          [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
                // Five words are the least a row can have: the fixed first word, the number and
                // three counts. A name may have any number of words, so the counts are taken from
                // the end: with a one-word name there are six words, and strands, stitches and
                // skeins are at 3, 4 and 5.
                if (row.size() >= 5 && row[0].text == "DMC") {
                    KeyLine k;
                    k.thread = row[1].text;
                    k.strands = Count(row[row.size() - 3].text);
                    k.stitches = Count(row[row.size() - 2].text);
                    k.skeins = Count(row[row.size() - 1].text);
                    // emplace leaves an existing entry alone and reports false, which reveals a
                    // symbol used for two threads.
                    if (!read.key.emplace(Decode(s.text)[0], k).second) {
                        read.problem = "a symbol with two key lines";
                    }
                } else {
                    read.problem = "a key symbol without its thread";
                }
            }
            continue;
        }
        ++read.gridPages;
        // The caption counts from 1 and includes its last cell; the code uses half-open ranges
        // from 0. "Columns 47-96" becomes c0 = 46 and c1 = 96, so only the first number is
        // lowered.
        const int c0 = std::stoi(m[1]) - 1, c1 = std::stoi(m[2]);
        const int r0 = std::stoi(m[3]) - 1, r1 = std::stoi(m[4]);
        // Glyph boxes: one cell wide each; the page's first stitched column and row anchor them.
        struct Glyph {
            double x, y;
            char32_t c;
        };
        std::vector<Glyph> glyphs;
        double pitch = 0;
        for (const Line& line : page) {
            for (const Word& w : line) {
                if (!IsSymbols(w.text)) {
                    continue;
                }
                const std::vector<char32_t> chars = Decode(w.text);
                // Neighbouring symbols come back as one word, and their equal widths let its box
                // be divided evenly. Three symbols in a box from x 30 to 51 are 7 points each and
                // start at 30, 37 and 44.
                const double width = (w.xMax - w.xMin) / static_cast<double>(chars.size());
                // Zero means no width has been seen yet; the page's first symbol word sets the
                // pitch that later ones must match.
                if (pitch == 0) {
                    pitch = width;
                } else if (std::fabs(width - pitch) > 0.01) {
                    read.problem = "glyphs of unequal width";
                }
                for (size_t i = 0; i < chars.size(); ++i) {
                    glyphs.push_back({w.xMin + static_cast<double>(i) * width, w.yMin, chars[i]});
                }
            }
        }
        // Clear cells leave no glyph, so the leftmost glyph need not be in the caption's first
        // column. If a page starts at column 0 but columns 0 and 1 are clear there, firstColumn
        // becomes 2 and the leftmost glyph is placed in column 2. The row works the same way, and
        // the two minima may come from different cells.
        int firstColumn = c1, firstRow = r1;
        for (int row = r0; row < r1; ++row) {
            for (int column = c0; column < c1; ++column) {
                // Texture rows count from the bottom and chart rows from the top, hence the flip.
                if (picture.GetPixel(column, picture.height - 1 - row).a != 0) {
                    firstColumn = std::min(firstColumn, column);
                    firstRow = std::min(firstRow, row);
                }
            }
        }
        double left = 1e9, top = 1e9;
        for (const Glyph& g : glyphs) {
            left = std::min(left, g.x);
            top = std::min(top, g.y);
        }
        for (const Glyph& g : glyphs) {
            // Cells are square, so the glyph width also measures rows. A page without glyphs never
            // enters this loop, so an unset pitch isn't divided by.
            const double dc = (g.x - left) / pitch, dr = (g.y - top) / pitch;
            if (std::fabs(dc - std::round(dc)) > 0.05 || std::fabs(dr - std::round(dr)) > 0.05) {
                read.problem = "a glyph off the cell grid";
            }
            const std::pair<int, int> cell{firstColumn + static_cast<int>(std::lround(dc)),
                                           firstRow + static_cast<int>(std::lround(dr))};
            // Neighbouring pages repeat some cells. The first reading is kept, and a repeat must
            // carry the same symbol.
            auto [it, added] = read.cells.emplace(cell, g.c);
            if (!added && it->second != g.c) {
                read.problem = "overlapping pages disagree";
            }
        }
    }
    return read;
}

// `w` x `h` cells cycling through `colours` colours, with a clear hole in the middle.
Texture Pattern(int w, int h, int colours) {
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Runs of three cells share a colour and each row shifts by seven: with 24 colours, x
            // = 4, y = 2 gives 1 + 14 = 15. Red differs for each k, so no two colours coincide. At
            // k = 23 red is 247 and blue 2; more than 24 colours would leave the byte range.
            const int k = (x / 3 + y * 7) % colours;
            Color c = Color::FromBytes(static_cast<uint8_t>(40 + k * 9),
                                       static_cast<uint8_t>(k * 37 % 256),
                                       static_cast<uint8_t>(255 - k * 11), 255);
            // Clears 7 columns by 5 rows: in 128 x 100 cells, columns 61 to 67 and rows 48 to 52.
            if (std::abs(x - w / 2) < 4 && std::abs(y - h / 2) < 3) {
                c = Color{};
            }
            t.pixels.push_back(c);
        }
    }
    return t;
}

// Whole bytes make a stable map key, where colours held as floats could differ by a rounding
// error.
std::tuple<int, int, int> Bytes(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

ThreadCatalogue Threads() {
    std::string error;
    return ThreadCatalogue::Load(std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME,
                                 error);
}

// One page of `pdf` in grey at 72 dpi, so a pixel is a point: rows of bytes, 0 black.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
    // A point outside the page counts as not dark, so callers may probe positions that fall off
    // it.
    bool Dark(double x, double y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        return px >= 0 && py >= 0 && px < width && py < height &&
               grey[static_cast<size_t>(py) * static_cast<size_t>(width) +
                    static_cast<size_t>(px)] < 100;
    }
};

// Pages count from 1. With -singlefile the output name carries no page number, so each call
// replaces the last image. A file that can't be opened or has too few pixels gives an empty
// Raster, whose zero width the caller asserts on.
Raster Rasterise(const std::string& pdf, int page, const std::string& folder) {
    const std::string out = folder + "/page";
    Shell("pdftoppm -gray -r 72 -singlefile -f " + std::to_string(page) + " -l " +
          std::to_string(page) + " '" + pdf + "' '" + out + "' 2>/dev/null");
    Raster r;
    FILE* f = std::fopen((out + ".pgm").c_str(), "rb");
    if (!f) {
        return r;
    }
    int maxValue = 0;
    if (std::fscanf(f, "P5 %d %d %d", &r.width, &r.height, &maxValue) == 3) {
        // Exactly one whitespace byte separates the header from the pixels, and fscanf leaves it
        // unread. Without this every pixel would shift by one.
        std::fgetc(f);
        r.grey.resize(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
        if (std::fread(r.grey.data(), 1, r.grey.size(), f) != r.grey.size()) {
            r = Raster{};
        }
    }
    std::fclose(f);
    return r;
}

class ChartFonts : public ::testing::Environment {
public:
    void TearDown() override { ChartPdf::ReleaseFontCaches(); }
};
// Initialising this constant registers the environment before main runs. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const ::testing::Environment* const CHART_FONTS =
    ::testing::AddGlobalTestEnvironment(new ChartFonts);

}  // namespace

TEST(ChartReadsBack, chart_reads_back_EveryCellComesBackFromTheTextInEveryPaper) {
    if (Shell("command -v pdftotext 2>/dev/null").empty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    const std::string collections = std::string(STITCH_ASSETS_DIR) + "/collections/";
    std::vector<std::pair<std::string, Texture>> pictures;
    for (const char* file : {"01-first-stitches/1.png", "13-fantasy/24.png"}) {
        const auto loaded = Resources::LoadPicture(collections + file);
        ASSERT_NE(loaded, nullptr) << file;
        pictures.emplace_back(file, *loaded);
    }
    pictures.emplace_back("128 x 100, 24 colours", Pattern(128, 100, 24));

    const ThreadCatalogue threads = Threads();
    TempFolder folder;
    PosixFileStore files;
    int variant = 0;
    for (const auto& [name, picture] : pictures) {
        for (const auto style :
             {ChartPdf::Style::Symbols, ChartPdf::Style::ColourSymbols, ChartPdf::Style::Blocks}) {
            for (const ChartPdf::Paper paper : {ChartPdf::Paper::A4, ChartPdf::Paper::Letter}) {
                ChartPdf::Options options;
                options.paper = paper;
                options.style = style;
                options.palette = Utils::PaletteOrder(picture);
                // Strands and fabrics vary from chart to chart.
                options.strands = 1 + variant % 3;
                options.fabric = ChartPdf::FABRICS[variant % 5];
                ++variant;
                SCOPED_TRACE(name + (paper == ChartPdf::Paper::A4 ? ", A4" : ", Letter") +
                             ", style " + std::to_string(static_cast<int>(style)) + ", " +
                             std::to_string(options.strands) + " strands, fabric " +
                             std::to_string(options.fabric));
                const std::string pdf = folder / "chart.pdf";
                std::string error;
                ASSERT_TRUE(ChartPdf::Write(picture, threads, options, pdf, files, error)) << error;
                const ReadBack read = Read(pdf, picture);
                EXPECT_EQ(read.problem, "");
                int across = 0, down = 0;
                ChartPdf::GridPages(picture.width, picture.height, paper, across, down);
                EXPECT_EQ(read.gridPages, across * down);

                // The key: one line per colour, in the game's palette order of symbols.
                const std::vector<ChartPdf::Entry> legend =
                    ChartPdf::Legend(picture, threads, options);
                // Equal sizes, with each legend symbol found below, mean the printed key has no
                // extra line either.
                ASSERT_EQ(read.key.size(), legend.size());
                std::map<std::tuple<int, int, int>, char32_t> symbolOf;
                for (size_t i = 0; i < legend.size(); ++i) {
                    const ChartPdf::Entry& e = legend[i];
                    EXPECT_EQ(e.symbol, static_cast<int>(i));
                    const char32_t symbol = SymbolTable::At(e.symbol).character;
                    ASSERT_TRUE(read.key.count(symbol)) << SymbolTable::At(e.symbol).name;
                    const KeyLine& k = read.key.at(symbol);
                    EXPECT_EQ(k.thread, e.thread->number);
                    EXPECT_EQ(k.stitches, e.stitches);
                    EXPECT_EQ(k.strands, options.strands);
                    const double formula =
                        ChartPdf::ThreadMetres(e.stitches, options.strands,
                                               ChartPdf::StitchesPerInch(options.fabric)) /
                        (ChartPdf::SKEIN_METRES * ChartPdf::SKEIN_STRANDS);
                    // Even a few stitches take one skein. The tolerance is a tenth of the printed
                    // count, so counts below 10 must match exactly, while a printed 20 may be off
                    // by 2.
                    EXPECT_LE(std::fabs(k.skeins - std::max(1.0, std::ceil(formula))),
                              0.1 * k.skeins);
                    symbolOf[Bytes(e.colour)] = symbol;
                }

                // Every cell, by its symbol.
                int wrong = 0, stitched = 0;
                for (int row = 0; row < picture.height; ++row) {
                    for (int column = 0; column < picture.width; ++column) {
                        const Color& c = picture.GetPixel(column, picture.height - 1 - row);
                        auto it = read.cells.find({column, row});
                        if (c.a == 0) {
                            // A clear cell is wrong if any symbol was read there; a stitched one
                            // is wrong if its symbol is absent or another colour's.
                            wrong += it != read.cells.end();
                            continue;
                        }
                        ++stitched;
                        wrong += it == read.cells.end() || it->second != symbolOf[Bytes(c)];
                    }
                }
                EXPECT_EQ(wrong, 0) << "of " << stitched << " stitches";
                // Also catches symbols placed outside the picture, which the loop above never
                // looks up. Cells repeated on overlapping pages count once, being map keys.
                EXPECT_EQ(read.cells.size(), static_cast<size_t>(stitched));

                // Centre arrows: on all four edges of every page that holds a centre line, their
                // tips on that line, and nothing two cells beside them.
                const ChartPdf::Geometry g = ChartPdf::Layout(picture.width, picture.height, paper);
                for (int ty = 0; ty < g.tilesDown; ++ty) {
                    for (int tx = 0; tx < g.tilesAcross; ++tx) {
                        // Each page starts OVERLAP cells before the previous one ends. If
                        // perAcross were 50 and OVERLAP 2, the second page would start at column
                        // 48.
                        const int c0 = tx * (g.perAcross - ChartPdf::OVERLAP);
                        const int r0 = ty * (g.perDown - ChartPdf::OVERLAP);
                        const int c1 = std::min(picture.width, c0 + g.perAcross);
                        const int r1 = std::min(picture.height, r0 + g.perDown);
                        const Raster page =
                            Rasterise(pdf, ChartPdf::FRONT_PAGES + 1 + ty * g.tilesAcross + tx,
                                      folder.Path());
                        ASSERT_GT(page.width, 0);
                        // Dividing by 2.0 keeps the half cell of an odd width: 27 columns have
                        // their centre at 13.5, in the middle of a cell.
                        const double cx = g.left + (picture.width / 2.0 - c0) * g.cell;
                        const double cy = g.top + (picture.height / 2.0 - r0) * g.cell;
                        const double top = g.top - g.arrow - 2;
                        const double bottom = g.top + (r1 - r0) * g.cell + g.arrow + 2;
                        const double left = g.left - g.arrow - 2;
                        const double right = g.left + (c1 - c0) * g.cell + g.arrow + 2;
                        const double beside = 2 * g.cell;
                        // Both ends are included, so a centre line on a page's edge or in the
                        // overlap is expected on each page that touches it.
                        const bool holdsColumn =
                            picture.width / 2.0 >= c0 && picture.width / 2.0 <= c1;
                        const bool holdsRow =
                            picture.height / 2.0 >= r0 && picture.height / 2.0 <= r1;
                        // Comparing with the flag also proves that pages without the centre line
                        // carry no arrow.
                        EXPECT_EQ(page.Dark(cx, top), holdsColumn) << "page " << tx << "," << ty;
                        EXPECT_EQ(page.Dark(cx, bottom), holdsColumn);
                        EXPECT_EQ(page.Dark(left, cy), holdsRow);
                        EXPECT_EQ(page.Dark(right, cy), holdsRow);
                        EXPECT_FALSE(page.Dark(cx + beside, top) ||
                                     page.Dark(cx - beside, bottom) ||
                                     page.Dark(left, cy + beside) || page.Dark(right, cy - beside));
                    }
                }
            }
        }
    }
}

TEST(ChartReadsBack,
     chart_reads_back_CellsAreAsLargeAsThePageAllowsBetweenTwoAndAHalfAndFiveMillimetres) {
    struct Case {
        int w, h;
        double cellAtLeast;  // points
        int pages;
    };
    // Points per millimetre, about 2.83: the 5 mm cell is about 14.17 points and the 2.5 mm one
    // about 7.09.
    const double mm = 72 / 25.4;
    // At 5 mm, 27 x 32 cells take about 383 x 454 points and fit one sheet. At 2.5 mm, 128 cells
    // take about 907 points, more than either side of both papers, hence two pages each way.
    for (const Case& c : {Case{27, 32, 5 * mm, 1}, Case{8, 8, 5 * mm, 1}, Case{64, 88, 2.5 * mm, 1},
                          Case{128, 128, 2.5 * mm, 4}}) {
        for (const auto paper : {ChartPdf::Paper::A4, ChartPdf::Paper::Letter}) {
            const ChartPdf::Geometry g = ChartPdf::Layout(c.w, c.h, paper);
            EXPECT_GE(g.cell, c.cellAtLeast - 0.01) << c.w << " x " << c.h;
            EXPECT_LE(g.cell, ChartPdf::MAX_CELL_POINTS + 1e-9);
            EXPECT_EQ(g.tilesAcross * g.tilesDown, c.pages) << c.w << " x " << c.h;
            // The grid fits the page.
            EXPECT_LE(g.left + std::min(c.w, g.perAcross) * g.cell, g.pageW - 36);
            EXPECT_LE(g.top + std::min(c.h, g.perDown) * g.cell, g.pageH - 36);
        }
    }
}
