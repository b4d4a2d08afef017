// Every screen by keyboard alone: from a fresh start, the tutorial, the menu, a picture stitched
// to its end, the settings and the exit dialog, with Tab, the arrows, Enter, Space and Escape.
// And how the focus behaves on the way: hidden until a key, hidden by the mouse, a ring and the
// hover's scale on the focused element, the board keeping its keys, the grid scrolled to keep
// the focused tile in view.
#include <gtest/gtest.h>

#include "board/ColorsPanel.h"
#include "engine/services/QuitRequest.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ExportDialog.h"
#include "game/FocusGame.h"
#include "game/ImportDialog.h"
#include "input/InputController.h"
#include "screens/HelpPanel.h"

using namespace focus_test;

namespace {

HelpPanel* TutorialOf(SceneObject* inside) {
    for (RectTransform* r = inside ? RectTransform::Find(*inside) : nullptr; r;
         r = r->ParentRect()) {
        if (auto* help = r->Object().GetComponent<HelpPanel>()) {
            return help;
        }
    }
    return nullptr;
}

// The largest scale of `object`'s rectangle and those below it (a tile grows its inner card).
float LargestScale(const SceneObject& object) {
    float scale = 0;
    if (RectTransform* r = RectTransform::Find(object)) {
        scale = r->LocalScale().x;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        scale = std::max(scale, LargestScale(*object.Child(i)));
    }
    return scale;
}

}  // namespace

TEST(KeyboardNavigation, keyboard_menus_AFreshStartPlaysThroughEveryScreenWithKeysAlone) {
    FocusGame game;
    game.Start();
    ASSERT_EQ(game.State(), PanelStates::Help);

    // The tutorial: nothing shows focus until a key; the first Tab shows it on Next.
    EXPECT_EQ(game.Focused(), "");
    game.Key(Key::Tab);
    ASSERT_EQ(game.Focused(), "Next");
    HelpPanel* help = TutorialOf(game.Ui().Focus().Focused());
    ASSERT_NE(help, nullptr);
    game.Key(Key::Enter);
    game.Settle(0.5);
    EXPECT_EQ(help->PageIndex(), 1);
    // Next locks until the hand is used: the focus leaves it; the hand's key unlocks it.
    EXPECT_NE(game.Focused(), "Next");
    EXPECT_NE(game.Focused(), "");
    game.Key(Key::Digit2);
    ASSERT_TRUE(help->IsNextUnlocked());
    ASSERT_TRUE(game.TabTo("Next"));
    game.Key(Key::Space);
    game.Settle(0.5);
    EXPECT_EQ(help->PageIndex(), 2);
    // Shift+Tab goes back in reading order; Skip ends the tutorial.
    ASSERT_TRUE(game.TabTo("Skip"));
    game.Key(Key::Tab, {.shift = true});
    EXPECT_EQ(game.Focused(), "Sound");
    game.Key(Key::Tab);
    game.Key(Key::Enter);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Menu);

    // The menu: the focus comes to its first button; the arrows go down to the tabs and the
    // tiles, and Enter opens the first picture.
    EXPECT_EQ(game.Focused(), "ButtonCollections");
    game.Key(Key::Down);
    EXPECT_EQ(game.Focused(), "Tab0");
    game.Key(Key::Down);
    ASSERT_EQ(game.Focused(), "Level");
    SceneObject* firstTile = game.Ui().Focus().Focused();
    game.Key(Key::Enter);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Game);

    // The board keeps its keys: the focus hides, a letter picks a colour, Tab finds the next
    // cell and Space stitches it, until the picture is done.
    EXPECT_EQ(game.Focused(), "");
    PixelsController& board = *game.G().pixelsController;
    for (Key colour : {Key::A, Key::B}) {
        game.Key(colour);
        for (int i = 0; i < 4; ++i) {
            game.Key(Key::Tab);
            game.Key(Key::Space);
        }
    }
    game.Settle(1.0);
    EXPECT_EQ(board.PixelsReady(), static_cast<int>(board.PixelCount()));
    EXPECT_EQ(game.Focused(), "");

    // Back to the menu; the focus comes back to the tile it opened.
    game.Key(Key::Escape);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Menu);
    game.Key(Key::Tab);
    EXPECT_EQ(game.Ui().Focus().Focused(), firstTile);

    // The options, then the settings: Enter on a row switches it, Escape closes.
    ASSERT_TRUE(game.TabTo("ButtonOptions"));
    game.Key(Key::Enter);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Options);
    ASSERT_TRUE(game.TabTo("ButtonSettings"));
    game.Key(Key::Enter);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Settings);
    ASSERT_TRUE(game.TabTo("SoundRow"));
    const bool sound = game.G().modelController->Data().IsSoundOn;
    game.Key(Key::Enter);
    game.Settle(0.3);
    EXPECT_NE(game.G().modelController->Data().IsSoundOn, sound);
    game.Key(Key::Escape);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Menu);

    // The exit dialog: the focus starts on "no"; the right arrow goes to "yes", Enter leaves.
    game.Key(Key::Escape);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Exit);
    EXPECT_EQ(game.Focused(), "No");
    game.Key(Key::Enter);
    game.Settle(0.5);
    EXPECT_EQ(game.State(), PanelStates::Menu);
    game.Key(Key::Escape);
    game.Settle(0.5);
    ASSERT_EQ(game.Focused(), "No");
    game.Key(Key::Right);
    EXPECT_EQ(game.Focused(), "Yes");
    game.Key(Key::Enter);
    game.Settle(0.2);
    QuitRequest* quit = game.run->scene.GetServices().quit;
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->IsRequested());
}

struct KeyboardNavigationFocus : ::testing::Test {
    FocusGame game;
    void SetUp() override {
        game.Start();
        game.Key(Key::Tab);
        ASSERT_TRUE(game.TabTo("Skip"));
        game.Key(Key::Enter);
        game.Settle(1.5);
        ASSERT_EQ(game.State(), PanelStates::Menu);
    }
    RectTransform* FocusedRect() {
        SceneObject* f = game.Ui().Focus().Focused();
        return f ? RectTransform::Find(*f) : nullptr;
    }
};

TEST_F(KeyboardNavigationFocus, keyboard_menus_Focus_TheMouseHidesItTheNextKeyShowsItWhereItWas) {
    game.Key(Key::Down);
    game.Key(Key::Down);
    ASSERT_EQ(game.Focused(), "Level");
    SceneObject* tile = game.Ui().Focus().Focused();
    game.Settle(0.5);
    // The focused tile grows as under the pointer, and the ring is drawn.
    EXPECT_GT(LargestScale(*tile), 1.01f);
    EXPECT_TRUE(game.Ui().FocusRingShown());
    game.Backend().MouseMove({5, 5});
    game.Backend().Steps(2, DT);
    game.Backend().MouseMove({8, 6});
    game.Backend().Steps(2, DT);
    EXPECT_EQ(game.Focused(), "");
    game.Settle(0.5);
    EXPECT_FALSE(game.Ui().FocusRingShown());
    EXPECT_FLOAT_EQ(LargestScale(*tile), 1.0f);
    // The first key after only shows the focus again, on the same tile.
    game.Key(Key::Right);
    EXPECT_EQ(game.Ui().Focus().Focused(), tile);
}

TEST_F(KeyboardNavigationFocus, keyboard_menus_Focus_EnterAndSpaceDoNothingWhileTheFocusIsHidden) {
    game.Backend().MouseMove({5, 5});
    game.Backend().Steps(2, DT);
    game.Backend().MouseMove({8, 6});
    game.Backend().Steps(2, DT);
    ASSERT_EQ(game.Focused(), "");
    game.Key(Key::Enter);
    game.Key(Key::Space);
    game.Settle(1.0);
    EXPECT_EQ(game.State(), PanelStates::Menu);
}

TEST(KeyboardNavigationGrid, keyboard_menus_Grid_ArrowsKeepTheFocusedTileInViewAndPageKeysScroll) {
    // Forty tiles: far more than the grid shows at once.
    FocusGame game(540, 700);
    for (int i = 7; i <= 40; ++i) {
        std::string error;
        ASSERT_TRUE(
            PngWriter::Write(game.assets / ("collections/01-test/" + std::to_string(i) + ".png"),
                             Picture({"RB"}), error));
    }
    game.Start();
    game.Key(Key::Tab);
    ASSERT_TRUE(game.TabTo("Skip"));
    game.Key(Key::Enter);
    game.Settle(1.5);
    game.Key(Key::Down);
    game.Key(Key::Down);
    ASSERT_EQ(game.Focused(), "Level");
    ScrollView* grid = nullptr;
    for (RectTransform* r = RectTransform::Find(*game.Ui().Focus().Focused()); r && !grid;
         r = r->ParentRect()) {
        grid = r->Object().GetComponent<ScrollView>();
    }
    ASSERT_NE(grid, nullptr);
    const UiRect view = RectTransform::Find(grid->Object())->ScreenRect();
    for (int i = 0; i < 10; ++i) {
        game.Key(Key::Down);
        game.Settle(0.1);
        const UiRect tile = RectTransform::Find(*game.Ui().Focus().Focused())->ScreenRect();
        EXPECT_GE(tile.y, view.y - 1) << i;
        EXPECT_LE(tile.y + tile.height, view.y + view.height + 1) << i;
    }
    EXPECT_LT(grid->VerticalNormalizedPosition(), 0.01f) << "the last row is reached";
    game.Key(Key::Home);
    game.Settle(0.1);
    EXPECT_GT(grid->VerticalNormalizedPosition(), 0.99f);
    game.Key(Key::PageDown);
    game.Settle(0.1);
    const float page = grid->VerticalNormalizedPosition();
    EXPECT_LT(page, 0.99f);
    EXPECT_GT(page, 0.01f);
    game.Key(Key::End);
    game.Settle(0.1);
    EXPECT_LT(grid->VerticalNormalizedPosition(), 0.01f);
    // The focus goes with the page, onto a tile in view.
    const UiRect tile = RectTransform::Find(*game.Ui().Focus().Focused())->ScreenRect();
    EXPECT_GE(tile.y, view.y - 1);
}

TEST(KeyboardNavigationBoard,
     keyboard_menus_Board_ShiftTabBringsTheFocusOntoTheGameScreenAndTabPastTheEndGivesTheKeysBack) {
    FocusGame game;
    game.Start();
    game.Key(Key::Tab);
    ASSERT_TRUE(game.TabTo("Skip"));
    game.Key(Key::Enter);
    game.Settle(1.5);
    game.Key(Key::Down);
    game.Key(Key::Down);
    game.Key(Key::Enter);
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Game);
    ASSERT_EQ(game.Focused(), "");
    game.Key(Key::Tab, {.shift = true});
    ASSERT_NE(game.Focused(), "");
    const std::vector<std::string> order = game.Order();
    ASSERT_FALSE(order.empty());
    // The arrows move the focus now, not the cell cursor.
    game.Key(Key::Right);
    EXPECT_NE(game.Focused(), "");
    // Tab past the last button gives the keys back to the board.
    for (size_t k = 0; k <= order.size() && game.Focused() != ""; ++k) {
        game.Key(Key::Tab);
    }
    EXPECT_EQ(game.Focused(), "");
}

TEST(KeyboardNavigationDialogs,
     keyboard_menus_Dialogs_TheGameScreensDialogsTakeTheFocusAndATextFieldKeepsItsSpace) {
    FocusGame game;
    game.Start();
    game.Key(Key::Tab);
    ASSERT_TRUE(game.TabTo("Skip"));
    game.Key(Key::Enter);
    game.Settle(1.5);
    game.Key(Key::Down);
    game.Key(Key::Down);
    game.Key(Key::Enter);
    game.Settle(1.5);
    for (Key colour : {Key::A, Key::B}) {
        game.Key(colour);
        for (int i = 0; i < 4; ++i) {
            game.Key(Key::Tab);
            game.Key(Key::Space);
        }
    }
    game.Settle(1.5);
    ASSERT_EQ(game.State(), PanelStates::Game);

    // A zoom button pressed by key zooms one step.
    game.Key(Key::Tab, {.shift = true});
    ASSERT_TRUE(game.TabTo("ButtonPlus"));
    const float zoom = game.G().inputController->TargetZoom();
    game.Key(Key::Enter);
    game.Settle(0.5);
    EXPECT_LT(game.G().inputController->TargetZoom(), zoom);

    // The share dialog: the focus goes in; Escape closes it and the keys go back to the board.
    ASSERT_TRUE(game.TabTo("ButtonShare", true));
    game.Key(Key::Enter);
    game.Settle(0.5);
    ASSERT_TRUE(game.G().exportDialog->IsOpen());
    EXPECT_EQ(game.Focused(), "Picture");
    EXPECT_EQ(Join(game.Order()),
              "Picture | Finished | Chart | ChartStyle | ChartPaper | ChartStrands | ChartFabric | "
              "Pattern | Cancel")
        << "the dialog's own buttons in reading order, nothing behind it";
    game.Key(Key::Escape);
    game.Settle(0.5);
    EXPECT_FALSE(game.G().exportDialog->IsOpen());
    EXPECT_EQ(game.Focused(), "");

    // The clear dialog of a finished picture: its "no" by key keeps the stitches.
    game.Key(Key::Tab, {.shift = true});
    ASSERT_TRUE(game.TabTo("ButtonClear", true));
    game.Key(Key::Enter);
    game.Settle(0.5);
    ASSERT_EQ(game.State(), PanelStates::Clear);
    const std::vector<std::string> clear = game.Order();
    ASSERT_EQ(clear.size(), 2u) << Join(clear);
    game.Key(Key::Escape);
    game.Settle(0.5);
    EXPECT_EQ(game.State(), PanelStates::Game);
    PixelsController& board = *game.G().pixelsController;
    EXPECT_EQ(board.PixelsReady(), static_cast<int>(board.PixelCount()));

    // The import dialog's path field: Space types a space, Enter presses the focused Cancel.
    game.G().importDialog->OpenPath();
    game.Settle(0.5);
    game.Key(Key::Tab);
    ASSERT_EQ(game.Focused(), "Cancel");
    game.Backend().GetInput().TextTyped("a b");
    game.Key(Key::Space);
    EXPECT_TRUE(game.G().importDialog->IsOpen());
    EXPECT_EQ(game.G().importDialog->GetMode(), ImportDialog::Mode::Path);
    game.Key(Key::Enter);
    game.Settle(0.5);
    EXPECT_FALSE(game.G().importDialog->IsOpen());
}
