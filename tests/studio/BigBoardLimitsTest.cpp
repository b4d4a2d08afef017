// The largest board in every place that sizes a picture: the catalogue takes pictures up to it
// (the sprite pool stays at its own cap and a picture past the pool is laid out on the board
// surface instead), the importer makes pictures of that long side and
// up to a hundred colours, a pattern file that large comes in, and a pattern file written for a
// hundred colours gives the shared symbols to the first colours only, never one symbol to two.
#include <gtest/gtest.h>

#include <set>

#include "aids/AidsGame.h"
#include "board/PixelsController.h"
#include "core/BoardLimits.h"
#include "game/GameScene.h"
#include "studio/OxsReader.h"
#include "studio/OxsWriter.h"
#include "studio/PictureImporter.h"
#include "studio/SymbolTable.h"
#include "studio/ThreadCatalogue.h"

namespace {

Texture Solid(int w, int h, int colours = 1) {
    Texture t;
    t.name = "big";
    t.width = w;
    t.height = h;
    for (int i = 0; i < w * h; ++i) {
        const int k = (i % w) * colours / w;  // columns of `colours` colours
        t.pixels.push_back(Color::FromBytes(static_cast<uint8_t>(k * 2), 90, 200, 255));
    }
    return t;
}

}  // namespace

TEST(BigBoardLimits, big_board_TheCatalogueTakesPicturesPastThePoolWhichStaysAtItsCap) {
    aids_test::AidsGame game({{"RB"}, {"R"}});
    std::string error;
    // 200 x 150: more than a 128 x 128 pool, well inside the largest board.
    ASSERT_TRUE(PngWriter::Write(game.assets / "collections/01-test/2.png", Solid(200, 150), error))
        << error;
    game.Start(1);
    EXPECT_TRUE(game.G().modelController->IsPictureUsable(0, 1));
    EXPECT_EQ(game.G().modelController->MaxCellCount(), BoardLimits::MAX_CELLS);
    EXPECT_LE(game.Board().Dimension(), PixelsController::MAX_CELL_POOL_SIDE);
    // The pool has no cells for it: the surface draws it, whole.
    EXPECT_EQ(game.log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(game.Board().OnSurface());
    EXPECT_EQ(game.Board().WidthImage(), 200);
    EXPECT_EQ(game.Board().PixelCount(), 30000);
}

// A picture of few cells but wider than the largest board is left out of the catalogue with a
// line saying so, rather than drawn at its full size.
TEST(BigBoardLimits, big_board_APictureWiderThanTheLargestBoardIsLeftOut) {
    aids_test::AidsGame game({{"RB"}, {"R"}});
    std::string error;
    const int wide = BoardLimits::MAX_SIDE + 100;
    ASSERT_TRUE(PngWriter::Write(game.assets / "collections/01-test/2.png", Solid(wide, 4), error))
        << error;
    game.Start(0);
    EXPECT_FALSE(game.G().modelController->IsPictureUsable(0, 1));
    EXPECT_TRUE(game.G().modelController->IsPictureUsable(0, 0));
    const std::string said =
        "2.png' is " + std::to_string(wide) + " x 4 cells; the board takes at most " +
        std::to_string(BoardLimits::MAX_SIDE) + " a side, so it cannot be opened";
    int lines = 0;
    for (const auto& line : game.log.Lines()) {
        lines += line.level == LogLevel::Warning && line.text.find(said) != std::string::npos;
    }
    EXPECT_EQ(lines, 1) << said;
}

TEST(BigBoardLimits, big_board_TheImporterMakesTheLargestBoardsSideAndAPatternThatLargeComesIn) {
    // A photo of two colours, so the reduction is quick: the long side is what is tried.
    RgbaImage photo;
    photo.width = 1000;
    photo.height = 600;
    photo.rgba.resize(static_cast<size_t>(photo.width) * photo.height * 4, 255);
    for (size_t i = 0; i < photo.rgba.size(); i += 4) {
        photo.rgba[i] = (i / 4) % static_cast<size_t>(photo.width) < 500 ? 20 : 230;
    }
    PictureImporter::Settings settings;
    settings.cells = BoardLimits::MAX_SIDE;
    settings.colours = 2;
    PictureImporter::Result result;
    std::string error;
    ASSERT_TRUE(PictureImporter::Import(photo, settings, ThreadCatalogue{}, result, error))
        << error;
    EXPECT_EQ(result.picture.width, BoardLimits::MAX_SIDE);
    EXPECT_EQ(result.picture.height, 300);
    EXPECT_EQ(PictureImporter::MAX_COLOURS, BoardLimits::MAX_COLORS);

    // Written as a pattern file and read back at the largest side.
    const Texture big = Solid(BoardLimits::MAX_SIDE, 20, 3);
    const std::string xml = OxsWriter::Write(big, ThreadCatalogue{}, "big", {});
    OxsReader::Pattern pattern;
    const std::vector<uint8_t> bytes(xml.begin(), xml.end());
    ASSERT_TRUE(OxsReader::Read(bytes, BoardLimits::MAX_SIDE, pattern, error)) << error;
    EXPECT_EQ(pattern.picture.width, BoardLimits::MAX_SIDE);
    EXPECT_FALSE(OxsReader::Read(bytes, BoardLimits::MAX_SIDE - 1, pattern, error));
}

TEST(BigBoardLimits, big_board_APatternFileOfAHundredColoursNeverGivesTwoColoursOneSymbol) {
    const Texture picture = Solid(100, 2, 100);
    const std::string xml = OxsWriter::Write(picture, ThreadCatalogue{}, "hundred", {});
    std::vector<std::string> symbols;
    for (size_t at = xml.find("<palette_item index=\""); at != std::string::npos;
         at = xml.find("<palette_item index=\"", at + 1)) {
        const size_t s = xml.find("symbol=\"", at) + 8;
        symbols.push_back(xml.substr(s, xml.find('"', s) - s));
    }
    ASSERT_EQ(symbols.size(), 101u);  // the cloth and a hundred threads
    std::set<std::string> distinct;
    for (size_t i = 1; i < symbols.size(); ++i) {
        if (i <= static_cast<size_t>(SymbolTable::COUNT)) {
            EXPECT_FALSE(symbols[i].empty()) << i;
            EXPECT_TRUE(distinct.insert(symbols[i]).second) << "twice: " << symbols[i];
        } else {
            EXPECT_EQ(symbols[i], "") << "colour " << i << " is left for the reader to mark";
        }
    }
}
