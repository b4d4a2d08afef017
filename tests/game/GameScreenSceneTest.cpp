// The game screen in the whole scene, driven like a player: its component keeps hearing the
// game's events while the screen is hidden behind the menu, and the clear dialog answers real
// taps (the tint declines, the card and its question absorb, yes and no answer) and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/ColorsPanel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/GameScene.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "support/EventRecorder.h"
#include "support/FindNamed.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

struct GameScreenScene : ::testing::Test {
    LogCapture log;
    TempFolder data;
    EventRecorder* events = nullptr;
    // A later start: the menu comes up.
    GameLaunch launch{data.Path(), STITCH_ASSETS_DIR, nullptr, false,
                      [this](Scene& s, HeadlessBackend& b) {
                          b.SetScreenSize(540, 960);
                          events = s.CreateObject("Recorder")
                                       ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                                           Events::CLICK_CLEAR_YES, Events::CLICK_CLEAR_NO});
                      }};
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    void SetUp() override { backend.Steps(5, DT); }

    GamePanel& Panel() { return *game->gamePanel; }
    SceneObject& Named(const std::string& name) {
        // The clear dialog's parts first: other dialogs have cards and questions too.
        SceneObject* found = FindNamedIn(Panel().Object(), "ClearPanel", name);
        if (found == nullptr) {
            found = FindNamed(Panel().Object(), name);
        }
        EXPECT_TRUE(found) << name;
        return found ? *found : Panel().Object();
    }
    Vec2 CentreOf(const std::string& name, Vec2 offset = {0, 0}) {
        const UiRect r = RectTransform::Find(Named(name))->ScreenRect();
        return {r.x + r.width * 0.5f + offset.x, r.y + r.height * 0.5f + offset.y};
    }
    void Tap(Vec2 at) {
        backend.FingerDown(7, at);
        backend.Step(DT);
        backend.FingerUp(7, at);
        backend.Steps(2, DT);
    }
    void Open(int collection, int level) {
        game->OpenLevel(collection, level);
        backend.RunFor(1.0);  // the fade in, then board input goes on
    }
    void BackToMenu() {
        EventManager::TriggerEvent(Events::CLICK_MENU);
        backend.RunFor(1.0);  // the fade out, then the screen goes off
        ASSERT_FALSE(Named("GamePanel").ActiveInHierarchy());
    }
};

}  // namespace

TEST_F(GameScreenScene, ReopeningFromTheMenuStartsWithThePenAndLiveTools) {
    Open(2, 4);
    Panel().OnClickHand();
    backend.RunFor(0.5);
    ASSERT_TRUE(Panel().IsCurrentToolHand());
    BackToMenu();
    Open(2, 3);

    EXPECT_TRUE(Panel().IsCurrentToolPen());
    auto iconOf = [&](const std::string& button) {
        return FindNamed(Named(button), "Icon")->GetComponent<UiImage>();
    };
    ASSERT_TRUE(iconOf("ButtonPen") && iconOf("ButtonHand"));
    EXPECT_EQ(iconOf("ButtonPen")->GetColor(), GamePanel::SELECTED);
    EXPECT_EQ(iconOf("ButtonHand")->GetColor(), GamePanel::UNSELECTED);
    for (MyButton* button : {Panel().ButtonPen(), Panel().ButtonHand()}) {
        EXPECT_TRUE(button->Object().ActiveInHierarchy());
        EXPECT_TRUE(button->Enabled());
    }
    // A tap on the hand's button goes through: the tools answer.
    Tap(CentreOf("ButtonHand"));
    EXPECT_TRUE(Panel().IsCurrentToolHand());
}

TEST_F(GameScreenScene, ItsHandlersRunWhileTheScreenIsOff) {
    Open(2, 4);
    BackToMenu();

    // The tutorial's start hides the tools and selects none, even from the menu.
    EventManager::TriggerEvent(Events::CLICK_HELP);
    EXPECT_FALSE(Panel().ButtonPen()->Object().ActiveSelf());
    EXPECT_FALSE(Panel().IsCurrentToolPen());
    EXPECT_FALSE(Panel().IsCurrentToolHand());

    // A resize while the menu is up: the palette bar's stored height follows the new scale.
    backend.SetScreenSize(1080, 2400);
    backend.RunFor(1.0);  // the screen watcher notices within half a second
    EventManager::TriggerEvent(Events::SCREEN_SIZE_CHANGED);
    Open(2, 4);
    const UiRect strip = RectTransform::Find(Named("ColorsPanel"))->ScreenRect();
    EXPECT_NEAR(game->colorsPanel->Height(), strip.height, 0.5f);

    // A banner that loads while the menu is up raises the screen above it.
    BackToMenu();
    backend.SetSafeArea({0, 150, 1080, 2250});
    EventManager::TriggerEvent(Events::BANNER_LOADED);
    const RectTransform* root = RectTransform::Find(Named("GamePanel"));
    EXPECT_NEAR(root->AnchorMin().y, 150.0f / 2400.0f, 1e-6);
}

TEST_F(GameScreenScene, ClearDialogAnswersRealTaps) {
    Open(2, 4);
    struct Case {
        const char* name;
        std::string target;
        Vec2 offset;
        int yes, no;
        bool stillOpen;
    };
    const Case cases[] = {
        {"tint", "ClearPanel", {0, 300}, 0, 1, false},  // above the card
        {"card body", "Card", {0, 60}, 0, 0, true},     // between the question and the buttons
        {"question", "Question", {0, 0}, 0, 0, true},
        {"yes", "Yes", {0, 0}, 1, 0, false},
        {"no", "No", {0, 0}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->raised.clear();
        Panel().OnClickClear();
        backend.RunFor(0.5);  // the card has grown in
        events->raised.clear();
        Tap(CentreOf(c.target, c.offset));
        backend.RunFor(0.5);
        EXPECT_EQ(events->Count(Events::CLICK_CLEAR_YES), c.yes);
        EXPECT_EQ(events->Count(Events::CLICK_CLEAR_NO), c.no);
        EXPECT_EQ(Named("ClearPanel").ActiveSelf(), c.stillOpen);
        EXPECT_EQ(game->canvasController->CurrentPanel(),
                  c.stillOpen ? PanelStates::Clear : PanelStates::Game);
        if (c.stillOpen) {
            Panel().OnClickClearNo();
            backend.RunFor(0.5);
        }
    }
}

TEST_F(GameScreenScene, BackKeyDeclinesTheClearDialog) {
    Open(2, 4);
    Panel().OnClickClear();
    backend.RunFor(0.5);
    events->raised.clear();
    backend.KeyDown(Key::Escape);
    backend.RunFor(0.5);
    EXPECT_EQ(events->Count(Events::CLICK_CLEAR_NO), 1);
    EXPECT_EQ(events->Count(Events::CLICK_CLEAR_YES), 0);
    EXPECT_FALSE(Named("ClearPanel").ActiveSelf());
    EXPECT_EQ(game->canvasController->CurrentPanel(), PanelStates::Game);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
