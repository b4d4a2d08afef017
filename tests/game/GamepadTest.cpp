// The game with a controller alone: the tutorial skipped, a picture opened from the menu with
// the d-pad and A, stitched to its end with X (find the next cell) and A, the colours changed
// with the shoulder buttons, and B back to the menu; held buttons repeat, the triggers zoom,
// the right stick pans, and the hint row shows while the controller is in use.
#include <gtest/gtest.h>

#include <vector>

#include "aids/AidsController.h"
#include "aids/CellCursor.h"
#include "aids/GamepadInputController.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelCross.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/FocusGame.h"
#include "input/InputController.h"
#include "input/MainCamera.h"
#include "screens/GamePanel.h"

using namespace focus_test;

namespace {

int Stitched(PixelsController& board, PixelStatus status) {
    int n = 0;
    for (PixelCross* cell : board.Pixels()) {
        n += cell && cell->Status() == status ? 1 : 0;
    }
    return n;
}

struct GamepadPlay : ::testing::Test {
    FocusGame game;
    void SetUp() override {
        game.Start();
        game.PadAttach();
        // The tutorial: the first press shows the focus on Next, down goes to Skip, A skips.
        game.Pad(GamepadButton::DpadDown);
        ASSERT_EQ(game.Focused(), "Next");
        game.Pad(GamepadButton::DpadDown);
        ASSERT_EQ(game.Focused(), "Skip");
        game.Pad(GamepadButton::A);
        game.Settle(1.5);
        ASSERT_EQ(game.State(), PanelStates::Menu);
    }
    void OpenFirst() {
        game.Pad(GamepadButton::DpadDown);
        game.Pad(GamepadButton::DpadDown);
        ASSERT_EQ(game.Focused(), "Level");
        game.Pad(GamepadButton::A);
        game.Settle(1.5);
        ASSERT_EQ(game.State(), PanelStates::Game);
    }
};

}  // namespace

TEST_F(GamepadPlay, gamepad_APictureFromTheMenuToItsEndAndBack) {
    OpenFirst();
    EXPECT_TRUE(game.G().gamepadInput->HintsShown());
    PixelsController& board = *game.G().pixelsController;
    // Each colour in turn (the first is chosen as the picture opens): the right shoulder picks
    // the next one, X finds a cell, A stitches.
    for (int colour = 0; colour < 2; ++colour) {
        if (colour > 0) {
            game.Pad(GamepadButton::RightShoulder);
        }
        EXPECT_EQ(game.G().colorsPanel->SelectedColor(),
                  game.G().colorsPanel->Entry(static_cast<size_t>(colour))->GetColor());
        for (int i = 0; i < 3; ++i) {
            game.Pad(GamepadButton::X);
            game.Pad(GamepadButton::A);
        }
    }
    game.Settle(1.0);
    EXPECT_EQ(board.PixelsReady(), static_cast<int>(board.PixelCount()));
    EXPECT_EQ(Stitched(board, PixelStatus::Warning), 0);
    // B is the back key: to the menu, then the exit dialog, where B says no.
    game.Pad(GamepadButton::B);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Menu);
    game.Pad(GamepadButton::B);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Exit);
    game.Pad(GamepadButton::B);
    game.Settle(0.5);
    EXPECT_EQ(game.State(), PanelStates::Menu);
}

TEST_F(GamepadPlay, gamepad_TheDpadMovesTheCursorRepeatsWhenHeldAndADragsALine) {
    OpenFirst();
    CellCursor& cursor = *game.G().cellCursor;
    game.Pad(GamepadButton::DpadLeft);  // shows the cursor
    ASSERT_TRUE(cursor.IsShown());
    game.Pad(GamepadButton::DpadLeft);
    game.Pad(GamepadButton::DpadDown);
    EXPECT_EQ(cursor.X(), 0);
    EXPECT_EQ(cursor.Y(), 0);
    // Held to the right: one step, then repeats after a pause.
    game.Backend().GetInput().GamepadButtonDown(FocusGame::PAD, GamepadButton::DpadRight);
    game.Backend().Steps(2, DT);
    EXPECT_EQ(cursor.X(), 1);
    game.Settle(0.6);
    EXPECT_EQ(cursor.X(), 2) << "repeats until the picture's edge";
    game.Backend().GetInput().GamepadButtonUp(FocusGame::PAD, GamepadButton::DpadRight);
    game.Backend().Steps(2, DT);
    // A held while moving: a line of stitches.
    game.Pad(GamepadButton::DpadLeft);
    game.Pad(GamepadButton::DpadLeft);
    game.Backend().GetInput().GamepadButtonDown(FocusGame::PAD, GamepadButton::A);
    game.Backend().Steps(2, DT);
    game.Pad(GamepadButton::DpadRight);
    game.Backend().GetInput().GamepadButtonUp(FocusGame::PAD, GamepadButton::A);
    game.Backend().Steps(2, DT);
    // Row 0 is "RBB": both red and blue stitched, one of them wrong.
    PixelsController& board = *game.G().pixelsController;
    EXPECT_EQ(Stitched(board, PixelStatus::Filled) + Stitched(board, PixelStatus::Warning), 2);
    // The left shoulder goes back a colour, and stops at the first.
    game.Pad(GamepadButton::RightShoulder);
    game.Pad(GamepadButton::LeftShoulder);
    game.Pad(GamepadButton::LeftShoulder);
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), game.G().colorsPanel->Entry(0)->GetColor());
}

TEST_F(GamepadPlay, gamepad_YSwitchesTheToolTriggersZoomTheRightStickPans) {
    OpenFirst();
    GamePanel& panel = *game.G().gamePanel;
    ASSERT_FALSE(panel.IsCurrentToolHand());
    game.Pad(GamepadButton::Y);
    EXPECT_TRUE(panel.IsCurrentToolHand());
    game.Pad(GamepadButton::Y);
    EXPECT_FALSE(panel.IsCurrentToolHand());
    game.Pad(GamepadButton::Y);  // back to the pen, wherever the fill stood
    if (panel.IsCurrentToolHand()) {
        game.Pad(GamepadButton::Y);
    }

    InputController& input = *game.G().inputController;
    const float zoom = input.TargetZoom();
    game.Backend().GetInput().GamepadAxisMoved(FocusGame::PAD, GamepadAxis::RightTrigger, 1);
    game.Backend().Steps(2, DT);
    game.Backend().GetInput().GamepadAxisMoved(FocusGame::PAD, GamepadAxis::RightTrigger, 0);
    game.Settle(0.5);
    EXPECT_LT(input.TargetZoom(), zoom) << "the right trigger zooms in";

    const Vec3 before = game.G().camera->Object().GetTransform().localPosition;
    game.Stick(GamepadAxis::RightX, GamepadAxis::RightY, {1, 0});
    game.Settle(0.3);
    game.Stick(GamepadAxis::RightX, GamepadAxis::RightY, {0, 0});
    const Vec3 after = game.G().camera->Object().GetTransform().localPosition;
    EXPECT_GT(after.x, before.x) << "the right stick pans";
}

// Y cycles pen, hand and fill where the fill tool is on; switched off in the aids, it is skipped.
TEST_F(GamepadPlay, gamepad_YCyclesPenHandAndFillWhereTheFillToolIsOn) {
    OpenFirst();
    InputController& input = *game.G().inputController;
    ASSERT_EQ(input.CurrentTool(), Tool::Pen);
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill on" : "fill off");
        game.G().aidsController->SetFillTool(fill);
        game.Settle(0.1);
        const std::vector<Tool> cycle =
            fill ? std::vector<Tool>{Tool::Hand, Tool::Fill, Tool::Pen}
                 : std::vector<Tool>{Tool::Hand, Tool::Pen, Tool::Hand, Tool::Pen};
        for (const Tool expected : cycle) {
            game.Pad(GamepadButton::Y);
            EXPECT_EQ(static_cast<int>(input.CurrentTool()), static_cast<int>(expected));
        }
    }
}

TEST_F(GamepadPlay, gamepad_TheHintsShowWhileTheControllerIsInUseAndGoWithItsDetachment) {
    GamepadInputController& pad = *game.G().gamepadInput;
    EXPECT_TRUE(pad.HintsShown());
    game.Key(Key::Tab);
    EXPECT_FALSE(pad.HintsShown()) << "a key takes over";
    game.Pad(GamepadButton::DpadRight);
    EXPECT_TRUE(pad.HintsShown());
    game.Backend().GetInput().GamepadDetached(FocusGame::PAD);
    game.Backend().Steps(2, DT);
    EXPECT_FALSE(pad.HintsShown());
    EXPECT_EQ(game.Backend().GetInput().FingerCount(), 0u);
}
