// Keys are read as the frame's queue of presses, in order, each with its own modifiers: presses
// that come within one frame (a fast typist, a key-sending tool) all act, in the order they came.
#include <gtest/gtest.h>

#include "aids/AidsGame.h"
#include "aids/CellCursor.h"
#include "board/ColorsPanel.h"

using namespace aids_test;

namespace {

// Red with one blue cell in the middle: 9 x 3.
const std::vector<std::string> SMALL = {"RRRRRRRRR", "RRRRBRRRR", "RRRRRRRRR"};

struct KeyQueue : ::testing::Test {
    AidsGame game{{SMALL}};
    void SetUp() override {
        game.Start();
        game.Select(RED);
    }
    InputCollector& Keys() { return game.Backend().GetInput(); }
    CellCursor& Cursor() { return *game.G().cellCursor; }
};

}  // namespace

TEST_F(KeyQueue, key_queue_ControlPressedAndLetGoAroundZWithinOneFrameUndoes) {
    game.Tap(0, 0);
    ASSERT_EQ(game.Board().PixelsReady(), 1);
    // Control goes down, Z goes down, both come up: all before the next frame.
    Keys().SetMods({.shift = false, .ctrl = true});
    Keys().KeyDownWithMods(Key::Z, false, {.shift = false, .ctrl = true});
    Keys().SetMods({});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(game.Board().PixelsReady(), 0) << "the stitch was undone";
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED) << "Z was no palette key";
}

TEST_F(KeyQueue, key_queue_TwoArrowsInOneFrameMoveTheCursorTwoCells) {
    game.Key(Key::Right);  // shows the cursor in the middle
    ASSERT_EQ(Cursor().X(), 4);
    Keys().KeyDownWithMods(Key::Right, false, {});
    Keys().KeyDownWithMods(Key::Right, false, {});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(Cursor().X(), 6);
    // Right then up, both in one frame: one cell each way, in order.
    Keys().KeyDownWithMods(Key::Left, false, {});
    Keys().KeyDownWithMods(Key::Up, false, {});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(Cursor().X(), 5);
    EXPECT_EQ(Cursor().Y(), 2);
}

TEST_F(KeyQueue, key_queue_AShiftLineEndsAtThePressWithoutShiftInTheSameFrame) {
    game.Key(Key::Right);
    ASSERT_EQ(Cursor().X(), 4);
    game.Key(Key::Left);  // onto a red cell
    const int before = game.Board().PixelsReady();
    Keys().KeyDownWithMods(Key::Left, false, {.shift = true, .ctrl = false});
    Keys().KeyDownWithMods(Key::Left, false, {.shift = true, .ctrl = false});
    Keys().KeyDownWithMods(Key::Left, false, {});
    Keys().SetMods({});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(Cursor().X(), 0);
    EXPECT_EQ(game.Board().PixelsReady(), before + 3) << "the cells the Shift presses covered";
}

TEST_F(KeyQueue, key_queue_TwoPaletteLettersInOneFrameLeaveTheSecondChosen) {
    Keys().KeyDownWithMods(Key::A, false, {});
    Keys().KeyDownWithMods(Key::B, false, {});
    game.Backend().Steps(2, DT);
    const Color second = game.G().colorsPanel->Entry(1)->GetColor();
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), second);
}
