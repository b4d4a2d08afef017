// A library as large as a save file may hold: an import that would make My pictures' save larger
// than the game reads back is refused with its reason and a failure, and leaves the save, its
// names and the pictures' folder as they were, so the next start still finds every picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AppOptions.h"
#include "app/StudioCommands.h"
#include "core/PictureRecordNames.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "studio/MyPicturesCollection.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

const std::string PHOTO = std::string(STITCH_TEST_DATA_DIR) + "/studio/photo.jpg";

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LargeLibrary, large_library_AnImportThatWouldOverfillTheSaveIsRefused) {
    TempFolder assets;
    TempFolder data;
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    const int mine = 1;
    // Records as large as the import's (128 x 96 cells, all stitchable), as many as fit.
    const LevelImage record(*TestPictures::Make(128, 96, 128 * 96));
    SaveCollection collection;
    collection.IsLevelLocked.emplace();
    collection.Levels.emplace();
    auto sizeWith = [&](size_t n) {
        collection.IsLevelLocked->assign(n, false);
        collection.Levels->assign(n, record);
        return SaveFileFormat::WriteSaveCollection(collection).size();
    };
    const size_t one = sizeWith(1);
    const size_t each = sizeWith(2) - one;
    const size_t fitting = 1 + (SaveFileFormat::MAX_FILE_BYTES - one) / each;
    const std::vector<uint8_t> full = [&] {
        sizeWith(fitting);
        return SaveFileFormat::WriteSaveCollection(collection);
    }();
    ASSERT_LE(full.size(), SaveFileFormat::MAX_FILE_BYTES);
    ASSERT_GT(full.size() + each, SaveFileFormat::MAX_FILE_BYTES);
    const std::string save = SaveData::CollectionFilePath(data.Path(), mine);
    std::ofstream(save, std::ios::binary)
        .write(reinterpret_cast<const char*>(full.data()),
               static_cast<std::streamsize>(full.size()));
    fs::create_directories(MyPicturesCollection::Folder(data.Path()));

    AppOptions options;
    options.dataDir = data.Path();
    options.importFile = PHOTO;
    options.importCells = 128;
    testing::internal::CaptureStderr();
    EXPECT_EQ(StudioCommands::Run(options, assets.Path()), 1) << "a failure says so";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("My pictures is full"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(save), full);
    EXPECT_FALSE(fs::exists(PictureRecordNames::FilePath(save)));
    EXPECT_TRUE(fs::is_empty(MyPicturesCollection::Folder(data.Path())));
}

}  // namespace
