// Pictures dropped on the game's window land in "My pictures" through the import dialog: the game
// built as it is, on the headless backend, with the JPEG photo fixture dropped through the input
// layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sdl/SdlImageDecoder.h"
#include "game/ImportDialog.h"
#include "menu/CollectionPanel.h"
#include "menu/MenuPanel.h"
#include "engine/services/FileStore.h"
#include "core/PictureCellCache.h"
#include "studio/MyPicturesCollection.h"
#include "studio/MyPicturesImporter.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Starts the game on a temporary data folder, imports the photo fixture, then starts a second game
// on the same folder to check what was kept. The first test goes through the drop and the dialog,
// the second calls the importer directly. Launch ties one game to the file store and decoder it
// uses. The inner braces in each test matter: they destroy the first game before the second opens
// the folder.
const std::string PHOTO = std::string(STITCH_TEST_DATA_DIR) + "/studio/photo.jpg";

struct Launch {
    explicit Launch(const std::string& data) : game(data, STITCH_ASSETS_DIR, &files) {
        game.scene.GetServices().images = &decoder;
        game.backend.Steps(2);
    }
    // Queues the path as input, then runs one step so the game has handled it; callers read the
    // dialog's mode straight afterwards.
    void Drop(const std::string& path) {
        game.backend.GetInput().FileDropped(path);
        game.backend.Step();
    }
    // Members are built in this order and destroyed in reverse, so the store whose address the
    // game receives, and the decoder, both outlive the game.
    PosixFileStore files;
    SdlImageDecoder decoder;
    GameLaunch game;
};

}  // namespace

TEST(ImportDropped,
     import_dropped_ADroppedPhotoBecomesAnOpenPictureOfMyPicturesAndStaysAfterARestart) {
    TempFolder data;
    // An existing folder, even an empty one, is enough for the collection to appear at start;
    // without it the index is -1, as the next test shows.
    fs::create_directories(MyPicturesCollection::Folder(data.Path()));
    int mine = -1;
    int importedCells = 0;
    {
        Launch launch(data.Path());
        mine = launch.game.Model().MyPicturesIndex();
        // The built-in collections fill indexes 0 to 13. This stops the test on failure because
        // later lines index 14 directly.
        ASSERT_EQ(mine, 14) << "after the built-in collections";
        ASSERT_EQ(launch.game.Model().Images().size(), 15u);
        EXPECT_TRUE(launch.game.Model().Images()[14].empty());

        ImportDialog& dialog = *launch.game.game.importDialog;
        launch.Drop(data / "missing.jpg");
        EXPECT_EQ(dialog.GetMode(), ImportDialog::Mode::Failed);
        dialog.Close();
        launch.Drop(PHOTO);
        ASSERT_EQ(dialog.GetMode(), ImportDialog::Mode::Settings);
        EXPECT_TRUE(launch.game.Model().Images()[14].empty()) << "nothing before OK";
        ASSERT_TRUE(dialog.Confirm());
        const auto& pictures = launch.game.Model().Images()[14];
        ASSERT_EQ(pictures.size(), 1u);
        importedCells = pictures[0].cells;
        // The dialog's settings are confirmed as they opened, which gives 64 by 48.
        EXPECT_EQ(pictures[0].width, 64);
        EXPECT_EQ(pictures[0].height, 48);
        EXPECT_TRUE(fs::exists(MyPicturesCollection::Folder(data.Path()) + "/1.png"));
        const SaveCollection& saved = launch.game.Data().Collections[14];
        ASSERT_TRUE(saved.IsLevelLocked && saved.Levels);
        EXPECT_EQ(saved.IsLevelLocked->size(), 1u);
        EXPECT_FALSE(saved.IsLevelLocked->front()) << "the player's own pictures are open";
        EXPECT_TRUE(launch.game.Model().IsPictureUsable(14, 0));
        // Read while the game is still running, so the entry must have been written by the import
        // and not at shutdown.
        std::ifstream cache(data / PictureCellCache::FILE_NAME);
        const std::string text((std::istreambuf_iterator<char>(cache)),
                               std::istreambuf_iterator<char>());
        const std::string file =
            fs::absolute(MyPicturesCollection::Folder(data.Path()) + "/1.png").lexically_normal();
        EXPECT_NE(text.find(file), std::string::npos)
            << "the new picture's cells are kept at once";
    }
    Launch again(data.Path());
    EXPECT_EQ(again.game.Model().CellCache().Misses(), 0)
        << "the next start decodes no picture to count it, the imported one included";
    ASSERT_EQ(again.game.Model().Images()[14].size(), 1u);
    EXPECT_EQ(again.game.Model().Images()[14][0].cells, importedCells);
    const SaveCollection& saved = again.game.Data().Collections[14];
    ASSERT_TRUE(saved.Levels && saved.Levels->size() == 1u && saved.Levels->front());
    EXPECT_EQ(saved.Levels->front()->Width, 64);
    EXPECT_FALSE(saved.IsLevelLocked->front());
}

TEST(ImportDropped,
     import_dropped_WhatCannotBeImportedLeavesNothingAndTheFirstPictureBringsItsTabAtOnce) {
    TempFolder data;
    {
        Launch launch(data.Path());
        EXPECT_EQ(launch.game.Model().MyPicturesIndex(), -1)
            << "no My pictures before the first import";
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // importer opens it.
        std::ofstream(data / "notes.png") << "not a picture";
        MyPicturesImporter* importer = launch.game.game.myPicturesImporter;
        std::string error;
        EXPECT_FALSE(importer->Import(data / "notes.png", {}, error));
        EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos) << error;
        // A refused import must not leave even the folder, since that alone would bring an empty
        // collection at the next start.
        EXPECT_FALSE(fs::exists(MyPicturesCollection::Folder(data.Path())));
        // The same reference is checked before and after the import: the panel already exists,
        // inactive, and the import switches it on.
        const CollectionPanel& tab = *launch.game.game.menuPanel->Collections().at(14).Get();
        EXPECT_FALSE(tab.Object().ActiveSelf()) << "no tab before the first picture";
        EXPECT_TRUE(importer->Import(PHOTO, {.cells = 32, .colours = 6}, error)) << error;
        EXPECT_EQ(launch.game.Model().MyPicturesIndex(), 14) << "without a restart";
        ASSERT_EQ(launch.game.Model().Images().size(), 15u);
        EXPECT_EQ(launch.game.Model().Images()[14].size(), 1u);
        EXPECT_TRUE(tab.Object().ActiveSelf());
        EXPECT_TRUE(launch.game.Model().IsPictureUsable(14, 0));
    }
    Launch again(data.Path());
    ASSERT_EQ(again.game.Model().MyPicturesIndex(), 14);
    ASSERT_EQ(again.game.Model().Images()[14].size(), 1u);
    // The 32 cells asked for survive the restart, so the size comes from what was stored.
    EXPECT_EQ(again.game.Model().Images()[14][0].width, 32);
    EXPECT_FALSE(again.game.Data().Collections[14].IsLevelLocked->front());
}
