// Resume where you left off, in the whole game: a begun picture reopens with the zoom, position
// and colour it was left with, after going back to the menu and after the game was quit and
// started again; the view is also remembered every 30 seconds while the picture is open; a view
// that does not fit, none at all, a picture not begun and a finished one give the framed view.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "aids/AidsController.h"
#include "aids/ViewResume.h"
#include "aids/AidsGame.h"
#include "input/MainCamera.h"
#include "screens/GamePanel.h"

using namespace aids_test;

namespace {

const std::vector<std::string> PICTURE = std::vector<std::string>(20, "RRRRRRRRRRBBBBBBBBBB");

struct View {
    float zoom;
    Vec3 position;
};

struct ResumeView : ::testing::Test {
    AidsGame game{{PICTURE, PICTURE}};

    View Now() {
        return {game.G().camera->Zoom(), game.G().camera->Object().GetTransform().localPosition};
    }
    // Begins the picture with one stitch, zooms in with the key and pans with the right mouse
    // button, as a player would.
    void MoveTheView() {
        game.Tap(game.G().colorsPanel->SelectedColor() == BLUE ? 19 : 0, 0);
        ASSERT_EQ(game.Board().PixelsReady(), 1);
        game.Key(Key::Equals);
        game.Key(Key::Equals);
        game.Settle(1.0);
        const Vec2 from{640, 400};
        game.Backend().MouseMove(from);
        game.Backend().MouseDown(MouseButton::Right);
        game.Backend().Step(DT);
        game.Backend().MouseMove({from.x - 150, from.y + 60});
        game.Backend().Step(DT);
        game.Backend().MouseUp(MouseButton::Right);
        game.Settle(1.0);
    }
    void ExpectView(const View& expected) {
        const View now = Now();
        EXPECT_NEAR(now.zoom, expected.zoom, 1e-4f);
        EXPECT_NEAR(now.position.x, expected.position.x, 1e-4f);
        EXPECT_NEAR(now.position.y, expected.position.y, 1e-4f);
    }
    void BackToMenu() {
        game.G().gamePanel->OnClickMenu();
        game.Settle(1.0);
    }
    void Reopen(int level) {
        game.G().OpenLevel(0, level);
        game.Settle(1.5);
    }
};

}  // namespace

TEST_F(ResumeView, resume_View_APictureReopensWithItsViewAndColour) {
    game.Start();
    const View framed = Now();
    game.Select(BLUE);
    MoveTheView();
    const View left = Now();
    ASSERT_GT(std::fabs(left.position.x - framed.position.x), 0.5f);
    ASSERT_LT(left.zoom, framed.zoom);
    BackToMenu();

    Reopen(1);  // another picture opens framed, with its own colour
    ExpectView(framed);
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED);
    BackToMenu();

    Reopen(0);
    ExpectView(left);
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), BLUE);
}

TEST_F(ResumeView, resume_View_TheViewOutlivesARestartUnderItsPictureKey) {
    game.Start();
    game.Select(BLUE);
    MoveTheView();
    const View left = Now();
    game.Quit();  // straight from the board: the quit remembers it

    std::ifstream file(game.data / "aids.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"01-test/1.png\""), std::string::npos) << text.str();

    game.Start();
    ExpectView(left);
    EXPECT_EQ(game.G().colorsPanel->SelectedColor(), BLUE);
}

TEST_F(ResumeView, resume_View_TheViewIsRememberedEveryThirtySeconds) {
    game.Start();
    MoveTheView();
    const std::string key = game.G().viewResume->CurrentKey();
    EXPECT_FALSE(game.G().aidsController->ViewOf(key).has_value());
    game.Settle(31);
    const std::optional<PictureView> view = game.G().aidsController->ViewOf(key);
    ASSERT_TRUE(view.has_value());
    EXPECT_FLOAT_EQ(view->zoom, Now().zoom);
}

TEST_F(ResumeView, resume_View_AViewThatDoesNotFitGivesTheFramedView) {
    game.Start();
    const View framed = Now();
    game.Select(RED);
    game.Tap(0, 0);
    const std::string key = game.G().viewResume->CurrentKey();
    BackToMenu();
    const PictureView bad[] = {
        {std::nanf(""), 0, 0, std::nullopt},
        {1e9f, 0, 0, std::nullopt},
        {0.01f, 0, 0, std::nullopt},
        {8, 5000, 0, std::nullopt},
        {8, 0, -5000, 0x12345678u},  // and a colour the picture does not have
    };
    for (const PictureView& view : bad) {
        SCOPED_TRACE(view.zoom);
        game.G().aidsController->RememberView(key, view);
        Reopen(0);
        ExpectView(framed);
        EXPECT_EQ(game.G().colorsPanel->SelectedColor(), RED);
        BackToMenu();
    }
}

TEST_F(ResumeView, resume_View_APictureNotBegunOpensFramedAndRemembersNothing) {
    game.Start();
    const View framed = Now();
    game.Key(Key::Equals);
    game.Settle(1.0);
    game.Quit();
    game.Start();
    ExpectView(framed);
    EXPECT_TRUE(game.G().aidsController->Settings().views.empty());
}

TEST_F(ResumeView, resume_View_AFinishedPictureOpensWhole) {
    AidsGame small{{{"RB"}}};
    small.Start();
    small.Select(RED);
    small.Tap(0, 0);
    small.Key(Key::Equals);
    small.Settle(1.0);
    small.Select(BLUE);
    small.Tap(1, 0);
    small.Settle(1.5);
    small.G().gamePanel->OnClickMenu();
    small.Settle(1.0);
    small.G().OpenLevel(0, 0);
    small.Settle(1.5);
    EXPECT_FLOAT_EQ(small.G().camera->Zoom(), small.G().mainCamera->MaxZoom());
}
