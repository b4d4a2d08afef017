// The importer's core: colour difference, scaling, colour reduction, background removal and
// thread matching, on small pictures made in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "studio/BackgroundRemover.h"
#include "studio/CieLab.h"
#include "studio/Ciede2000.h"
#include "studio/ColorReducer.h"
#include "studio/PictureFile.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/ThreadCatalogue.h"

namespace {

// Calls paint once for each pixel, row by row from y = 0, with a pointer to that pixel's four
// bytes (red, green, blue, alpha). The order is fixed, which matters to callers whose paint keeps
// a running noise state.
RgbaImage Photo(int w, int h, const std::function<void(int, int, uint8_t*)>& paint) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    // Every byte starts at 255, so a pixel is opaque white until painted. Paints that set only the
    // three colour bytes give opaque pixels, and paints that set only p[3] give white ones.
    image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
            paint(
                x, y,
                image.rgba.data() +
                    (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4);
        }
    }
    return image;
}

// A photo-like picture: smooth hues with some noise, the same every run.
RgbaImage Landscape(int w, int h) {
    // The state starts from the same number on each call and is advanced once per pixel, so the
    // noise depends only on the picture's size. The unsigned arithmetic may wrap without harm.
    uint32_t state = 12345;
    return Photo(w, h, [&](int x, int y, uint8_t* p) {
        state = state * 1664525u + 1013904223u;
        // The top byte modulo 17 gives 0 to 16, so the noise runs from -8 to 8. One value shifts
        // all three channels, which changes a pixel's brightness more than its hue.
        const int noise = static_cast<int>((state >> 24) % 17) - 8;
        // Red rises from left to right: at x = 150 of 300 it is 40 + 100 = 140 before noise, so
        // 132 to 148 after it. Green rises downwards and blue falls along both axes, so the border
        // holds many colours too.
        p[0] = static_cast<uint8_t>(std::clamp(40 + x * 200 / w + noise, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(60 + y * 180 / h + noise, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(200 - (x + y) * 150 / (w + h) + noise, 0, 255));
    });
}

// Packs each visible cell's colour into one number and lets the set drop repeats: (200, 30, 40)
// becomes 0xC81E28. Rounding to whole bytes keeps tiny float differences from counting as new
// colours.
std::set<uint32_t> Colours(const Texture& t) {
    std::set<uint32_t> out;
    for (const Color& c : t.pixels) {
        // Cells with no stitch are left out, as whatever colour they still carry is never seen.
        if (c.a > 0) {
            out.insert((static_cast<uint32_t>(std::lround(c.r * 255)) << 16) |
                       (static_cast<uint32_t>(std::lround(c.g * 255)) << 8) |
                       static_cast<uint32_t>(std::lround(c.b * 255)));
        }
    }
    return out;
}

// The catalogue is read from disk on the first call and shared by the later ones. ImportThreads
// loads the same file for itself and checks the error text there.
const ThreadCatalogue& Threads() {
    static const ThreadCatalogue threads = [] {
        std::string error;
        return ThreadCatalogue::Load(
            std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    }();
    return threads;
}

// Appends the cells row by row, so the cell at (x, y) lands at index y * w + x. The callback gets
// x first, then y.
Texture Cells(int w, int h, const std::function<Color(int, int)>& colour) {
    Texture t;
    t.width = w;
    t.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t.pixels.push_back(colour(x, y));
        }
    }
    return t;
}

}  // namespace

// Sharma, Wu and Dalal's published test pairs for CIEDE2000, with the hue-mean and
// C' = 0 corner cases.
TEST(ImportCiede2000, import_ciede2000_MatchesThePublishedTestPairs) {
    struct Pair {
        double l1, a1, b1, l2, a2, b2, expected;
    };
    // Some neighbouring rows differ only in the last digit of one value. With b2 at 0.0010 the two
    // hues are exactly 180 degrees apart; at 0.0011 they are just over, the mean hue moves to the
    // other side, and the result jumps from 7.1792 to 7.2195. A slip in the hue-mean branch shows
    // up there first.
    const Pair pairs[] = {
        {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
        {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
        {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
        {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
        {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
        {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
        {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
        {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
        {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
        {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
        {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
        {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
        {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
        {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
        {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
        {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
        {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
        {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
        {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
        {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
        {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
        {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
        {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
        {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
    };
    int row = 0;
    for (const Pair& p : pairs) {
        // Counted up before the checks, so a failure message numbers the pairs from 1, as they
        // stand in the table.
        ++row;
        const CieLab first{p.l1, p.a1, p.b1};
        const CieLab second{p.l2, p.a2, p.b2};
        // The expected values have four decimals, so 5e-5 is half of the last digit: the result
        // must round to the published number.
        EXPECT_NEAR(Ciede2000::Difference(first, second), p.expected, 5e-5) << "pair " << row;
        // The difference must not depend on which colour comes first; the swapped call would catch
        // a hue difference or mean that treats the two unequally.
        EXPECT_NEAR(Ciede2000::Difference(second, first), p.expected, 5e-5)
            << "pair " << row << " swapped";
    }
}

TEST(ImportCiede2000, import_ciede2000_LabRoundTripsEverySrgbPrimary) {
    for (uint32_t rgb :
         {0x000000u, 0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0x7F3F1Fu, 0x12EFA0u}) {
        // The casts keep only the low byte: 0x7F3F1F shifted right by 8 is 0x7F3F, which leaves
        // 0x3F for green.
        const uint8_t r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
                      b = static_cast<uint8_t>(rgb);
        uint8_t r2 = 0, g2 = 0, b2 = 0;
        // The way back must land on the same bytes with no tolerance, so the conversion to Lab may
        // lose less than half a byte step in each channel.
        CieLab::FromBytes(r, g, b).ToBytes(r2, g2, b2);
        EXPECT_EQ(r, r2);
        EXPECT_EQ(g, g2);
        EXPECT_EQ(b, b2);
    }
    const CieLab white = CieLab::FromBytes(255, 255, 255);
    // A round trip alone would also pass if both directions shared a wrong scale. White at L = 100
    // with no red or green tint pins the scale itself.
    EXPECT_NEAR(white.L, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-2);
}

TEST(ImportScale, import_scale_LongSideBecomesTheCellsChosenAndTheOtherKeepsTheShape) {
    struct Case {
        int w, h, cells, across, down;
    };
    // The short side is scaled by the same factor: 300 * 64 / 400 = 48. For 1000 x 10 at 32 cells
    // that would be 0.32, and the result is held at 1 so that no picture loses a whole dimension.
    // The 10 x 10 row shows that small pictures are scaled up.
    for (const Case& c :
         {Case{400, 300, 64, 64, 48}, Case{300, 400, 64, 48, 64}, Case{1000, 10, 32, 32, 1},
          Case{10, 10, 128, 128, 128}, Case{4032, 3024, 96, 96, 72}}) {
        int across = 0, down = 0;
        PictureScaler::CellSize(c.w, c.h, c.cells, across, down);
        EXPECT_EQ(across, c.across) << c.w << "x" << c.h;
        EXPECT_EQ(down, c.down) << c.w << "x" << c.h;
    }
    for (int cells : {32, 48, 64, 96, 128}) {
        EXPECT_TRUE(PictureScaler::IsCellChoice(cells));
    }
    // The choices are a fixed list, not a range: 50 lies between two of them and is still turned
    // down.
    EXPECT_FALSE(PictureScaler::IsCellChoice(50));
}

TEST(ImportScale, import_scale_AveragesTheAreaOfEachCellOnPremultipliedAlpha) {
    // Each 2x2 block is one cell: a black and white checker averages to mid grey (in linear
    // light, so sRGB 188), and a block half transparent red, half blue stays pure blue.
    RgbaImage photo = Photo(4, 2, [](int x, int y, uint8_t* p) {
        if (x < 2) {
            // The left block holds two black and two white pixels: (0, 0) and (1, 1) are black,
            // the other two white. Averaging the bytes directly would give about 128 instead of
            // 188.
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
        } else if (y == 0) {
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 0;  // transparent red
        } else {
            p[0] = 0, p[1] = 0, p[2] = 255;
        }
    });
    // The long side of 4 becomes 2 cells, so a cell covers exactly 2 x 2 pixels and the height
    // becomes 1.
    Texture cells = PictureScaler::Scale(photo, 2);
    ASSERT_EQ(cells.width, 2);
    ASSERT_EQ(cells.height, 1);
    EXPECT_NEAR(cells.GetPixel(0, 0).r * 255, 188, 1);
    EXPECT_EQ(cells.GetPixel(0, 0).a, 1.0f);
    const Color blue = cells.GetPixel(1, 0);
    // Exactly zero, since a transparent pixel has no weight once colour is multiplied by alpha. A
    // plain average would let the hidden red tint the cell purple.
    EXPECT_EQ(blue.r, 0.0f);
    EXPECT_EQ(blue.b, 1.0f);
    EXPECT_EQ(blue.a, 1.0f);  // half covered: a stitch

    // A cell less than half covered is no stitch; row 0 of the result is the photo's bottom.
    RgbaImage corner =
        Photo(4, 4, [](int x, int y, uint8_t* p) { p[3] = (x == 0 && y == 3) ? 255 : 0; });
    // Only the bottom left pixel is opaque, which covers a quarter of its cell. Together with the
    // half covered blue cell above, this puts the limit at more than a quarter and at most a half,
    // with the half itself included.
    Texture two = PictureScaler::Scale(corner, 2);
    for (const Color& c : two.pixels) {
        EXPECT_EQ(c.a, 0.0f);
    }
    RgbaImage bottom = Photo(2, 2, [](int, int y, uint8_t* p) { p[3] = y == 1 ? 255 : 0; });
    // Scaling 2 pixels up to 32 cells gives each photo row 16 rows of cells. The opaque row y = 1
    // is the photo's bottom, so it must appear at cell row 0, and the transparent top row at cell
    // row 31.
    Texture flipped = PictureScaler::Scale(bottom, 32);
    EXPECT_EQ(flipped.GetPixel(0, 0).a, 1.0f);
    EXPECT_EQ(flipped.GetPixel(0, 31).a, 0.0f);
}

TEST(ImportColours, import_colours_TwoColoursStayExactlyTwo) {
    Texture picture = Cells(20, 10, [](int x, int) {
        return x < 7 ? Color::FromBytes(200, 30, 40, 255) : Color::FromBytes(20, 90, 200, 255);
    });
    // Each k is larger than the number of colours present, so the reducer must not split a colour
    // or invent one to fill the palette.
    for (int k : {4, 16, 24}) {
        ColorReducer::Result result = ColorReducer::Reduce(picture, k);
        EXPECT_EQ(result.palette.size(), 2u) << k;
        EXPECT_EQ(Colours(result.picture).size(), 2u) << k;
        // Compares the float pixels exactly: a colour replaced by an average a hair away from it
        // would pass the counts above and fail here.
        EXPECT_EQ(result.picture.pixels, picture.pixels) << "the two colours are kept as they are";
    }
}

TEST(ImportColours,
     import_colours_ColoursTheEyeCannotTellApartMergeAndTheCountStaysWithinTheChoice) {
    // Two reds a ΔE00 of about 2 apart are one colour; a blue stays apart.
    Texture picture = Cells(30, 1, [](int x, int) {
        return x < 10   ? Color::FromBytes(200, 30, 40, 255)
               : x < 20 ? Color::FromBytes(204, 34, 40, 255)
                        : Color::FromBytes(20, 90, 200, 255);
    });
    // Eight colours are allowed and three are present, so only the merging of close colours can
    // bring the palette down to two.
    EXPECT_EQ(ColorReducer::Reduce(picture, 8).palette.size(), 2u);

    Texture photo = PictureScaler::Scale(Landscape(300, 200), 64);
    for (int k : {4, 9, 24}) {
        ColorReducer::Result result = ColorReducer::Reduce(photo, k);
        // The number asked for is a ceiling. Merging may leave fewer, but a picture this varied
        // must keep at least two.
        EXPECT_LE(result.palette.size(), static_cast<size_t>(k));
        EXPECT_GE(result.palette.size(), 2u);
        // A palette entry that no visible cell uses would make the two counts differ, and the
        // player would be given a thread with nothing to stitch.
        EXPECT_EQ(Colours(result.picture).size(), result.palette.size());
        for (size_t i = 0; i < result.palette.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a colour with itself,
            // whose difference of 0 would fail the check.
            for (size_t j = i + 1; j < result.palette.size(); ++j) {
                const Color& p = result.palette[i];
                const Color& q = result.palette[j];
                EXPECT_GE(Ciede2000::Difference(CieLab::FromSrgb(p.r, p.g, p.b),
                                                CieLab::FromSrgb(q.r, q.g, q.b)),
                          ColorReducer::DISTINCT_DELTA_E);
            }
        }
    }
}

TEST(ImportColours, import_colours_AGradientKeepsItsOrderOfLightness) {
    // The ramp runs from (0, 60, 255) at x = 0 to (252, 186, 171) at x = 63, so no channel leaves
    // the byte range. Lightness climbs although blue falls. The four rows are alike, which is why
    // checking row 0 is enough.
    Texture ramp = Cells(64, 4, [](int x, int) {
        const uint8_t v = static_cast<uint8_t>(x * 4);
        return Color::FromBytes(v, static_cast<uint8_t>(v / 2 + 60),
                                static_cast<uint8_t>(255 - v / 3), 255);
    });
    ColorReducer::Result result = ColorReducer::Reduce(ramp, 6);
    // With only one or two colours left, the order checks below would pass while proving little.
    ASSERT_GE(result.palette.size(), 4u);
    double previous = -1;
    for (int x = 0; x < 64; ++x) {
        const Color& c = result.picture.GetPixel(x, 0);
        const double l = CieLab::FromSrgb(c.r, c.g, c.b).L;
        // Neighbouring columns often share a palette colour, so equal lightness is allowed; the
        // 1e-9 covers rounding only. Starting from -1 lets the first column pass, as lightness is
        // not negative.
        EXPECT_GE(l, previous - 1e-9) << "column " << x;
        previous = l;
    }
    for (size_t i = 1; i < result.palette.size(); ++i) {
        const Color& p = result.palette[i - 1];
        const Color& q = result.palette[i];
        // Strictly less, unlike the check along the columns: the palette is sorted from dark to
        // light and no two of its entries here may be equally light.
        EXPECT_LT(CieLab::FromSrgb(p.r, p.g, p.b).L, CieLab::FromSrgb(q.r, q.g, q.b).L)
            << "darkest first";
    }
}

TEST(ImportColours, import_colours_TheSamePhotoGivesTheSamePictureByteForByte) {
    const RgbaImage photo = Landscape(640, 480);
    PictureImporter::Settings settings{.cells = 96, .colours = 20, .removeBackground = false};
    PictureImporter::Result first, second;
    std::string error;
    // The second import gets the same photo, settings and catalogue but its own result, so any
    // difference must come from state or chance inside the importer.
    ASSERT_TRUE(PictureImporter::Import(photo, settings, Threads(), first, error)) << error;
    ASSERT_TRUE(PictureImporter::Import(photo, settings, Threads(), second, error)) << error;
    const std::vector<uint8_t> a = PictureFile::EncodePng(first.picture);
    // Two failed encodings would both be empty and compare as equal, so the first is checked
    // before the comparison.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, PictureFile::EncodePng(second.picture));
    EXPECT_EQ(first.palette, second.palette);
}

TEST(ImportBackground, import_background_AFlatBorderBecomesTransparentAndTheSubjectStays) {
    // A dark disc on an off-white wall with a little noise, as a photo of one would be.
    uint32_t state = 7;
    RgbaImage photo = Photo(200, 200, [&](int x, int y, uint8_t* p) {
        state = state * 1664525u + 1013904223u;
        // The noise runs from -3 to 3, so the wall stays within 3 of (238, 234, 228) and the disc
        // within 3 of (60, 40, 30). The removal has to allow for slight variation without reaching
        // the disc.
        const int noise = static_cast<int>((state >> 24) % 7) - 3;
        const bool disc = (x - 100) * (x - 100) + (y - 100) * (y - 100) < 60 * 60;
        const int base = disc ? 60 : 238;
        p[0] = static_cast<uint8_t>(base + noise);
        p[1] = static_cast<uint8_t>(base - (disc ? 20 : 4) + noise);
        p[2] = static_cast<uint8_t>(base - (disc ? 30 : 10) + noise);
    });
    const long long cleared = BackgroundRemover::Remove(photo);
    // The disc covers about 3.14 * 60 * 60 = 11310 of the 40000 pixels, leaving about 28690 of
    // wall. More than 20000 cleared means most of the wall went, a number the disc alone could not
    // reach.
    EXPECT_GT(cleared, 200 * 200 / 2);
    Texture cells = PictureScaler::Scale(photo, 32);
    EXPECT_EQ(cells.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(cells.GetPixel(31, 31).a, 0.0f);
    // A cell is 200 / 32 = 6.25 pixels wide, so cell 16 starts at pixel 100, well inside the disc,
    // while the corner cells lie wholly on the wall.
    EXPECT_EQ(cells.GetPixel(16, 16).a, 1.0f) << "the disc stays";

    // A border of many colours is no background: nothing changes.
    RgbaImage busy = Landscape(200, 200);
    const RgbaImage before = busy;
    // A return of 0 must also mean untouched bytes, so the copy taken before the call is compared
    // in full, alpha included.
    EXPECT_EQ(BackgroundRemover::Remove(busy), 0);
    EXPECT_EQ(busy.rgba, before.rgba);

    // A background that is the whole picture leaves nothing, which the importer refuses.
    RgbaImage wall = Photo(50, 50, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 230; });
    PictureImporter::Result result;
    std::string error;
    // The wall itself is opaque, so it is the removal that empties the picture. The error has to
    // mention the background, so that the player knows which setting to change.
    EXPECT_FALSE(PictureImporter::Import(
        wall, {.cells = 32, .colours = 8, .removeBackground = true}, Threads(), result, error));
    EXPECT_NE(error.find("background"), std::string::npos) << error;
}

TEST(ImportThreads, import_threads_TheNearestThreadIsFoundByCiede2000) {
    std::string error;
    ThreadCatalogue threads = ThreadCatalogue::Load(
        std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_GT(threads.Threads().size(), 400u);
    // Nearest returns a pointer that can be null, so this stops the test before the lines below
    // read through it.
    ASSERT_NE(threads.Nearest(Color::FromBytes(0, 0, 0, 255)), nullptr);
    EXPECT_EQ(threads.Nearest(Color::FromBytes(0, 0, 0, 255))->number, "310");
    EXPECT_EQ(threads.Nearest(Color::FromBytes(255, 226, 226, 255))->number, "3713");
    // A thread's number is text, not an integer: this one has a letter in it.
    EXPECT_EQ(threads.Nearest(Color::FromBytes(255, 255, 255, 255))->number, "B5200");

    // Lines that do not parse are skipped; an empty list finds nothing.
    ThreadCatalogue parsed = ThreadCatalogue::Parse(
        "number\tname\tr\tg\tb\n1\tOne\t1\t2\t3\nbad line\n2\tTwo\t300\t0\t0\n");
    // The heading has words where numbers belong, "bad line" lacks the fields, and 300 does not
    // fit a colour byte, so only "One" is left.
    ASSERT_EQ(parsed.Threads().size(), 1u);
    EXPECT_EQ(parsed.Threads()[0].name, "One");
    EXPECT_EQ(ThreadCatalogue::Parse("").Nearest(Color{}), nullptr);
    // The error was empty after the first load, so the text found here can only come from this
    // one.
    ThreadCatalogue::Load("/nonexistent/threads.tsv", error);
    EXPECT_FALSE(error.empty());
}
