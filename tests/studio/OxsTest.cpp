// Pattern files in the open cross-stitch format: every shipped picture goes out and comes back
// cell for cell; what other programs write comes in; hostile XML is refused before it costs
// anything; and the command line's --export-oxs and --import meet in My pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AppOptions.h"
#include "app/StudioCommands.h"
#include "board/Utils.h"
#include "engine/Resources.h"
#include "game/GameScene.h"
#include "studio/MyPicturesCollection.h"
#include "studio/OxsReader.h"
#include "studio/OxsWriter.h"
#include "studio/SymbolTable.h"
#include "support/TempFolder.h"

namespace {

// Checks the pattern reader and writer by turning XML text into bytes, reading it with a limit of
// 128 cells a side and comparing pictures as flat lists of integers. Shipped pictures make the
// round trip first, then handwritten charts are read in several variants, and broken ones must
// fail with a telling reason. The last test covers the same route through the command line, using
// a temporary data folder and comparing the stored PNG with the shipped one.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Loads from disk on each call and returns by value, so the round-trip test fetches it once,
// outside its loops.
ThreadCatalogue Threads() {
    std::string error;
    return ThreadCatalogue::Load(std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME,
                                 error);
}

// The cells as the board sees them: clear, or an opaque colour in bytes.
std::vector<int> Cells(const Texture& t) {
    // Colours pack into 0 to 0xFFFFFF, so -1 for a clear cell can't be mistaken for one. Bytes 16,
    // 32 and 48 give 0x102030. Any alpha other than zero counts as opaque.
    std::vector<int> cells;
    for (const Color& c : t.pixels) {
        cells.push_back(c.a == 0 ? -1
                                 : (Color::ToByte(c.r) << 16) | (Color::ToByte(c.g) << 8) |
                                       Color::ToByte(c.b));
    }
    return cells;
}

// A fatal assertion can't be used in a function that returns a value, so a failed read is recorded
// and the pattern is still returned; the callers' own size assertions then stop the test.
OxsReader::Pattern ReadOk(const std::string& xml) {
    OxsReader::Pattern p;
    std::string error;
    EXPECT_TRUE(OxsReader::Read(Bytes(xml), 128, p, error)) << error << "\n" << xml;
    return p;
}

}  // namespace

TEST(Oxs, oxs_EveryShippedPictureGoesOutAndComesBackExactly) {
    const ThreadCatalogue threads = Threads();
    const std::string root = STITCH_ASSETS_DIR;
    int pictures = 0;
    for (const std::string& folder : GameScene::FindCollections(STITCH_ASSETS_DIR)) {
        for (const auto& picture : Resources::LoadAll(root + "/" + folder)) {
            SCOPED_TRACE(folder + "/" + picture->name);
            // The same palette goes to the writer and is compared with the threads read back, so
            // index i means the same colour on both sides.
            const std::vector<Color> palette = Utils::PaletteOrder(*picture);
            const std::string xml =
                OxsWriter::Write(*picture, threads, "Animals & more <3", palette);
            const OxsReader::Pattern back = ReadOk(xml);
            // The title holds an ampersand and a less-than sign, which come back intact only if
            // the writer escapes them and the reader undoes it.
            EXPECT_EQ(back.title, "Animals & more <3");
            ASSERT_EQ(back.picture.width, picture->width);
            ASSERT_EQ(back.picture.height, picture->height);
            EXPECT_EQ(Cells(back.picture), Cells(*picture));
            // Threads in the game's palette order, with their symbols and DMC numbers.
            ASSERT_EQ(back.threads.size(), palette.size());
            for (size_t i = 0; i < palette.size(); ++i) {
                // Wrapping each colour in a one-cell texture compares bytes instead of floats. The
                // palette colour gets alpha 1 because Cells would turn alpha 0 into -1.
                EXPECT_EQ(
                    Cells(Texture{"", 1, 1, {back.threads[i].colour}, {}}),
                    Cells(Texture{
                        "", 1, 1, {Color{palette[i].r, palette[i].g, palette[i].b, 1}}, {}}));
                EXPECT_EQ(back.threads[i].symbol, SymbolTable::Utf8(static_cast<int>(i)));
                // Searching backwards from position 0 can match only at the start, so this tests
                // for a prefix.
                EXPECT_EQ(back.threads[i].number.rfind("DMC ", 0), 0u) << back.threads[i].number;
            }
            EXPECT_EQ(OxsReader::LeftOut(back), "");
            ++pictures;
        }
    }
    // Guards against a search that finds few or no pictures, which would let the loops above pass
    // without checking much.
    EXPECT_GT(pictures, 100);
}

TEST(Oxs, oxs_WhatOtherProgramsWriteComesIn) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n";
    // The indexes 0, 1, 4 and 9 have gaps, so a stitch must find its thread by the index attribute
    // and not by position. The colours also vary in form: with and without a hash sign, and in
    // mixed case.
    const std::string palette =
        "<palette>\n"
        "<palette_item index=\"0\" number=\"cloth\" name=\"cloth\" color=\"FFFFFF\"/>\n"
        "<palette_item index=\"1\" number=\"DMC 310\" name=\"Black\" color=\"000000\"/>\n"
        "<palette_item index=\"4\" number=\"310\" name=\"Also black\" color=\"#102030\"/>\n"
        "<palette_item index=\"9\" number=\"Other 403\" name=\"Black\" color=\"a0B0c0\" "
        "brand=\"Other\" strands=\"3\"/>\n"
        "</palette>\n";
    // The furthest stitches are at x 2 and y 2, so a chart without properties comes out 3 by 3,
    // while the properties below say 4 by 3.
    const std::string stitches =
        "<fullstitches>\n<stitch x=\"0\" y=\"0\" palindex=\"1\"/>\n"
        "<stitch x=\"2\" y=\"1\" palindex=\"4\" extra=\"yes\"/>\n"
        "<stitch x=\"1\" y=\"2\" palindex=\"9\"/>\n</fullstitches>\n";
    const std::string props =
        "<properties oxsversion=\"1.0\" chartwidth=\"4\" chartheight=\"3\" charttitle=\"Tiny\" "
        "vendor=\"someone\"/>\n";
    struct Case {
        const char* name;
        std::string xml;
        int width, height;
        const char* leftOut;
    };
    std::string crlf = head + props + palette + stitches + "</chart>\n";
    // After the replacement the newline sits at at + 1, so the search resumes at at + 2; starting
    // one earlier would find the same newline forever.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
        crlf.replace(at, 1, "\r\n");
    }
    // Every case ends with the same three stitches on the board, so the loop can check one set of
    // cells. The last case lists five: x 9 lies beyond the width of 4 and thread 5 isn't in the
    // palette, which leaves three and reports two.
    const Case cases[] = {
        {"as written", head + props + palette + stitches + "</chart>", 4, 3, ""},
        {"with a byte order mark", "\xEF\xBB\xBF" + head + props + palette + stitches + "</chart>",
         4, 3, ""},
        {"with Windows line ends", crlf, 4, 3, ""},
        {"without properties: as large as the stitches reach",
         head + palette + stitches + "</chart>", 3, 3, ""},
        {"with what a board leaves out",
         head + props + palette + stitches +
             "<partstitches><partstitch x=\"1\" y=\"1\" palindex1=\"1\" palindex2=\"0\" "
             "direction=\"1\"/></partstitches>\n"
             "<backstitches><backstitch x1=\"0\" y1=\"0\" x2=\"2\" y2=\"2\" palindex=\"1\" "
             "objecttype=\"backstitch\"/><backstitch x1=\"1\" y1=\"0\" x2=\"2\" y2=\"2\" "
             "palindex=\"1\"/></backstitches>\n"
             "<ornaments_inc_knots_and_beads><object x1=\"1\" y1=\"1\" palindex=\"1\" "
             "objecttype=\"knot\"/><object x1=\"1\" y1=\"1\" palindex=\"1\" "
             "objecttype=\"bead_seed\"/></ornaments_inc_knots_and_beads>\n"
             "<stitch x=\"1\" y=\"1\"/><commentboxes/></chart>",
         4, 3, "1 part stitch, 2 backstitches, 1 knot, 1 bead"},
        {"with stitches outside the chart or of no thread",
         head + props + palette +
             "<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"/><stitch x=\"2\" y=\"1\" "
             "palindex=\"4\"/><stitch x=\"1\" y=\"2\" palindex=\"9\"/><stitch x=\"9\" y=\"0\" "
             "palindex=\"1\"/><stitch x=\"0\" y=\"1\" palindex=\"5\"/></fullstitches></chart>",
         4, 3, "2 stitches outside the chart or of no listed thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OxsReader::Pattern p = ReadOk(c.xml);
        ASSERT_EQ(p.picture.width, c.width);
        ASSERT_EQ(p.picture.height, c.height);
        EXPECT_EQ(p.stitches, 3);
        EXPECT_EQ(OxsReader::LeftOut(p), c.leftOut);
        // Each thread keeps the file's colour, whatever its number says; rows count from the top.
        const auto at = [&](int x, int y) {
            // Pixels are stored bottom row first, while the file counts from the top. In a 4 by 3
            // chart, file cell (2, 1) is pixel (3 - 1 - 1) * 4 + 2 = 6.
            return Cells(p.picture)[(c.height - 1 - y) * c.width + x];
        };
        EXPECT_EQ(at(0, 0), 0x000000);
        EXPECT_EQ(at(2, 1), 0x102030);
        EXPECT_EQ(at(1, 2), 0xA0B0C0);
        EXPECT_EQ(at(1, 0), -1);
        // The palette has four entries, but the cloth at index 0 is not a thread.
        ASSERT_EQ(p.threads.size(), 3u);
        EXPECT_EQ(p.threads[1].number, "310");
        EXPECT_EQ(p.threads[2].number, "Other 403");
    }
    // The extension matches in any case, but a bare name without a dot does not count.
    EXPECT_TRUE(OxsReader::IsPatternPath("/a/b/Pattern.OXS"));
    EXPECT_FALSE(OxsReader::IsPatternPath("oxs"));
    EXPECT_FALSE(OxsReader::IsPatternPath("picture.png"));
}

TEST(Oxs, oxs_HostileOrBrokenXmlIsRefusedWithAReason) {
    // A valid palette shared by many cases, so that they fail for the reason under test and not
    // for lack of threads.
    const std::string palette =
        "<palette><palette_item index=\"0\"/><palette_item index=\"1\" color=\"000000\"/>"
        "</palette>";
    // Each entity from b to j repeats the one before it ten times, so expanding j would give a
    // billion copies of "ha". The document type must be refused before any expansion.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE chart [\n<!ENTITY a \"ha\">\n";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY " + std::string(1, static_cast<char>('a' + i)) + " \"";
        for (int k = 0; k < 10; ++k) {
            laughs += "&" + std::string(1, static_cast<char>('a' + i - 1)) + ";";
        }
        laughs += "\">\n";
    }
    laughs += "]>\n<chart><properties charttitle=\"&j;\"/>" + palette + "</chart>";
    // A million tags are opened and none closed. The expected reason is the depth, so that limit
    // has to be hit before the missing end tags are noticed.
    std::string deep = "<chart>";
    for (int i = 0; i < 1000000; ++i) {
        deep += "<a>";
    }
    std::string huge = "<chart><properties charttitle=\"";
    // 100 shifted left by 20 is 104,857,600 characters, or 100 MiB, in a single attribute.
    huge.append(100u << 20, 'x');
    huge += "\"/></chart>";
    // The first string is a fragment the error must contain. Reasons repeat where one check has to
    // catch several forms, such as a lower-case doctype. The UTF-16 case passes its length of 16
    // because its zero bytes would otherwise end the string early.
    const std::pair<const char*, std::string> cases[] = {
        {"document type", laughs},
        {"document type",
         "<?xml version=\"1.0\"?><!DOCTYPE chart [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<chart><properties charttitle=\"&x;\"/>" +
             palette + "</chart>"},
        {"document type", "<!doctype chart SYSTEM \"http://example.com/chart.dtd\"><chart/>"},
        {"nests deeper", deep},
        {"larger than", huge},
        {"empty", ""},
        {"not UTF-8", std::string("\xFF\xFE<\0c\0h\0a\0r\0t\0>\0", 16)},
        {"not UTF-8", "<chart><properties charttitle=\"caf\xE9\"/></chart>"},  // Latin-1
        {"not UTF-8", "<chart><properties charttitle=\"\xC0\xBC\"/></chart>"},  // overlong
        {"not UTF-8", "<chart><properties charttitle=\"\xED\xA0\x80\"/></chart>"},  // surrogate
        {"not well-formed", "<chart><palette></chart>"},
        {"no <chart>", "<pattern/>"},
        {"no threads",
         "<chart><fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"/>"
         "</fullstitches></chart>"},
        {"no size and no stitches", "<chart>" + palette + "</chart>"},
        {"no full stitches",
         "<chart><properties chartwidth=\"3\" chartheight=\"3\"/>" + palette + "</chart>"},
        {"at most 128 x 128",
         "<chart><properties chartwidth=\"129\" chartheight=\"10\"/>" + palette +
             "<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"/></fullstitches></chart>"},
        {"ends inside a tag", "<chart><palette_item index=\"1"},
    };
    for (const auto& [says, xml] : cases) {
        // Pattern and error are new for each case, so nothing left by an earlier one can satisfy
        // the checks below.
        OxsReader::Pattern p;
        std::string error;
        EXPECT_FALSE(OxsReader::Read(Bytes(xml), 128, p, error)) << says;
        EXPECT_NE(error.find(says), std::string::npos) << error;
        // A refused read must leave no partial picture with the caller.
        EXPECT_TRUE(p.picture.pixels.empty()) << says;
    }
}

TEST(Oxs, oxs_TheCommandLineExportsAPatternAndImportsItIntoMyPictures) {
    TempFolder data;
    const std::string file = data / "heart.oxs";
    std::string error;
    // Both numbers in "0:1" count from zero: the first collection's second picture, which is the
    // 2.png compared below.
    auto exported =
        AppOptions::Parse({"--data-dir", data.Path(), "--export-oxs", "0:1", file}, error);
    ASSERT_TRUE(exported) << error;
    ASSERT_EQ(StudioCommands::Run(*exported, STITCH_ASSETS_DIR), 0);
    auto imported = AppOptions::Parse({"--data-dir", data.Path(), "--import", file}, error);
    ASSERT_TRUE(imported) << error;
    ASSERT_EQ(StudioCommands::Run(*imported, STITCH_ASSETS_DIR), 0);

    const auto original = Resources::LoadPicture(std::string(STITCH_ASSETS_DIR) +
                                                 "/collections/01-first-stitches/2.png");
    // The data folder started empty, so the import is stored as 1.png.
    const auto mine = Resources::LoadPicture(MyPicturesCollection::Folder(data.Path()) + "/1.png");
    ASSERT_TRUE(original && mine);
    EXPECT_EQ(Cells(*mine), Cells(*original));
}
