// The import's own decoding: a JPEG that ends early is refused like a truncated PNG, a phone
// photo's EXIF orientation stands it upright, a large picture comes back brought down to the
// working size (so it never has to fit in memory whole) with its colours, and a PNG whose
// pixels point past its palette says so.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl/SdlImageDecoder.h"
#include "studio/PictureDecoder.h"
#include "studio/PictureFile.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

using PictureFiles::Rgba;

// A picture in four flat quadrants: red top left, green top right, blue bottom left, white
// bottom right.
Rgba Quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2;
    const bool bottom = y >= h / 2;
    if (!bottom) {
        return right ? Rgba{0, 255, 0} : Rgba{255, 0, 0};
    }
    return right ? Rgba{255, 255, 255} : Rgba{0, 0, 255};
}

bool Near(const uint8_t* p, Rgba want) {
    return std::abs(p[0] - want.r) < 40 && std::abs(p[1] - want.g) < 40 &&
           std::abs(p[2] - want.b) < 40;
}

bool Decode(const std::vector<uint8_t>& bytes, RgbaImage& image, std::string& error) {
    SdlImageDecoder platform;
    return PictureFile::Decode(bytes, platform, image, error);
}

}  // namespace

TEST(PictureDecoding, picture_decoding_AJpegThatEndsEarlyIsRefused) {
    if (!PictureDecoder::Available()) {
        GTEST_SKIP() << "this build leaves JPEG files to the platform's decoder";
    }
    const std::vector<uint8_t> whole = PictureFiles::EncodeJpeg(64, 48, [](int x, int y) {
        return Rgba{uint8_t(x * 4), uint8_t(y * 5), 90};
    });
    // The header of a picture claiming 10000 x 10000, and a little of its scan: what a
    // hostile or broken download looks like.
    std::vector<uint8_t> claims = PictureFiles::EncodeJpeg(8, 8, [](int, int) {
        return Rgba{10, 200, 30};
    });
    for (size_t i = 2; i + 8 < claims.size(); ++i) {
        if (claims[i] == 0xFF && claims[i + 1] == 0xC0) {
            claims[i + 5] = 10000 >> 8;
            claims[i + 6] = 10000 & 0xFF;
            claims[i + 7] = 10000 >> 8;
            claims[i + 8] = 10000 & 0xFF;
            break;
        }
    }
    claims.resize(std::min<size_t>(claims.size() - 2, 220));
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"cut at two thirds",
         {whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3)}},
        {"its end marker lost", {whole.begin(), whole.end() - 2}},
        {"220 bytes claiming 10000 x 10000", claims},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        RgbaImage image;
        std::string error;
        EXPECT_FALSE(Decode(bytes, image, error));
        EXPECT_NE(error.find("ends before the picture does"), std::string::npos) << error;
    }
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(Decode(whole, image, error)) << error;
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
}

// Where the stored picture's top-left (red) and top-right (green) corners show for each EXIF
// orientation, as the tag defines them ("row 0 is the visual right-hand side" ...).
TEST(PictureDecoding, picture_decoding_EveryExifOrientationShowsThePhotoUpright) {
    if (!PictureDecoder::Available()) {
        GTEST_SKIP() << "this build leaves JPEG files to the platform's decoder";
    }
    enum Corner { TL, TR, BL, BR };
    struct Case {
        int orientation;
        Corner red;
        Corner green;
        bool turned;  // the sides swap
    };
    const Case cases[] = {{1, TL, TR, false}, {2, TR, TL, false}, {3, BR, BL, false},
                          {4, BL, BR, false}, {5, TL, BL, true},  {6, TR, BR, true},
                          {7, BR, TR, true},  {8, BL, TL, true}};
    const int w = 64, h = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        PictureFiles::JpegOptions options;
        options.orientation = c.orientation;
        const std::vector<uint8_t> jpeg = PictureFiles::EncodeJpeg(
            w, h, [&](int x, int y) { return Quadrant(x, y, w, h); }, options);
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(Decode(jpeg, image, error)) << error;
        EXPECT_EQ(image.width, c.turned ? h : w);
        EXPECT_EQ(image.height, c.turned ? w : h);
        auto at = [&](Corner corner) {
            const int x = corner == TR || corner == BR ? image.width - 2 : 1;
            const int y = corner == BL || corner == BR ? image.height - 2 : 1;
            return image.Pixel(x, y);
        };
        EXPECT_TRUE(Near(at(c.red), {255, 0, 0}));
        EXPECT_TRUE(Near(at(c.green), {0, 255, 0}));
    }
}

// A large picture is decoded down to the working size, never whole: a JPEG by DCT scaling to the
// smallest size at or above it, a PNG row by row in whole blocks; the colours survive.
TEST(PictureDecoding, picture_decoding_LargePicturesComeBackAtTheWorkingSize) {
    if (!PictureDecoder::Available()) {
        GTEST_SKIP() << "this build decodes with the platform's decoder";
    }
    TempFolder folder;
    struct Case {
        const char* what;
        bool png;
        int w, h;
        int wantW, wantH;
    };
    const Case cases[] = {
        {"a 6000 x 4000 JPEG at 2/8", false, 6000, 4000, 1500, 1000},
        {"a 1500 x 1000 JPEG whole", false, 1500, 1000, 1500, 1000},
        {"a 4100 x 2050 PNG in blocks of 4", true, 4100, 2050, 1025, 513},
        {"a 1000 x 600 PNG whole", true, 1000, 600, 1000, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = [&](int x, int y) { return Quadrant(x, y, c.w, c.h); };
        std::vector<uint8_t> bytes;
        if (c.png) {
            const std::string path = folder / "big.png";
            ASSERT_TRUE(PictureFiles::WritePng(path, c.w, c.h, at));
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            bytes = PictureFiles::EncodeJpeg(c.w, c.h, at);
        }
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(Decode(bytes, image, error)) << error;
        EXPECT_EQ(image.width, c.wantW);
        EXPECT_EQ(image.height, c.wantH);
        EXPECT_TRUE(Near(image.Pixel(5, 5), {255, 0, 0}));
        EXPECT_TRUE(Near(image.Pixel(image.width - 5, 5), {0, 255, 0}));
        EXPECT_TRUE(Near(image.Pixel(5, image.height - 5), {0, 0, 255}));
        EXPECT_TRUE(Near(image.Pixel(image.width - 5, image.height - 5), {255, 255, 255}));
    }
}

TEST(PictureDecoding, picture_decoding_APngWhosePixelsPointPastItsPaletteSaysSo) {
    if (!PictureDecoder::Available()) {
        GTEST_SKIP() << "this build decodes with the platform's decoder";
    }
    TempFolder folder;
    const std::string path = folder / "palette.png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_check_for_invalid_index(png, 0);  // the writer would refuse to make such a file
    png_set_IHDR(png, info, 8, 8, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    for (int y = 0; y < 8; ++y) {
        png_byte row[8] = {0, 1, 7, 9, 200, 1, 0, 1};
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(Decode(bytes, image, error));
    EXPECT_NE(error.find("point past the end of its palette"), std::string::npos) << error;
}
