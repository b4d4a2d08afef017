// The stitched look that "export picture" saves: crosses of the cells' colours on cloth where
// cells are stitched, bare cloth elsewhere, at the chosen size per cell.
#include <gtest/gtest.h>

#include "studio/PictureFile.h"
#include "studio/StitchedLook.h"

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

TEST(export_png, StitchedCellsAreCrossesOfTheirColourAndTheRestIsCloth) {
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

TEST(export_png, TheCellSizeIsKeptWithinItsRangeAndTheDrawingWithinItsSide) {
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
