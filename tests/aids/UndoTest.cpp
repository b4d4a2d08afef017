// Undo and redo in the whole game: a tap, a drag and a key stitch are one step each, wrong
// stitches included; an undo gives cells back their earlier look; the save record always says
// what the board shows, also when an undo takes a finished picture out of completion (and the
// files on disk follow); a new stroke drops what could have been redone; leaving, reopening and
// clearing forget the history; the keys do what the buttons do.
#include <gtest/gtest.h>

#include "aids/AidsGame.h"
#include "aids/UndoController.h"
#include "screens/GamePanel.h"
#include "uikit/MyButton.h"

using namespace aids_test;

namespace {

// Two red columns and two blue ones, two rows.
const std::vector<std::string> PICTURE = {"RRBB", "RRBB"};

struct UndoBoard : ::testing::Test {
    AidsGame game{{PICTURE, PICTURE}};
    void SetUp() override {
        game.Start();
        game.Select(RED);
    }
    UndoController& Undo() { return *game.G().undoController; }
    bool ClearButtonShown() {
        MyButton* clear = game.G().gamePanel->ButtonClear();
        return clear && clear->Object().ActiveSelf();
    }
};

}  // namespace

TEST_F(UndoBoard, undo_ATapIsOneStepAndRedoDoesItAgain) {
    // The selected colour's cells are marked; an undone stitch gets its mark back.
    const Color marked = game.CellAt(0, 0).PixelImage()->GetColor();
    const Color label = game.CellAt(0, 0).NumberColor();
    game.Tap(0, 0);
    ASSERT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Filled);
    EXPECT_TRUE(Undo().CanUndo());
    EXPECT_TRUE(Undo().Undo());
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.CellAt(0, 0).PixelImage()->GetColor(), marked);
    EXPECT_EQ(game.CellAt(0, 0).NumberColor(), label);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_TRUE(Undo().Redo());
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Filled);
    EXPECT_EQ(game.Board().PixelsReady(), 1);
    game.ExpectRecordMatchesBoard();
    EXPECT_FALSE(Undo().CanRedo());
}

TEST_F(UndoBoard, undo_ADragIsOneStep) {
    game.Drag(0, 3, 1);  // two red cells right, two blue ones wrong
    EXPECT_EQ(game.Board().PixelsReady(), 2);
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Warning);
    EXPECT_EQ(Undo().History().StepCount(), 1u);
    Undo().Undo();
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(game.CellAt(x, 1).Status(), PixelStatus::Empty) << x;
    }
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
}

TEST_F(UndoBoard, undo_UndoOfAWrongStitchGivesTheCellItsEarlierLook) {
    PixelCross& cell = game.CellAt(2, 0);  // blue
    const Color grey = cell.PixelImage()->GetColor();
    const Color label = cell.NumberColor();
    game.Tap(2, 0);  // red on blue: wrong
    ASSERT_EQ(cell.Status(), PixelStatus::Warning);
    const Color redLook = cell.PixelImage()->GetColor();
    // Another wrong stitch, blue on a red cell, in a stroke of its own.
    game.Select(BLUE);
    game.Tap(0, 0);
    ASSERT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Warning);
    game.Select(RED);
    game.Tap(2, 0);  // the same wrong colour again changes nothing: no step
    EXPECT_EQ(Undo().History().StepCount(), 2u);

    Undo().Undo();  // the blue on red
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Empty);
    EXPECT_EQ(cell.Status(), PixelStatus::Warning);
    EXPECT_EQ(cell.PixelImage()->GetColor(), redLook);
    Undo().Undo();  // the red on blue
    EXPECT_EQ(cell.Status(), PixelStatus::Empty);
    EXPECT_EQ(cell.PixelImage()->GetColor(), grey);
    EXPECT_EQ(cell.NumberColor(), label);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
    Undo().Redo();
    EXPECT_EQ(cell.Status(), PixelStatus::Warning);
    EXPECT_EQ(cell.PixelImage()->GetColor(), redLook);
}

TEST_F(UndoBoard, undo_AWrongStitchPutRightIsUndoneToTheWrongLook) {
    PixelCross& cell = game.CellAt(3, 1);
    game.Tap(3, 1);  // red on blue
    const Color redLook = cell.PixelImage()->GetColor();
    game.Select(BLUE);
    game.Tap(3, 1);  // put right
    ASSERT_EQ(cell.Status(), PixelStatus::Filled);
    Undo().Undo();
    EXPECT_EQ(cell.Status(), PixelStatus::Warning);
    EXPECT_EQ(cell.PixelImage()->GetColor(), redLook);
    game.ExpectRecordMatchesBoard();
}

TEST_F(UndoBoard, undo_UndoOfTheFinishingStitchTakesThePictureOutOfCompletion) {
    game.Drag(0, 1, 0);
    game.Drag(0, 1, 1);
    game.Select(BLUE);
    game.Drag(2, 3, 1);
    game.Tap(2, 0);
    ASSERT_EQ(game.Board().PixelsReady(), 7);
    EXPECT_FALSE(ClearButtonShown());
    game.Tap(3, 0);  // the last cell
    ASSERT_EQ(game.run->events->Count(Events::LEVEL_COMPLETED), 1);
    EXPECT_TRUE(ClearButtonShown());
    EXPECT_FLOAT_EQ(game.Record().Percentage, 1.0f);
    game.Settle(1.0);  // the completion's pause and zoom-out end

    game.run->events->raised.clear();
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(game.CellAt(3, 0).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.Board().PixelsReady(), 7);
    EXPECT_FALSE(ClearButtonShown());
    EXPECT_LT(game.G().gamePanel->RestartProgress(), 1.0f);
    EXPECT_EQ(game.run->events->Count(Events::PIXELS_LEFT_CHANGED), 1) << "the progress bar";
    game.ExpectRecordMatchesBoard();
    EXPECT_FLOAT_EQ(game.Record().Percentage, 7.0f / 8.0f);

    // The files say so too: a restart finds seven cells stitched.
    game.Quit();
    game.Start();
    EXPECT_EQ(game.Board().PixelsReady(), 7);
    EXPECT_EQ(game.CellAt(3, 0).Status(), PixelStatus::Empty);
    EXPECT_FALSE(ClearButtonShown());
}

TEST_F(UndoBoard, undo_RedoOfTheFinishingStitchFinishesThePictureAgain) {
    game.Drag(0, 1, 0);
    game.Drag(0, 1, 1);
    game.Select(BLUE);
    game.Drag(2, 3, 0);
    game.Drag(2, 3, 1);
    game.Settle(1.0);
    Undo().Undo();
    game.run->events->raised.clear();
    Undo().Redo();
    EXPECT_EQ(game.run->events->Count(Events::LEVEL_COMPLETED), 1);
    EXPECT_TRUE(ClearButtonShown());
    game.ExpectRecordMatchesBoard();
    EXPECT_FLOAT_EQ(game.Record().Percentage, 1.0f);
}

TEST_F(UndoBoard, undo_ANewStrokeAfterAnUndoDropsTheRedo) {
    game.Tap(0, 0);
    game.Tap(1, 0);
    Undo().Undo();
    ASSERT_TRUE(Undo().CanRedo());
    game.Tap(0, 1);
    EXPECT_FALSE(Undo().CanRedo());
    Undo().Undo();
    Undo().Undo();
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
}

TEST_F(UndoBoard, undo_LeavingReopeningAndClearingForgetTheHistory) {
    game.Tap(0, 0);
    game.G().gamePanel->OnClickMenu();
    game.Settle(1.0);
    EXPECT_FALSE(Undo().CanUndo()) << "back to the menu";

    game.G().OpenLevel(0, 1);
    game.Settle(1.5);
    game.Select(RED);
    game.Tap(0, 0);
    ASSERT_TRUE(Undo().CanUndo());
    game.G().gamePanel->OnClickMenu();
    game.Settle(1.0);
    game.G().OpenLevel(0, 1);
    game.Settle(1.5);
    EXPECT_FALSE(Undo().CanUndo()) << "opened again";

    game.Select(RED);
    game.Drag(0, 1, 0);
    game.Drag(0, 1, 1);
    game.Select(BLUE);
    game.Drag(2, 3, 0);
    game.Drag(2, 3, 1);
    game.Settle(1.0);
    ASSERT_TRUE(Undo().CanUndo());
    game.G().gamePanel->OnClickClear();
    game.Settle(0.5);
    game.G().gamePanel->OnClickClearYes();
    game.Settle(0.5);
    EXPECT_FALSE(Undo().CanUndo()) << "cleared";
    EXPECT_EQ(game.Board().PixelsReady(), 0);
}

TEST_F(UndoBoard, undo_TheKeysUndoAndRedoAndAreNoPaletteKeys) {
    game.Tap(0, 0);
    game.Tap(1, 0);
    game.Key(Key::Z, {.ctrl = true});
    EXPECT_EQ(game.CellAt(1, 0).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Filled);
    game.Key(Key::Z, {.ctrl = true});
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.Key(Key::Z, {.shift = true, .ctrl = true});
    EXPECT_EQ(game.CellAt(0, 0).Status(), PixelStatus::Filled);
    game.Key(Key::Y, {.ctrl = true});
    EXPECT_EQ(game.CellAt(1, 0).Status(), PixelStatus::Filled);
    game.ExpectRecordMatchesBoard();
    // Red stays selected: with Control held, B (a palette key) picked nothing.
    game.Key(Key::B, {.ctrl = true});
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED);
}
