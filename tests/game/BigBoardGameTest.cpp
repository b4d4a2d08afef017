// Large pictures in the whole game: the cell pool cannot hold them, so the board surface draws
// them; they open, stitch, undo, complete and save as any picture does, their tile takes its
// thumbnail from the board, and the overview moves the view over them.
#include <gtest/gtest.h>

#include "aids/UndoController.h"
#include "board/BoardOverview.h"
#include "board/BoardSurface.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "input/MainCamera.h"
#include "menu/LevelThumbnails.h"
#include "menu/MenuPanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

TEST(BigBoardGame, big_board_InTheGameA500PictureOpensPlaysCompletesAndGivesItsTileTheBoardsThumbnail) {
    LogCapture log;
    TempFolder assets;
    TempFolder data;
    ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 16));
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/2.png", 500, 500, 500 * 500));
    GameLaunch g(data.Path(), assets.Path(), nullptr);
    g.backend.RunFor(4);
    ASSERT_TRUE(g.Model().IsPictureUsable(0, 1));
    g.game.OpenLevel(0, 1);
    g.backend.RunFor(1);

    PixelsController& board = *g.game.pixelsController;
    ASSERT_TRUE(board.OnSurface());
    EXPECT_EQ(board.GetBoard().CellCount(), 500 * 500);
    // The pool stays what the shipped pictures need.
    EXPECT_LE(board.Pixels().size(), static_cast<size_t>(PixelsController::MAX_CELL_POOL_SIDE *
                                                         PixelsController::MAX_CELL_POOL_SIDE));
    ASSERT_NE(board.Surface(), nullptr);
    EXPECT_EQ(board.Surface()->GetBoard(), &board.GetBoard());

    // A stitch with the pen, and its undo.
    board.DrawPixel({0.5f, 0.5f, 0});
    EXPECT_EQ(board.PixelsReady(), 1);
    EXPECT_TRUE(g.game.undoController->Undo());
    EXPECT_EQ(board.PixelsReady(), 0);

    // One fill stitches the whole one-colour picture: complete, and saved so.
    board.FillAt({0, 0, 0});
    EXPECT_TRUE(board.GetBoard().IsComplete());
    g.backend.RunFor(2);
    const LevelImage* record = g.Data().TryGetLevel(1);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->Percentage, 1.0f);

    // Back on the menu the tile shows it finished without drawing it cell by cell.
    const size_t draws = g.game.menuPanel->Thumbnails().Draws();
    EventManager::TriggerEvent(Events::CLICK_MENU);
    g.backend.RunFor(2);
    EXPECT_EQ(g.game.menuPanel->Thumbnails().Draws(), draws);
    EXPECT_GE(g.game.menuPanel->Thumbnails().Count(), 2u);
}

TEST(BigBoardOverview, overview_InTheGameKeyFourShowsItOnALargeBoardAndATapMovesTheView) {
    LogCapture log;
    TempFolder assets;
    TempFolder data;
    ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 16));
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/2.png", 300, 300, 300 * 300));
    GameLaunch g(data.Path(), assets.Path(), nullptr);
    g.backend.RunFor(4);
    g.game.OpenLevel(0, 1);
    g.backend.RunFor(1);
    BoardOverview& overview = *g.game.boardOverview;
    // Framed whole, the board fits the view: nothing is offered.
    EXPECT_FALSE(overview.BoardLargerThanView());
    g.backend.KeyDown(Key::Digit4);
    g.backend.Steps(2);
    EXPECT_FALSE(overview.IsShown());

    // Closer in, it is; key 4 shows it and a tap on its right edge takes the view there.
    g.game.camera->SetZoom(20);
    g.backend.Steps(2);
    ASSERT_TRUE(overview.BoardLargerThanView());
    g.backend.KeyDown(Key::Digit4);
    g.backend.Steps(2);
    ASSERT_TRUE(overview.IsShown());
    const float before = g.game.camera->Object().GetTransform().localPosition.x;
    const UiRect picture = overview.Parts().picture->ScreenRect();
    const Vec2 at{picture.x + picture.width * 0.95f, picture.y + picture.height * 0.5f};
    g.backend.FingerDown(3, at);
    g.backend.Step();
    g.backend.FingerUp(3, at);
    g.backend.Steps(2);
    const float after = g.game.camera->Object().GetTransform().localPosition.x;
    EXPECT_GT(after, before + 100);
    // The view stays within the board's limits.
    EXPECT_LE(after, g.game.mainCamera->GetClampX() + 0.01f);
    // No stitch went through to the board under the overview.
    EXPECT_EQ(g.game.pixelsController->PixelsReady(), 0);
}
