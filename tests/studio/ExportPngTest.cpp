// The stitched look that "export picture" saves: crosses of the cells' colours on cloth where
// cells are stitched, bare cloth elsewhere, at the chosen size per cell.
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/StudioCommands.h"
#include "engine/Resources.h"
#include "studio/PictureFile.h"
#include "studio/StitchedLook.h"
#include "studio/ThreadCatalogue.h"
#include "support/TempFolder.h"

namespace {

// 3 x 2 cells: the bottom row red, green, transparent; the top row blue, red, red.
Texture Picture() {
    Texture t;
    t.width = 3;
    t.height = 2;
    t.pixels = {Color::FromBytes(220, 20, 30, 255),
                Color::FromBytes(20, 160, 40, 255),
                Color{},
                Color::FromBytes(20, 40, 200, 255),
                Color::FromBytes(220, 20, 30, 255),
                Color::FromBytes(220, 20, 30, 255)};
    return t;
}

// The pixel at the centre of cell (column, row from the top) of the drawing.
const uint8_t* Centre(const RgbaImage& image, int column, int row, int px) {
    return image.Pixel(column * px + px / 2, row * px + px / 2);
}

}  // namespace

TEST(ExportPng, export_png_StitchedCellsAreCrossesOfTheirColourAndTheRestIsCloth) {
    const int px = 16;
    // Cells are counted from the bottom row: 0 red, 1 green, 2 blue, 3 red, 4 red.
    const std::vector<bool> stitched = {true, false, true, false};  // the last cell has no entry
    const RgbaImage image = StitchedLook::Draw(Picture(), stitched, px);
    ASSERT_EQ(image.width, 3 * px);
    ASSERT_EQ(image.height, 2 * px);
    const uint8_t* red = Centre(image, 0, 1, px);  // bottom left, stitched
    EXPECT_EQ(red[0], 220);
    EXPECT_EQ(red[1], 20);
    const uint8_t* blue = Centre(image, 0, 0, px);  // top left, stitched
    EXPECT_EQ(blue[2], 200);
    const uint8_t* cloth = Centre(image, 1, 1, px);    // green, not stitched: cloth
    const uint8_t* empty = Centre(image, 2, 1, px);    // transparent: cloth
    const uint8_t* unsaved = Centre(image, 2, 0, px);  // no entry: cloth
    for (const uint8_t* p : {cloth, empty, unsaved}) {
        EXPECT_EQ(p[0], cloth[0]);
        EXPECT_GT(p[0], 200);
        EXPECT_GT(p[1], 200);
        EXPECT_EQ(p[3], 255);
    }
    // A cross runs corner to corner and leaves the middle of each edge to the cloth.
    EXPECT_EQ(image.Pixel(px / 2, 2 * px - 1)[0], image.Pixel(px + px / 2, 2 * px - 1)[0]);
    EXPECT_EQ(image.Pixel(1, 2 * px - 2)[0], 220);
}

TEST(ExportPng, export_png_TheCellSizeIsKeptWithinItsRangeAndTheDrawingWithinItsSide) {
    struct Case {
        int w, h, asked, used;
    };
    for (const Case& c : {Case{64, 64, 16, 16}, Case{64, 64, 1, 4}, Case{64, 64, 100, 64},
                          Case{128, 96, 64, 32}, Case{10, 10, 64, 64}}) {
        EXPECT_EQ(StitchedLook::FitCellPixels(c.w, c.h, c.asked), c.used)
            << c.w << "x" << c.h << " at " << c.asked;
    }
    const RgbaImage image = StitchedLook::Draw(Picture(), {}, 8);
    const std::vector<uint8_t> png = PictureFile::EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_TRUE(StitchedLook::Draw(Texture{}, {}, 8).rgba.empty());
}

TEST(FinishedPng, finished_png_EveryCellIsStitchedInItsNearestThreadsColour) {
    // Two threads: the red cells come out in the red thread's colour, blue and green in the
    // nearer of the two; the transparent cell stays cloth.
    const ThreadCatalogue threads =
        ThreadCatalogue::Parse("number\tname\tr\tg\tb\n1\tRed\t200\t0\t0\n2\tNavy\t0\t0\t128\n");
    const int px = 16;
    const RgbaImage finished = StitchedLook::DrawFinished(Picture(), threads, px);
    ASSERT_EQ(finished.width, 3 * px);
    const uint8_t* red = Centre(finished, 0, 1, px);
    EXPECT_EQ(red[0], 200);
    EXPECT_EQ(red[1], 0);
    const uint8_t* blue = Centre(finished, 0, 0, px);
    EXPECT_EQ(blue[2], 128);
    const uint8_t* cloth = Centre(finished, 2, 1, px);
    EXPECT_GT(cloth[0], 200);
    // Without a thread list: the picture's own colours, every cell stitched.
    const RgbaImage own = StitchedLook::DrawFinished(Picture(), ThreadCatalogue(), px);
    EXPECT_EQ(own.rgba, StitchedLook::Draw(Picture(), std::vector<bool>(5, true), px).rgba);
    EXPECT_NE(own.rgba, StitchedLook::Draw(Picture(), {}, px).rgba);
}

TEST(FinishedPng, finished_png_TheCommandLineWritesTheFinishedPiece) {
    TempFolder data;
    const std::string file = data / "finished.png";
    std::string error;
    auto options = AppOptions::Parse(
        {"--data-dir", data.Path(), "--export-png", "0:1", file, "--finished", "--cell-size", "8"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->finished);
    ASSERT_EQ(StudioCommands::Run(*options, STITCH_ASSETS_DIR), 0);
    const auto written = Resources::LoadPicture(file);
    const auto picture = Resources::LoadPicture(std::string(STITCH_ASSETS_DIR) +
                                                "/collections/01-first-stitches/2.png");
    ASSERT_TRUE(written && picture);
    ASSERT_EQ(written->width, picture->width * 8);
    // Nothing is stitched in this fresh data folder, yet every cell shows a cross.
    int bare = 0;
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            if (picture->GetPixel(x, y).a == 0) {
                continue;
            }
            const Color& at = written->GetPixel(x * 8 + 1, y * 8 + 1);  // a cross's arm
            bare += at.r > 0.8f && at.g > 0.75f && at.b > 0.6f ? 1 : 0;
        }
    }
    EXPECT_EQ(bare, 0);
}
