// The board's state through a whole play in the game: after stitches, wrong stitches, undos and
// redos (a fill among them) the collection file on disk is byte for byte the file the save
// format writes for the expected record, the aids' per-colour counts follow every undo and redo,
// and a fill is one undo step.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "aids/AidsGame.h"
#include "aids/BoardAids.h"
#include "aids/UndoController.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "screens/GamePanel.h"

using namespace aids_test;

namespace {

// Cells by index: the bottom row 0 .. 3, the top row 4 .. 7.
const std::vector<std::string> PICTURE = {"RRBB", "RRBB"};

struct board_state_Play : ::testing::Test {
    AidsGame game{{PICTURE, PICTURE}};
    void SetUp() override {
        game.Start();
        game.Select(RED);
    }
    UndoController& Undo() { return *game.G().undoController; }
    Vec3 World(int x, int y) {
        return {static_cast<float>(x) - (static_cast<float>(game.Board().WidthImage()) - 1) * 0.5f,
                static_cast<float>(y) - (static_cast<float>(game.Board().HeightImage()) - 1) * 0.5f,
                0};
    }
    // What the palette entry of each colour shows as left, and what the aids count.
    void ExpectCountsLeft(int red, int blue) {
        const BoardAids& aids = *game.G().boardAids;
        ColorsPanel& panel = *game.G().colorsPanel;
        ASSERT_EQ(panel.EntryCount(), 2u);
        EXPECT_EQ(panel.Entry(0)->GetColor(), RED);
        EXPECT_EQ(aids.LeftOf(0), red);
        EXPECT_EQ(aids.LeftOf(1), blue);
        EXPECT_EQ(panel.Entry(0)->Count(), red);
        EXPECT_EQ(panel.Entry(1)->Count(), blue);
    }
    std::vector<uint8_t> CollectionFile() {
        std::ifstream in(SaveData::CollectionFilePath(game.data.Path(), 0), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

TEST_F(board_state_Play, ThePlaysSaveIsTheStandardFileOfTheExpectedRecord) {
    game.Drag(0, 3, 1);  // cells 4 and 5 right, 6 and 7 wrong
    game.Select(BLUE);
    game.Tap(3, 1);                    // 7 put right
    game.Tap(0, 0);                    // blue on red: wrong
    game.Tap(2, 0);                    // 2 right
    game.Board().FillAt(World(3, 0));  // 3 right and the wrong 6 put right (2 and 7 stay)
    ASSERT_EQ(Undo().History().StepCount(), 5u);
    ASSERT_EQ(game.Board().PixelsReady(), 6);
    ASSERT_TRUE(Undo().Undo());  // the fill
    EXPECT_EQ(game.CellAt(2, 1).Status(), PixelStatus::Warning) << "wrong again";
    ASSERT_TRUE(Undo().Undo());  // cell 2
    ASSERT_TRUE(Undo().Undo());  // the wrong stitch on 0
    ASSERT_TRUE(Undo().Redo());  // ... and again
    ASSERT_TRUE(Undo().Redo());  // cell 2 again
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Warning);
    EXPECT_EQ(game.CellAt(2, 1).Status(), PixelStatus::Warning);
    game.ExpectRecordMatchesBoard();
    ExpectCountsLeft(2, 2);
    game.Quit();

    const std::vector<bool> marks{false, false, true, false, true, true, false, true};
    const std::vector<uint8_t> file = CollectionFile();
    const SaveFileFormat::ReadResult read = SaveFileFormat::Read(file);
    ASSERT_EQ(read.kind, SaveFileFormat::ReadResult::Kind::SaveCollection) << read.error;
    SaveCollection expected = read.collection;
    ASSERT_TRUE(expected.Levels && expected.Levels->size() == 2u && (*expected.Levels)[0]);
    LevelImage& level = *(*expected.Levels)[0];
    EXPECT_EQ(level.PixelsCount, 8);
    EXPECT_EQ(level.Pixels, marks);
    EXPECT_EQ(level.Percentage, 4.0f / 8.0f);
    // The file is exactly what the format writes for that record: the same bytes as before the
    // board kept its state apart from the cells.
    level.Pixels = marks;
    level.Percentage = static_cast<float>(4) / static_cast<float>(8);
    EXPECT_EQ(SaveFileFormat::WriteSaveCollection(expected), file);

    // And the game reads it back as it left it.
    game.Start();
    EXPECT_EQ(game.Board().GetBoard().StitchedMarks(), marks);
    EXPECT_EQ(game.CellAt(2, 1).Status(), PixelStatus::Empty) << "wrong stitches are not saved";
}

TEST_F(board_state_Play, TheAidsCountsFollowEveryUndoAndRedo) {
    ExpectCountsLeft(4, 4);
    game.Drag(0, 3, 1);  // two reds right, two blues wrong
    ExpectCountsLeft(2, 4);
    game.Select(BLUE);
    game.Tap(3, 1);
    ExpectCountsLeft(2, 3);
    Undo().Undo();
    ExpectCountsLeft(2, 4);
    Undo().Undo();
    ExpectCountsLeft(4, 4);
    Undo().Redo();
    ExpectCountsLeft(2, 4);
    Undo().Redo();
    ExpectCountsLeft(2, 3);
}

TEST_F(board_state_Play, UndoOfAFinishingFillWritesTheSaveAgain) {
    game.Board().FillAt(World(0, 0));  // the red half
    game.Select(BLUE);
    game.Drag(2, 3, 0);
    ASSERT_EQ(game.Board().PixelsReady(), 6);
    game.run->events->raised.clear();
    game.Board().FillAt(World(2, 1));  // the last two
    ASSERT_EQ(game.run->events->Count(Events::LEVEL_COMPLETED), 1);
    EXPECT_FLOAT_EQ(game.Record().Percentage, 1.0f);
    game.Settle(1.0);
    ExpectCountsLeft(0, 0);

    game.run->events->raised.clear();
    ASSERT_TRUE(Undo().Undo());  // one step: both cells
    EXPECT_EQ(game.Board().PixelsReady(), 6);
    EXPECT_EQ(game.CellAt(2, 1).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.run->events->Count(Events::PIXELS_LEFT_CHANGED), 1);
    EXPECT_LT(game.G().gamePanel->RestartProgress(), 1.0f);
    ExpectCountsLeft(0, 2);
    game.ExpectRecordMatchesBoard();
    // Written at once: the files on disk say six cells, without a quit.
    const SaveFileFormat::ReadResult read = SaveFileFormat::Read(CollectionFile());
    ASSERT_TRUE(read.collection.Levels && (*read.collection.Levels)[0]);
    EXPECT_FLOAT_EQ((*read.collection.Levels)[0]->Percentage, 6.0f / 8.0f);

    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(game.run->events->Count(Events::LEVEL_COMPLETED), 1) << "completes again";
    EXPECT_TRUE(game.Board().GetBoard().IsComplete());
    ExpectCountsLeft(0, 0);
}
