// What cannot become a picture is refused with a sentence for the player, before anything is
// written: each kind of bad file or setting is one row.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sdl/SdlImageDecoder.h"
#include "engine/services/FileStore.h"
#include "studio/PictureFile.h"
#include "studio/PictureImporter.h"
#include "studio/ThreadCatalogue.h"
#include "support/TempFolder.h"

namespace {

// A square of one colour whose alpha the caller picks. The colour bytes are filled in even at
// alpha 0, so a refusal for transparency must come from the alpha and not from black pixels.
RgbaImage Square(int side, uint8_t alpha) {
    RgbaImage image;
    image.width = side;
    image.height = side;
    image.rgba.assign(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 200;
        image.rgba[i + 1] = 100;
        image.rgba[i + 2] = 50;
        image.rgba[i + 3] = alpha;
    }
    return image;
}

// A real PNG whose header claims another size.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // A PNG keeps its width at byte 16 and its height at byte 20, highest byte first: 20000 is
    // 0x4E20 and is written as 00 00 4E 20. The vector must hold at least 24 bytes. It is taken by
    // value, so the caller's good file stays whole for the other rows.
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

}  // namespace

TEST(ImportRefusal, import_refusal_BadFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = PictureFile::EncodePng(Square(8, 255));
    ASSERT_FALSE(good.empty());
    // The first half still begins as a PNG does, so it gets past the check of the file's kind and
    // must fail at decoding.
    std::vector<uint8_t> cut(good.begin(),
                             good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    const std::vector<uint8_t> jpegHeaderOnly = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11,
                                                 0x08, 0x00, 0x10, 0x00, 0x10};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // 16385 is one past the longest side allowed. At 15000 x 15000 both sides are within that
    // limit, but the total is 225 million pixels, so a separate limit on the area must refuse it.
    const Case cases[] = {
        {"an empty file", {}, "empty"},
        {"text, not a picture",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
         "not a PNG or JPEG"},
        {"a PNG cut in half", cut, "cannot be decoded"},
        {"a JPEG with no picture after its header", jpegHeaderOnly, "cannot be decoded"},
        {"a PNG claiming 20000 pixels across", WithClaimedSize(good, 20000, 8), "16384"},
        {"a PNG claiming 16385 pixels down", WithClaimedSize(good, 8, 16385), "16384"},
        {"a PNG claiming 0 pixels", WithClaimedSize(good, 0, 8), "empty"},
        {"a PNG claiming 15000 x 15000", WithClaimedSize(good, 15000, 15000), "pixels"},
    };
    SdlImageDecoder decoder;
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        RgbaImage image;
        std::string error;
        EXPECT_FALSE(PictureFile::Decode(c.bytes, decoder, image, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    RgbaImage image;
    std::string error;
    // The undamaged file goes through the same decoder after all the refusals, which shows that
    // the damage caused them and that a failed decode does not spoil the next.
    ASSERT_TRUE(PictureFile::Decode(good, decoder, image, error)) << error;
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.rgba, Square(8, 255).rgba);
}

TEST(ImportRefusal, import_refusal_PicturesWithNothingToStitchAndSettingsOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        RgbaImage photo;
        PictureImporter::Settings settings;
        const char* says;
    };
    // Each settings row names one field and leaves the others at their defaults, so only that
    // field can be the reason. The values sit one step outside each end of the range. Alpha 1 of
    // 255 is not zero, yet far too little cover for a stitch.
    const Case cases[] = {
        {"fully transparent", Square(40, 0), {}, "transparent"},
        {"nearly transparent", Square(40, 1), {}, "transparent"},
        {"no pixels", RgbaImage{}, {}, "empty"},
        // The ranges run to the largest board's side and colours.
        {"9 cells", Square(40, 255), {.cells = 9}, "10 to 500"},
        {"501 cells", Square(40, 255), {.cells = 501}, "10 to 500"},
        {"1 colour", Square(40, 255), {.colours = 1}, "2 to 100"},
        {"101 colours", Square(40, 255), {.colours = 101}, "2 to 100"},
    };
    for (const Case& c : cases) {
        PictureImporter::Result result;
        std::string error;
        // The thread list is empty on purpose: every row must be refused for its own reason,
        // without needing any threads.
        EXPECT_FALSE(PictureImporter::Import(c.photo, c.settings, ThreadCatalogue{}, result, error))
            << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ImportRefusal, import_refusal_AnUnwritablePathLeavesNothingBehind) {
    TempFolder folder;
    PosixFileStore files;
    const std::vector<uint8_t> png = PictureFile::EncodePng(Square(4, 255));
    std::string error;
    EXPECT_FALSE(PictureFile::WriteFile(folder / "missing-folder/picture.png", files, png, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // Neither the missing folder nor a partly written file may be left in the parent folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    // The same bytes go to a folder that exists, so the failure above came from the path and not
    // from the picture.
    ASSERT_TRUE(PictureFile::WriteFile(folder / "picture.png", files, png, error)) << error;
    EXPECT_EQ(files.Read(folder / "picture.png", 1 << 20), png);
}
