// The fill tool in the whole game: key 3 and its button take it up; a tap stitches the patch of
// the selected colour it lands on (four neighbours, wrong stitches of that colour put right),
// with one stitch sound and one undo step; a tap on another colour warns as the pen does; a fill
// finishes a picture like the last stitch does. The tool is not offered in the tutorial, and the
// player's choice to put it away lasts in the aids settings file. The file's old form (without
// the switch) still reads.
#include <gtest/gtest.h>

#include "aids/AidsController.h"
#include "aids/AidsGame.h"
#include "aids/AidsSettings.h"
#include "aids/UndoController.h"
#include "input/InputController.h"
#include "screens/GamePanel.h"
#include "uikit/MyButton.h"

using namespace aids_test;

namespace {

// Rows top first. The red patch of (0, 3) holds six cells; the red pair at the right and the
// single red cell at the lower right touch it only across corners or not at all.
const std::vector<std::string> PATCHES = {"RRBR", "RBBR", "RRBB", "BRBR"};
constexpr int PATCH[][2] = {{0, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 1}, {1, 0}};

struct FillToolGame : ::testing::Test {
    AidsGame game{{PATCHES, {"RRR", "RRR"}}};
    EventRecorder* sounds = nullptr;

    void SetUp() override { Start(); }
    void Start(int level = 0) {
        game.Start(level);
        sounds = game.run->scene.CreateObject("Sounds")->AddComponent<EventRecorder>(
            std::vector<std::string_view>{Events::FILL_CROSS, Events::LEVEL_COMPLETED,
                                          Events::PIXELS_LEFT_CHANGED});
        game.Settle(0.05);
    }
    GamePanel& Panel() { return *game.G().gamePanel; }
    bool FillShown() {
        MyButton* fill = Panel().ButtonFill();
        return fill && fill->Object().ActiveInHierarchy() && fill->Enabled();
    }
    Tool CurrentTool() { return game.G().inputController->CurrentTool(); }
    UndoController& Undo() { return *game.G().undoController; }
};

}  // namespace

TEST_F(FillToolGame, fill_tool_KeyThreeTakesTheFillAndATapStitchesTheJoinedPatchAsOneStep) {
    ASSERT_TRUE(FillShown());
    // A wrong blue stitch on a red cell of the patch: the fill puts it right.
    game.Select(BLUE);
    game.Tap(0, 2);
    ASSERT_EQ(game.CellAt(0, 2).Status(), PixelStatus::Warning);
    const Color blueLook = game.CellAt(0, 2).PixelImage()->GetColor();
    const size_t stepsBefore = Undo().History().StepCount();

    game.Key(Key::Digit3);
    EXPECT_EQ(CurrentTool(), Tool::Fill);
    EXPECT_TRUE(Panel().IsCurrentToolFill());
    game.Select(RED);
    sounds->raised.clear();
    game.Tap(0, 3);

    for (const auto& [x, y] : PATCH) {
        EXPECT_EQ(game.CellAt(x, y).Status(), PixelStatus::Filled) << x << "," << y;
    }
    EXPECT_EQ(game.Board().PixelsReady(), 6);
    for (const auto& [x, y] : {std::pair{3, 3}, {3, 2}, {3, 0}, {2, 3}, {0, 0}}) {
        EXPECT_NE(game.CellAt(x, y).Status(), PixelStatus::Filled) << x << "," << y;
    }
    // One sound and one new count for the whole patch.
    EXPECT_EQ(sounds->raised, (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "FILL_CROSS"}));
    EXPECT_EQ(Undo().History().StepCount(), stepsBefore + 1);
    game.ExpectRecordMatchesBoard();

    // One undo takes the whole patch back, the put-right cell to its wrong look.
    ASSERT_TRUE(Undo().Undo());
    for (const auto& [x, y] : PATCH) {
        const PixelStatus expected = x == 0 && y == 2 ? PixelStatus::Warning : PixelStatus::Empty;
        EXPECT_EQ(game.CellAt(x, y).Status(), expected) << x << "," << y;
    }
    EXPECT_EQ(game.CellAt(0, 2).PixelImage()->GetColor(), blueLook);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    game.ExpectRecordMatchesBoard();
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(game.Board().PixelsReady(), 6);
}

TEST_F(FillToolGame, fill_tool_ATapOnAnotherColourWarnsAsThePenDoes) {
    Panel().OnClickFill();
    game.Select(RED);
    game.Tap(2, 2);  // blue
    EXPECT_EQ(game.CellAt(2, 2).Status(), PixelStatus::Warning);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
    for (const auto& [x, y] : {std::pair{1, 2}, {2, 1}, {2, 3}}) {  // its blue neighbours
        EXPECT_EQ(game.CellAt(x, y).Status(), PixelStatus::Empty) << x << "," << y;
    }
    // A drag with the fill stitches nothing: only a tap fills.
    game.Drag(0, 1, 3);
    EXPECT_EQ(game.Board().PixelsReady(), 0);
}

TEST_F(FillToolGame, fill_tool_AFillThatTakesTheLastCellsFinishesThePicture) {
    Start(1);
    Panel().OnClickFill();
    game.Select(RED);
    sounds->raised.clear();
    game.Tap(1, 0);
    EXPECT_EQ(game.Board().PixelsReady(), 6);
    // The count is told before the completion, as for the last stitch of a pen.
    EXPECT_EQ(sounds->raised,
              (std::vector<std::string>{"PIXELS_LEFT_CHANGED", "LEVEL_COMPLETED", "FILL_CROSS"}));
    EXPECT_FLOAT_EQ(game.Record().Percentage, 1.0f);
}

TEST_F(FillToolGame, fill_tool_TheTutorialDoesNotOfferIt) {
    EventManager::TriggerEvent(Events::CLICK_HELP);
    game.Settle(0.5);
    EXPECT_FALSE(FillShown());
    game.Key(Key::Digit3);
    EXPECT_NE(CurrentTool(), Tool::Fill);
}

TEST_F(FillToolGame, fill_tool_PutAwayItStaysAwayAfterARestart) {
    Panel().OnClickFill();
    ASSERT_EQ(CurrentTool(), Tool::Fill);
    game.G().aidsController->SetFillTool(false);
    EXPECT_FALSE(FillShown());
    EXPECT_EQ(CurrentTool(), Tool::Pen);  // the pen is back in hand
    game.Key(Key::Digit3);
    EXPECT_EQ(CurrentTool(), Tool::Pen);

    game.Quit();
    Start();
    EXPECT_FALSE(game.G().aidsController->FillTool());
    EXPECT_FALSE(FillShown());
    game.G().aidsController->SetFillTool(true);
    EXPECT_TRUE(FillShown());
}

TEST(FillToolSettings, fill_tool_TheSwitchRoundTripsAndOldFilesReadWithTheToolOn) {
    AidsSettings off;
    off.fill = false;
    off.symbols = true;
    EXPECT_EQ(AidsSettings::Parse(off.ToText(), "test"), off);
    AidsSettings on;
    EXPECT_TRUE(on.fill);
    EXPECT_EQ(AidsSettings::Parse(on.ToText(), "test"), on);

    // A file written before the switch existed.
    const AidsSettings old =
        AidsSettings::Parse(R"({"highlight": false, "symbols": true, "views": {}})", "old");
    EXPECT_TRUE(old.fill);
    EXPECT_FALSE(old.highlight);
    EXPECT_TRUE(old.symbols);

    LogCapture log;
    EXPECT_TRUE(AidsSettings::Parse(R"({"fill": "no"})", "bad").fill);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "Aids settings 'bad': 'fill' is not true or false; the default is used"),
              1);
}
