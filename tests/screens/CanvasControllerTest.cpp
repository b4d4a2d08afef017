// The screen state machine in the whole game scene: every state with every event it handles
// (also events that arrive while a transition still runs), the sound event each raises, which
// screens are on when it has settled, the guard the back key reads, the board input after the
// fade, the fixed ends a cut transition restarts from, the safe area above the banner and the
// UI scaling of narrow screens.
#include "screens/CanvasController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiButton.h"
#include "game/GameScene.h"
#include "input/InputController.h"
#include "menu/MenuPanel.h"
#include "menu/MorePanel.h"
#include "screens/GamePanel.h"
#include "screens/ScreensLaunch.h"
#include "screens/SettingsPanel.h"

namespace {

using S = PanelStates;
using Events_ = std::vector<std::string>;

// Which screens' roots are on.
enum On : int { GAME = 1, MENU = 2, SETTINGS = 4, MORE = 8, EXIT = 16, HELP = 32 };

class CanvasControllerTest : public ::testing::Test, public ScreensLaunch {
protected:
    bool IsOn(CanvasGroup* group) { return group && group->Object().ActiveSelf(); }
    int Shown() {
        GameScene& g = G().game;
        int on = 0;
        on |= IsOn(g.gamePanel->Group()) ? GAME : 0;
        on |= IsOn(MenuGroup()) ? MENU : 0;
        on |= IsOn(g.settingsPanel->Group()) ? SETTINGS : 0;
        on |= IsOn(MoreGroup()) ? MORE : 0;
        on |= IsOn(Screens().ExitPanel()) ? EXIT : 0;
        on |= Help() != nullptr ? HELP : 0;
        return on;
    }
    CanvasGroup* MenuGroup() { return G().scene.FindActive<MenuPanel>()->Group(); }
    CanvasGroup* MoreGroup() { return G().scene.FindActive<MorePanel>()->Group(); }

    // One player action or event by name.
    void Do(const std::string& what) {
        if (what == "open") {
            G().OpenLevel(0);
        } else if (what == "tint") {
            // The tint covers the screen; its corner is far from every card.
            G().backend.FingerDown(1, {4, 4});
            Step();
            G().backend.FingerUp(1, {4, 4});
            Step();
        } else if (what == "yes") {
            Tap(G().game.exitYes);
        } else if (what == "no") {
            Tap(G().game.exitNo);
        } else if (what == "skip") {
            ASSERT_NE(Help(), nullptr);
            Tap(Help()->SkipButton());
        } else if (what == "back") {
            Back();
        } else {
            Raise(what);
        }
    }
};

// Start: the menu of a later start, then `before` (each settled unless `cutAfter` frames cut
// the last one short), then `trigger`.
struct Row {
    const char* name;
    std::vector<std::string> before;
    const char* trigger;
    Events_ raised;  // by the trigger, in order
    S state;         // right after the trigger
    bool guarded;    // the back key waits while it runs
    int shown;       // once settled
    int cutAfter = 0;
};

class Transitions : public CanvasControllerTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Transitions, EveryStateAndEventGoesWhereTheTableSays) {
    const Row& row = GetParam();
    Launch(false);
    Settle();
    for (size_t i = 0; i < row.before.size(); ++i) {
        Do(row.before[i]);
        if (i + 1 < row.before.size() || row.cutAfter == 0) {
            Settle();
        } else {
            Step(row.cutAfter);
        }
    }
    screenEvents->raised.clear();
    Do(row.trigger);
    // A handler raises its sound event inside the trigger's dispatch, so only the set counts.
    Events_ raised = screenEvents->raised;
    Events_ expected = row.raised;
    std::sort(raised.begin(), raised.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(raised, expected);
    EXPECT_EQ(State(), row.state);
    EXPECT_EQ(Screens().IsPanelAnimating(), row.guarded);
    Settle();
    EXPECT_FALSE(Screens().IsPanelAnimating());
    EXPECT_FALSE(Screens().IsTransitionRunning());
    EXPECT_EQ(Shown(), row.shown);
    EXPECT_EQ(State(), row.state) << "nothing after the trigger changes the state";
}

const Events_ TO_GAME{"TRANSITION_IN"};
const Events_ TO_MENU{"TRANSITION_OUT"};
const Events_ GROW{"MAXIMIZE"};
const Events_ SHRINK{"MINIMIZE"};

INSTANTIATE_TEST_SUITE_P(
    CanvasController, Transitions,
    ::testing::Values(
        // From the menu.
        Row{"MenuOpen", {}, "open", TO_GAME, S::Game, true, GAME},
        Row{"MenuHelp",
            {},
            "CLICK_HELP",
            {"CLICK_HELP", "TRANSITION_IN"},
            S::Help,
            true,
            GAME | HELP},
        Row{"MenuSettings", {}, "CLICK_SETTINGS", GROW, S::Settings, true, MENU | SETTINGS},
        Row{"MenuMore", {}, "CLICK_MORE", GROW, S::More, true, MENU | MORE},
        Row{"MenuExit", {}, "CLICK_EXIT", {"CLICK_EXIT", "MAXIMIZE"}, S::Exit, false, MENU | EXIT},
        // Dialogs close back to the menu, by their buttons, events and tints.
        Row{"SettingsBack",
            {"CLICK_SETTINGS"},
            "CLICK_BACK_SETTINGS",
            {"CLICK_BACK_SETTINGS", "MINIMIZE"},
            S::Menu,
            true,
            MENU},
        Row{"SettingsTint",
            {"CLICK_SETTINGS"},
            "tint",
            {"CLICK_BACK_SETTINGS", "MINIMIZE"},
            S::Menu,
            true,
            MENU},
        Row{"MoreBack", {"CLICK_MORE"}, "CLICK_BACK_MORE", SHRINK, S::Menu, true, MENU},
        Row{"ExitNo", {"CLICK_EXIT"}, "no", SHRINK, S::Menu, false, MENU},
        Row{"ExitTint", {"CLICK_EXIT"}, "tint", SHRINK, S::Menu, false, MENU},
        Row{"ExitYes", {"CLICK_EXIT"}, "yes", {"EXIT_GAME"}, S::Exit, false, MENU | EXIT},
        // A picture opening over any dialog closes it for good.
        Row{"SettingsOpen", {"CLICK_SETTINGS"}, "open", TO_GAME, S::Game, true, GAME},
        Row{"MoreOpen", {"CLICK_MORE"}, "open", TO_GAME, S::Game, true, GAME},
        Row{"ExitOpen", {"CLICK_EXIT"}, "open", TO_GAME, S::Game, true, GAME},
        // From the game screen and the tutorial.
        Row{"GameMenu",
            {"open"},
            "CLICK_MENU",
            {"CLICK_MENU", "TRANSITION_OUT"},
            S::Menu,
            true,
            MENU},
        Row{"HelpSkip",
            {"CLICK_HELP"},
            "skip",
            {"CLICK_HELP_SKIP", "TRANSITION_OUT"},
            S::Menu,
            true,
            MENU},
        // Events that arrive while a transition runs cut it and win.
        Row{"OpeningCutByMenu",
            {"open"},
            "CLICK_MENU",
            {"CLICK_MENU", "TRANSITION_OUT"},
            S::Menu,
            true,
            MENU,
            10},
        Row{"SettingsOpeningCutByBack",
            {"CLICK_SETTINGS"},
            "CLICK_BACK_SETTINGS",
            {"CLICK_BACK_SETTINGS", "MINIMIZE"},
            S::Menu,
            true,
            MENU,
            5},
        Row{"SettingsOpeningCutByPicture",
            {"CLICK_SETTINGS"},
            "open",
            TO_GAME,
            S::Game,
            true,
            GAME,
            5},
        Row{"MoreClosingCutByPicture",
            {"CLICK_MORE", "CLICK_BACK_MORE"},
            "open",
            TO_GAME,
            S::Game,
            true,
            GAME,
            5},
        Row{"ExitOpeningCutByBackKey", {"CLICK_EXIT"}, "back", SHRINK, S::Menu, false, MENU, 3},
        Row{"ExitClosingCutByPicture",
            {"CLICK_EXIT", "no"},
            "open",
            TO_GAME,
            S::Game,
            true,
            GAME,
            1},
        Row{"MenuFadeCutByPicture",
            {"open", "CLICK_MENU"},
            "open",
            TO_GAME,
            S::Game,
            true,
            GAME,
            10}),
    [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

TEST_F(CanvasControllerTest, TheBoardTakesInputOnlyOnceTheFadeToTheGameScreenEnded) {
    Launch(false);
    Settle();
    G().OpenLevel(0);
    G().backend.RunFor(0.45, DT);
    EXPECT_FALSE(G().game.inputController->Enabled());
    EXPECT_EQ(G().game.gamePanel->Group()->Alpha() < 1, true);
    G().backend.RunFor(0.1, DT);
    EXPECT_TRUE(G().game.inputController->Enabled());
    EXPECT_FLOAT_EQ(G().game.gamePanel->Group()->Alpha(), 1);
    EXPECT_FLOAT_EQ(MenuGroup()->Alpha(), 0);
    EXPECT_TRUE(G().game.gamePanel->Group()->BlocksRaycasts());
}

TEST_F(CanvasControllerTest, ReachingTheMenuIsRaisedOnlyWhenTheFadeEnds) {
    Launch(false);
    Settle();
    G().OpenLevel(0);
    Settle();
    screenEvents->raised.clear();
    Raise(Events::CLICK_MENU);
    G().backend.RunFor(0.45, DT);
    EXPECT_EQ(screenEvents->Count(Events::REACH_MENU), 0);
    G().backend.RunFor(0.1, DT);
    EXPECT_EQ(screenEvents->Count(Events::REACH_MENU), 1);
    EXPECT_FALSE(G().game.inputController->Enabled()) << "the menu never gives the board input";
}

TEST_F(CanvasControllerTest, AClosingDialogStartsFromItsOpenEndNotFromWhereTheOpeningWas) {
    Launch(false);
    Settle();
    Raise(Events::CLICK_EXIT);
    Step(3);
    CanvasGroup* exit = Screens().ExitPanel();
    const float halfOpen = exit->Alpha();
    ASSERT_LT(halfOpen, 0.8f);
    Back();  // the exit dialog's opening is not guarded: the key acts at once
    EXPECT_EQ(State(), S::Menu);
    EXPECT_GT(exit->Alpha(), 0.9f) << "one frame into the closing, from full alpha";
    EXPECT_GT(Screens().ExitBox()->LocalScale().x, 0.95f);
    Settle();
    EXPECT_FALSE(exit->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Screens().ExitBox()->LocalScale().x, CanvasController::MIN_SCALE.x);
    EXPECT_TRUE(Screens().ExitTint()->Interactable());
}

TEST_F(CanvasControllerTest, DialogsEndAtTheirExactValuesWithTheirTintsUsable) {
    Launch(false);
    Settle();
    Raise(Events::CLICK_SETTINGS);
    Step(2);
    EXPECT_FALSE(Screens().SettingsTint()->Interactable()) << "no tap on the tint mid-way";
    EXPECT_FALSE(G().game.settingsPanel->Group()->BlocksRaycasts());
    Settle();
    EXPECT_FLOAT_EQ(G().game.settingsPanel->Group()->Alpha(), 1);
    EXPECT_FLOAT_EQ(Screens().SettingsBox()->LocalScale().x, 1);
    EXPECT_TRUE(Screens().SettingsTint()->Interactable());
    EXPECT_TRUE(G().game.settingsPanel->Group()->BlocksRaycasts());
    EXPECT_TRUE(MenuGroup()->BlocksRaycasts());
}

TEST_F(CanvasControllerTest, EveryTutorialRunGetsAFreshCopyThatGoesAfterItsSkip) {
    Launch(false);
    Settle();
    Raise(Events::CLICK_HELP);
    HelpPanel* first = Help();
    ASSERT_NE(first, nullptr);
    Tap(first->NextButton());
    EXPECT_EQ(first->PageIndex(), 1);
    Tap(first->SkipButton());
    Settle();
    EXPECT_EQ(Help(), nullptr) << "the copy destroyed itself";
    EXPECT_FALSE(G().Model().IsTutorial);
    Raise(Events::CLICK_HELP);
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->PageIndex(), 0);
    EXPECT_EQ(Help()->ReachedPageIndex(), 0);
    EXPECT_TRUE(G().Model().IsTutorial);
}

TEST_F(CanvasControllerTest, NarrowScreensBlendTheScalingTowardsTheWidthOthersTakeTheScenes) {
    Launch(false);
    CanvasScaler* scaler =
        G().game.canvasController ? G().scene.FindActive<CanvasScaler>() : nullptr;
    ASSERT_NE(scaler, nullptr);
    struct Case {
        int w, h;
        float match;
    };
    // Portrait phones blend; a square and a landscape window take the scene's own weight again,
    // so a window widened after a narrow one scales as a fresh start at its size does.
    const float scene = GameScene::CANVAS_MATCH;
    const Case cases[] = {{540, 960, 0.6625f}, {450, 1000, 0.55f}, {800, 800, scene},
                          {1280, 800, scene}, {600, 960, 0.725f}};
    for (const Case& c : cases) {
        G().backend.SetScreenSize(c.w, c.h);
        G().backend.RunFor(0.6, DT);  // the screen watcher polls every half second
        EXPECT_NEAR(scaler->Match(), c.match, 1e-4) << c.w << "x" << c.h;
    }
}

TEST_F(CanvasControllerTest, SafeAreaKeepsClearOfTheBannerAndIgnoresAZeroSizedScreen) {
    Launch(false);
    G().backend.SetScreenSize(1080, 1920);
    G().backend.SetSafeArea({0, 60, 1080, 1780});
    G().backend.SetDpi(420);
    Step();
    RectTransform* r = RectTransform::Create(&G().game.gamePanel->Object(), "Probe");
    Screens().SetSafeArea(r);
    EXPECT_NEAR(r->AnchorMin().y, 60.0f / 1920, 1e-6);
    EXPECT_NEAR(r->AnchorMax().y, 1840.0f / 1920, 1e-6);

    G().game.adsController->SetBannerShow(true);
    Screens().SetSafeArea(r);
    EXPECT_NEAR(r->AnchorMin().y, (60.0f + 131) / 1920, 1e-6) << "131 px banner at 420 dpi";
    EXPECT_NEAR(r->AnchorMax().y, 1840.0f / 1920, 1e-6) << "the top never moves";
    EXPECT_NEAR(r->AnchorMin().x, 0, 1e-6);

    G().backend.SetScreenSize(0, 1920);
    Step();
    EXPECT_EQ(AdsController::GetBannerHeight(G().scene.GetServices().screen), 0);
    r->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    Screens().SetSafeArea(r);
    EXPECT_EQ(r->AnchorMin(), (Vec2{0.25f, 0.25f})) << "nothing changes on a zero-sized screen";
}

TEST(CanvasControllerBanner, HeightFollowsTheScreensDensityAndShape) {
    struct Case {
        int w, h;
        float dpi, height;
    };
    // An unknown density (0) is estimated from the short side, erring toward a taller banner,
    // so a shown banner always has room: never 0 unless the screen itself has no size.
    const Case cases[] = {{1080, 1920, 420, 131}, {1536, 2048, 320, 180}, {1080, 2400, 420, 131},
                          {1080, 1920, 0, 135},   {1280, 800, 0, 100},    {320, 480, 0, 50},
                          {0, 1920, 420, 0},      {1080, 0, 420, 0}};
    for (const Case& c : cases) {
        ScreenInfo screen;
        screen.width = c.w;
        screen.height = c.h;
        screen.dpi = c.dpi;
        EXPECT_EQ(AdsController::GetBannerHeight(screen), c.height) << c.w << "x" << c.h;
    }
}

}  // namespace

namespace {

// The back key in every state of the real scene: what it raises and where the screens end.
struct BackRow {
    const char* name;
    std::vector<std::string> before;  // each settled, unless cut short
    Events_ raised;
    S after;
    int shown;
    int cutAfter = 0;
};

class BackKeyInEveryState : public CanvasControllerTest,
                            public ::testing::WithParamInterface<BackRow> {};

TEST_P(BackKeyInEveryState, DoesTheBackActionOfTheScreenShown) {
    const BackRow& row = GetParam();
    Launch(false);
    Settle();
    for (size_t i = 0; i < row.before.size(); ++i) {
        const std::string& what = row.before[i];
        if (what == "options") {
            Screens().SetPanelState(S::Options);
        } else if (what == "clear") {
            G().game.gamePanel->OnClickClear();
        } else {
            Do(what);
        }
        if (i + 1 < row.before.size() || row.cutAfter == 0) {
            Settle();
        } else {
            Step(row.cutAfter);
        }
    }
    screenEvents->raised.clear();
    Back();
    Events_ raised = screenEvents->raised;
    Events_ expected = row.raised;
    std::sort(raised.begin(), raised.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(raised, expected);
    Settle();
    EXPECT_EQ(State(), row.after);
    EXPECT_EQ(Shown(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    CanvasController, BackKeyInEveryState,
    ::testing::Values(
        BackRow{"Menu", {}, {"CLICK_EXIT", "MAXIMIZE"}, S::Exit, MENU | EXIT},
        BackRow{"Exit", {"CLICK_EXIT"}, {"MINIMIZE"}, S::Menu, MENU},
        BackRow{"Settings", {"CLICK_SETTINGS"}, {"CLICK_BACK_SETTINGS", "MINIMIZE"}, S::Menu, MENU},
        BackRow{"More", {"CLICK_MORE"}, {"MINIMIZE"}, S::Menu, MENU},
        BackRow{"Options", {"options"}, {}, S::Menu, MENU},
        BackRow{"Game", {"open"}, {"CLICK_MENU", "TRANSITION_OUT"}, S::Menu, MENU},
        BackRow{"Clear", {"open", "clear"}, {"MINIMIZE"}, S::Game, GAME},
        // In the tutorial the back key is its skip.
        BackRow{"Help", {"CLICK_HELP"}, {"CLICK_HELP_SKIP", "TRANSITION_OUT"}, S::Menu, MENU},
        // While a guarded transition runs the key waits; the exit dialog's are not guarded.
        BackRow{"FadingToTheGame", {"open"}, {}, S::Game, GAME, 10},
        BackRow{"FadingToTheMenu", {"open", "CLICK_MENU"}, {}, S::Menu, MENU, 10},
        BackRow{"SettingsOpening", {"CLICK_SETTINGS"}, {}, S::Settings, MENU | SETTINGS, 5},
        BackRow{"ExitOpening", {"CLICK_EXIT"}, {"MINIMIZE"}, S::Menu, MENU, 5}),
    [](const ::testing::TestParamInfo<BackRow>& p) { return std::string(p.param.name); });

TEST_F(CanvasControllerTest, LeavingByTheExitDialogWritesEveryChangedFileThenQuits) {
    Launch(false);
    Settle();
    Back();
    Settle();
    ASSERT_EQ(State(), S::Exit);
    files.writes.clear();
    G().Data().IsSoundOn = !G().Data().IsSoundOn;
    Tap(G().game.exitYes);
    // Written before the quit; the quit path's own save finds it written already, and the
    // collection, unchanged since the launch read it, is left as it is.
    EXPECT_EQ(Writes("save.dat"), 1);
    EXPECT_EQ(Writes("save_collection_0.dat"), 0);
    EXPECT_TRUE(G().backend.GetQuit().IsRequested());
    EXPECT_EQ(State(), S::Exit);
}

// The quit path writes again the files that changed after the last full save, and only those.
TEST_F(CanvasControllerTest, TheQuitAfterAFullSaveWritesOnlyWhatChangedSince) {
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "changed" : "unchanged");
        Launch(false);
        Settle();
        G().Data().SaveAll();
        if (change) {
            G().Data().IsSoundOn = !G().Data().IsSoundOn;
        }
        files.writes.clear();
        G().backend.GetQuit().Request("the window was closed");
        Step();
        EXPECT_EQ(Writes("save.dat"), change ? 1 : 0);
        EXPECT_EQ(Writes("save_collection_0.dat"), 0) << "the settings live in save.dat";
    }
}

TEST_F(CanvasControllerTest, ClosingTheWindowAsksNothingAndSaves) {
    Launch(false);
    Settle();
    G().OpenLevel(0);
    Settle();
    G().Stitch(0, 0.1f);
    files.writes.clear();
    G().backend.GetQuit().Request("the window was closed");
    Step();
    EXPECT_EQ(Writes("save_collection_0.dat"), 1) << "the stitched collection is written";
    EXPECT_FALSE(Screens().ExitPanel()->Object().ActiveSelf()) << "no exit dialog";
    EXPECT_EQ(State(), S::Game);
}

}  // namespace

TEST_F(CanvasControllerTest, TheBackKeySkipsTheFirstStartsTutorial) {
    Launch(true);
    Settle();
    ASSERT_EQ(State(), S::Help);
    screenEvents->raised.clear();
    Back();
    Settle();
    EXPECT_EQ(screenEvents->Count(Events::CLICK_HELP_SKIP), 1);
    EXPECT_EQ(State(), S::Menu);
    EXPECT_FALSE(G().Data().IsFirstStart) << "skipped as the skip button does";
}
