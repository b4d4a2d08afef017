// The next-cell guide in the whole game: Tab and the button glide the view to the nearest
// unstitched cell of the selected colour (any colour once it is done), zooming in when the labels
// are too small, put the cursor there so Space stitches it, and flash it; nothing on a finished
// picture. The button pulses while fewer than ten cells are left, and only then.
#include <gtest/gtest.h>

#include <cmath>

#include "aids/CellCursor.h"
#include "aids/NextCellGuide.h"
#include "aids/PlayAidsButtons.h"
#include "aids/UndoController.h"
#include "aids/AidsGame.h"
#include "input/MainCamera.h"

using namespace aids_test;

namespace {

// A red field with two blue cells far apart, the nearer one on the right.
std::vector<std::string> Field() {
    std::vector<std::string> rows(30, std::string(50, 'R'));
    rows[15][44] = 'B';  // column 44, row 14 (rows are top first)
    rows[15][2] = 'B';   // column 2
    return rows;
}

struct FindNextGuide : ::testing::Test {
    AidsGame game{{Field()}};
    void SetUp() override { game.Start(); }
    NextCellGuide& Guide() { return *game.G().nextCellGuide; }
    // The cell in the middle of the board area clear of every control.
    Vec2 Middle() {
        const Vec3 p = game.G().camera->Object().GetTransform().localPosition;
        const Vec2 offset = game.G().mainCamera->AreaOffset(true, game.G().camera->Zoom());
        return {p.x + offset.x + 24.5f, p.y + offset.y + 14.5f};
    }
};

}  // namespace

TEST_F(FindNextGuide, find_next_Guide_TabGlidesToTheNearestCellOfTheColourAndSpaceStitchesItRight) {
    game.Select(BLUE);
    game.Key(Key::Tab);
    EXPECT_TRUE(Guide().IsGliding());
    EXPECT_TRUE(Guide().IsFlashing());
    game.Settle(1.0);
    EXPECT_FALSE(Guide().IsGliding());
    EXPECT_FALSE(Guide().IsFlashing()) << "the flash ends";
    EXPECT_NEAR(Middle().x, 44, 0.01f);
    EXPECT_NEAR(Middle().y, 14, 0.01f);
    EXPECT_LE(game.G().camera->Zoom(), game.G().mainCamera->MinZoomAppear()) << "labels readable";
    EXPECT_TRUE(game.G().cellCursor->IsShown());
    game.Key(Key::Space);
    EXPECT_EQ(game.CellAt(44, 14).Status(), PixelStatus::Filled);

    // The other blue cell is next, then (blue done) the nearest red one.
    game.Key(Key::Tab);
    game.Settle(1.0);
    EXPECT_NEAR(Middle().x, 2, 0.01f);
    game.Key(Key::Space);
    game.Key(Key::Tab);
    game.Settle(1.0);
    const PixelCross& cell =
        game.CellAt(game.G().cellCursor->X(), game.G().cellCursor->Y());
    EXPECT_EQ(cell.GetColor(), RED);
    EXPECT_LE(std::fabs(game.G().cellCursor->X() - 2), 1);
    EXPECT_LE(std::fabs(game.G().cellCursor->Y() - 14), 1);
    // The guide chose red with the cell, so Space stitches it right.
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED);
    game.Key(Key::Space);
    EXPECT_EQ(cell.Status(), PixelStatus::Filled);
}

TEST_F(FindNextGuide, find_next_Guide_TheButtonGoesThereTooAndNothingHappensOnAFinishedPicture) {
    game.Select(RED);
    game.G().playAidsButtons->OnClickFind();
    game.Settle(1.0);
    ASSERT_TRUE(game.G().cellCursor->IsShown());
    const PixelCross& cell = game.CellAt(game.G().cellCursor->X(), game.G().cellCursor->Y());
    EXPECT_EQ(cell.GetColor(), RED);
    EXPECT_NE(cell.Status(), PixelStatus::Filled);
}

TEST(FindNextPulse, find_next_Pulse_TheButtonPulsesOnlyWhileFewerThanTenCellsAreLeft) {
    AidsGame game{{{"RRRRRRRRRRRR"}}};  // twelve cells
    game.Start();
    game.Select(RED);
    PlayAidsButtons& buttons = *game.G().playAidsButtons;
    game.Settle(0.1);
    EXPECT_FALSE(buttons.IsPulsing());
    game.Tap(0, 0);
    game.Tap(1, 0);
    game.Settle(0.1);
    EXPECT_FALSE(buttons.IsPulsing()) << "ten left";
    game.Tap(2, 0);
    game.Settle(0.1);
    EXPECT_TRUE(buttons.IsPulsing()) << "nine left";
    game.G().undoController->Undo();
    game.Settle(0.1);
    EXPECT_FALSE(buttons.IsPulsing()) << "ten again";
    for (int x = 2; x < 12; ++x) {
        game.Tap(x, 0);
    }
    game.Settle(1.0);
    EXPECT_FALSE(buttons.IsPulsing()) << "finished";
    EXPECT_FALSE(game.G().nextCellGuide->FindNext());
}
