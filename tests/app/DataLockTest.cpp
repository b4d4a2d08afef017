// One game per data folder: a second game on a folder another one holds stops with a failure and
// its reason, --import beside a running game waits a moment and then refuses, and the running
// game keeps every stitch it made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/StudioCommands.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/DataFolderLock.h"
#include "studio/MyPicturesCollection.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

const std::string PHOTO = std::string(STITCH_TEST_DATA_DIR) + "/studio/photo.jpg";

// Gives each test an empty data folder and a small assets folder: the tutorial picture and one
// collection with a single 4 x 4 level.
class DataLock : public ::testing::Test {
protected:
    TempFolder assets;
    TempFolder data;
    LogCapture log;

    void SetUp() override {
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    }
};

TEST_F(DataLock, data_lock_TheLockIsOneHoldersAtATimeAndGoesWithItsHolder) {
    DataFolderLock first;
    std::string error;
    ASSERT_EQ(first.Take(data.Path(), 0, error), DataFolderLock::Result::Taken) << error;
    DataFolderLock second;
    const auto start = std::chrono::steady_clock::now();
    // Both holders live in one process, so the lock has to tell holders apart, not just processes.
    // The wait is in seconds: 0.2 here is the 200 ms checked below.
    EXPECT_EQ(second.Take(data.Path(), 0.2, error), DataFolderLock::Result::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200))
        << "it waited as long as it was asked to";
    EXPECT_NE(error.find("another Stitchbook is using the data folder"), std::string::npos)
        << error;
    first.Release();
    // The same object that was just told Busy tries again, so a refused Take must leave it usable.
    EXPECT_EQ(second.Take(data.Path(), 0, error), DataFolderLock::Result::Taken);
}

TEST_F(DataLock, data_lock_ASecondGameOnALockedFolderStopsWithAFailure) {
    DataFolderLock running;
    std::string error;
    ASSERT_EQ(running.Take(data.Path(), 0, error), DataFolderLock::Result::Taken);
    AppOptions options;
    options.headless = true;
    // Bounds the run's length, which matters for the last Run below: it gets the folder and has to
    // end by itself.
    options.seconds = 0.1;
    options.dataDir = data.Path();
    options.assetsDir = assets.Path();
    EXPECT_NE(App::Run(options), 0);
    int said = 0;
    for (const LogCapture::Line& line : log.Lines()) {
        // The comparison adds 1 for a line with the reason and 0 otherwise, so the reason must be
        // told in exactly one line.
        said += line.text.find("another Stitchbook is using the data folder") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
    // Checked before the release, since the run after it is free to write a save.
    EXPECT_FALSE(fs::exists(data / "save.dat")) << "the second game wrote nothing";
    running.Release();
    EXPECT_EQ(App::Run(options), 0) << "a free folder plays";
}

TEST_F(DataLock, data_lock_AnImportBesideARunningGameRefusesAndTheGameKeepsItsStitches) {
    // Made beforehand because is_empty below throws on a path that does not exist.
    fs::create_directories(MyPicturesCollection::Folder(data.Path()));
    // Declared outside the block so that it outlives both launches, which are given its address.
    PosixFileStore files;
    {
        GameLaunch game(data.Path(), assets.Path(), &files);
        game.backend.Step();
        DataFolderLock running;  // as the game's App holds it
        std::string error;
        ASSERT_EQ(running.Take(data.Path(), 0, error), DataFolderLock::Result::Taken);
        game.OpenLevel(0);
        game.Stitch(2, 0.1f);

        AppOptions options;
        options.dataDir = data.Path();
        options.importFile = PHOTO;
        EXPECT_EQ(StudioCommands::Run(options, assets.Path()), 1);
        EXPECT_TRUE(fs::is_empty(MyPicturesCollection::Folder(data.Path())));
        // Saves while the lock is still held; at the end of the block the lock goes first, then
        // the game, in reverse order of declaration.
        game.Data().SaveAllChanged();  // the game quits
    }
    GameLaunch again(data.Path(), assets.Path(), &files);
    again.backend.Step();
    // Cell 2 is the one stitched above, and this second launch can know of it only from the data
    // folder.
    EXPECT_TRUE((*(*again.Data().Collections[0].Levels)[0]->Pixels)[2]);
}

}  // namespace
