// Play with the keyboard alone, in the whole game: the arrows bring up a cell cursor and move it
// (held keys repeat), the view follows it, Space and Enter stitch under it, Shift with the
// arrows stitches a line that is one undo step, + and - zoom, and all of it works the same with
// the Russian key table, whose letters still pick palette entries. Nothing happens while the
// board takes no input.
#include <gtest/gtest.h>

#include <cmath>

#include "aids/CellCursor.h"
#include "aids/UndoController.h"
#include "aids/AidsGame.h"
#include "input/InputController.h"
#include "localization/LocalizationController.h"
#include "screens/GamePanel.h"

using namespace aids_test;

namespace {

// A wide red picture, to walk over: 9 x 3, with one blue cell in the middle.
const std::vector<std::string> SMALL = {"RRRRRRRRR", "RRRRBRRRR", "RRRRRRRRR"};

std::vector<std::string> Big() {
    return std::vector<std::string>(30, std::string(60, 'R'));
}

struct KeyboardOnlyPlay : ::testing::Test {
    AidsGame game{{SMALL}};
    void SetUp() override {
        game.Start();
        game.Select(RED);
    }
    CellCursor& Cursor() { return *game.G().cellCursor; }
};

}  // namespace

TEST_F(KeyboardOnlyPlay,
       keyboard_only_Play_TheFirstArrowShowsTheCursorInTheMiddleAndStitchesNothing) {
    EXPECT_FALSE(Cursor().IsShown());
    game.Key(Key::Right);
    ASSERT_TRUE(Cursor().IsShown());
    EXPECT_EQ(Cursor().X(), 4);
    EXPECT_EQ(Cursor().Y(), 1);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.Key(Key::Right);
    game.Key(Key::Up);
    EXPECT_EQ(Cursor().X(), 5);
    EXPECT_EQ(Cursor().Y(), 2);
    // Held keys repeat; the cursor stops at the picture's edge.
    for (int i = 0; i < 6; ++i) {
        game.Backend().KeyRepeat(Key::Right);
        game.Backend().Steps(1, DT);
    }
    game.Key(Key::Up);
    EXPECT_EQ(Cursor().X(), 8);
    EXPECT_EQ(Cursor().Y(), 2);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
}

TEST_F(KeyboardOnlyPlay, keyboard_only_Play_SpaceAndEnterStitchUnderTheCursorOneStepEach) {
    game.Key(Key::Left);  // shows it on (4, 1), the blue cell
    game.Key(Key::Left);
    game.Key(Key::Space);
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Filled);
    game.Key(Key::Right);
    game.Key(Key::Enter);  // red on the blue cell: a wrong stitch
    EXPECT_EQ(game.CellAt(4, 1).Status(), PixelStatus::Warning);
    EXPECT_EQ(game.G().undoController->History().StepCount(), 2u);
    game.ExpectRecordMatchesBoard();
    game.G().undoController->Undo();
    EXPECT_EQ(game.CellAt(4, 1).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Filled);
}

TEST_F(KeyboardOnlyPlay, keyboard_only_Play_ShiftWithTheArrowsStitchesALineThatIsOneStep) {
    game.Key(Key::Down);  // shows it on (4, 1)
    game.Key(Key::Down);  // (4, 0)
    for (int i = 0; i < 3; ++i) {
        game.Key(Key::Right, {.shift = true});
    }
    game.Backend().SetMods({});  // Shift goes up
    game.Backend().Steps(2, DT);
    for (int x = 4; x <= 7; ++x) {
        EXPECT_EQ(game.CellAt(x, 0).Status(), PixelStatus::Filled) << x;
    }
    EXPECT_EQ(game.CellAt(8, 0).Status(), PixelStatus::Empty);
    // A second line is a second step.
    game.Key(Key::Up, {.shift = true});
    game.Backend().SetMods({});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(game.CellAt(7, 1).Status(), PixelStatus::Filled);
    EXPECT_EQ(game.G().undoController->History().StepCount(), 2u);
    game.G().undoController->Undo();
    game.G().undoController->Undo();
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
}

TEST_F(KeyboardOnlyPlay, keyboard_only_Play_PlusAndMinusZoom) {
    const float zoom = game.G().inputController->TargetZoom();
    game.Key(Key::Equals);
    EXPECT_LT(game.G().inputController->TargetZoom(), zoom);
    game.Key(Key::Minus);
    game.Key(Key::Minus);
    EXPECT_GT(game.G().inputController->TargetZoom(), zoom);
}

TEST_F(KeyboardOnlyPlay, keyboard_only_Play_TheRussianTableWorksTheSame) {
    game.G().localizationController->SetLanguage(Langugaes::ru);
    game.Key(Key::Comma);  // types Б: the second palette entry, blue
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), BLUE);
    game.Key(Key::Up);
    game.Key(Key::Space);  // on the blue cell (4, 1): right
    EXPECT_EQ(game.CellAt(4, 1).Status(), PixelStatus::Filled);
    game.Key(Key::F);  // А: red again
    game.Key(Key::Left, {.shift = true});
    game.Backend().SetMods({});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Filled);
    game.Key(Key::Z, {.ctrl = true});
    EXPECT_EQ(game.CellAt(3, 1).Status(), PixelStatus::Empty);
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED) << "Ctrl+Z picked no entry";
}

TEST_F(KeyboardOnlyPlay, keyboard_only_Play_NothingHappensWhileTheBoardTakesNoInput) {
    game.G().gamePanel->OnClickMenu();
    game.Settle(1.0);
    game.Key(Key::Right);
    game.Key(Key::Space);
    EXPECT_FALSE(Cursor().IsShown());
}

TEST(KeyboardOnlyView, keyboard_only_View_TheViewFollowsTheCursor) {
    AidsGame game{{Big()}};
    game.Start();
    game.Select(RED);
    // Zoom in far, so the picture is much larger than the view.
    for (int i = 0; i < 8; ++i) {
        game.Key(Key::Equals);
    }
    game.Settle(1.0);
    game.Key(Key::Right);
    const int start = game.G().cellCursor->X();
    for (int i = 0; i < 25; ++i) {
        game.Key(Key::Right);
        const Vec2 at = game.Screen(game.G().cellCursor->X(), game.G().cellCursor->Y());
        ASSERT_GT(at.x, 0) << i;
        ASSERT_LT(at.x, static_cast<float>(game.width)) << i;
    }
    EXPECT_EQ(game.G().cellCursor->X(), std::min(start + 25, 59));
    for (int i = 0; i < 20; ++i) {
        game.Key(Key::Down);
        const Vec2 at = game.Screen(game.G().cellCursor->X(), game.G().cellCursor->Y());
        // Above the palette bar, inside the window.
        ASSERT_GT(at.y, game.G().colorsPanel->Height()) << i;
        ASSERT_LT(at.y, static_cast<float>(game.height)) << i;
    }
}
