// The game screen's own logic: tool selection and its fade, the clear button and dialog, the
// top bar by reading direction, and the tutorial's pulses.
#include "screens/GamePanel.h"

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "localization/LocalizationController.h"
#include "screens/CanvasController.h"
#include "screens/EventLog.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

namespace {

using Entries = std::vector<std::string>;

// The journal outlives the scene, whose shutdown still unsubscribes the event log.
struct JournalFirst {
    Journal j;
};

// Bases are built in the order listed and destroyed in reverse, after the members. That is why the
// journal sits in a base ahead of UiFixture: as an ordinary member it would be destroyed before
// the scene.
struct GamePanelFixture : JournalFirst, UiFixture {
    EventManager* bus = scene.CreateObject("Bus")->AddComponent<EventManager>();
    // Only the listed events reach the journal. LEVEL_SELECTED and CLICK_HELP, which the tests
    // also raise, leave no entry, so exact comparisons need not allow for them.
    EventLog* events = bus->Object().AddComponent<EventLog>(
        j, std::vector<std::string_view>{Events::CLICK_PEN, Events::CLICK_HAND, Events::CLICK_CLEAR,
                                         Events::CLICK_CLEAR_YES, Events::CLICK_CLEAR_NO,
                                         Events::MAXIMIZE, Events::MINIMIZE});
    AnimationController* animation =
        scene.CreateObject("Animation")->AddComponent<AnimationController>();
    LocalizationController* localization =
        scene.CreateObject("Localization")->AddComponent<LocalizationController>();
    // Left unwired by the fixture. The panel tests only read which screen is current from it, and
    // the last test wires it to run the fades.
    CanvasController* canvasController =
        scene.CreateObject("CanvasController")->AddComponent<CanvasController>();
    // Must stay above the buttons: MakeButton falls back to this rect as the parent, and members
    // are initialised in declaration order. The same holds for the animation controller it hands
    // to each button.
    RectTransform* panel = Box("GamePanel", 0, 0, 1000, 2000);
    CanvasGroup* group = panel->Object().AddComponent<CanvasGroup>();
    MyButton* menu = MakeButton("Menu", 800, 1800);
    MyButton* clear = MakeButton("Clear", 650, 1800);
    MyButton* pen = MakeButton("Pen", 50, 300);
    MyButton* hand = MakeButton("Hand", 200, 300);
    UiImage* penImage = Icon(pen);
    UiImage* handImage = Icon(hand);
    RectTransform* progress = Box("Progress", 50, 1800, 300, 60, panel);
    RectTransform* dialog = Box("ClearDialog", 0, 0, 1000, 2000, panel);
    CanvasGroup* dialogGroup = dialog->Object().AddComponent<CanvasGroup>();
    RectTransform* dialogBox = Box("Box", 200, 800, 600, 400, dialog);
    MyButton* yes = MakeButton("Yes", 250, 850, dialog);
    MyButton* no = MakeButton("No", 550, 850, dialog);
    GamePanel* gamePanel = panel->Object().AddComponent<GamePanel>();

    // The language is set before the panel is wired and first stepped, so a right-to-left fixture
    // never starts from the left-to-right layout.
    explicit GamePanelFixture(bool rightToLeft = false) {
        if (rightToLeft) {
            localization->SetLanguage(Langugaes::ar);
        }
        GamePanel::Wiring w;
        w.canvasController = canvasController;
        w.animationController = animation;
        w.localizationController = localization;
        w.tPanel = panel;
        // The dialog is wired in two parts: the inner box is what grows and shrinks, while the
        // canvas group on the full-size outer object fades both together. The outer object is also
        // the one switched on and off.
        w.tPanelClear = dialogBox;
        w.canvasGroup = group;
        w.canvasGroupClear = dialogGroup;
        w.buttonMenu = menu;
        w.buttonPen = pen;
        w.buttonHand = hand;
        w.buttonClear = clear;
        w.buttonClearYes = yes;
        w.buttonClearNo = no;
        w.buttonPenImage = penImage;
        w.buttonHandImage = handImage;
        w.panelClear = &dialog->Object();
        w.progressBar = &progress->Object();
        w.tProgressBar = progress;
        w.tButtonMenu = menu->AnimatedRect();
        w.tButtonClear = clear->AnimatedRect();
        gamePanel->Wire(w);
        dialog->Object().SetActive(false);
        Step();
        // Opening a picture selects the pen, the state the tests start from. Thirty steps, about
        // half a second, let running animations settle, and the journal is then emptied so each
        // test sees only its own events.
        EventManager::TriggerEvent(Events::LEVEL_SELECTED);
        Steps(30);
        j.Clear();
    }

    // The button is wired to animate its own rect, so AnimatedRect() later returns the same rect
    // whose position the layout test reads. Without a parent it goes into the game panel.
    MyButton* MakeButton(const std::string& name, float x, float y,
                         RectTransform* parent = nullptr) {
        RectTransform* r = Box(name, x, y, 100, 100, parent ? parent : panel);
        MyButton* b = r->Object().AddComponent<MyButton>();
        b->Wire(animation, r);
        return b;
    }
    // The icon hangs under the button's animated rect and so follows its movement and scale. It is
    // no hit target, which leaves pointer hits to the button beneath.
    UiImage* Icon(MyButton* button) {
        RectTransform* r = Box("Icon", 10, 10, 80, 80, button->AnimatedRect());
        UiImage* image = r->Object().GetComponent<UiImage>();
        image->SetHitTarget(false);
        return image;
    }
};

TEST(GamePanel, ChoosingTheSelectedToolAgainDoesNothing) {
    GamePanelFixture f;
    ASSERT_TRUE(f.gamePanel->IsCurrentToolPen());
    f.gamePanel->OnClickPen();
    // A fade wrongly started by the repeated choice would show in the colours after this step.
    f.Step();
    EXPECT_TRUE(f.j.entries.empty());
    EXPECT_EQ(f.penImage->GetColor(), GamePanel::SELECTED);
    EXPECT_EQ(f.handImage->GetColor(), GamePanel::UNSELECTED);
}

TEST(GamePanel, ToolSelectionFadesOverItsDurationAndRaisesItsEvent) {
    GamePanelFixture f;
    f.gamePanel->OnClickHand();
    EXPECT_EQ(f.j.entries, (Entries{"CLICK_HAND"}));
    EXPECT_TRUE(f.gamePanel->IsCurrentToolHand());
    // Read without stepping: the click itself already applies the first part of the fade, and the
    // event above was likewise raised inside the call.
    const float midway = f.handImage->GetColor().a;
    EXPECT_GT(midway, 0.5f);
    EXPECT_LT(midway, 1.0f) << "the first step already moves, but not all the way";
    // Twelve steps are about 0.2 s, enough for the fade to end. The colours are then compared
    // exactly, so it has to land on its targets.
    f.Steps(12);
    EXPECT_EQ(f.handImage->GetColor(), GamePanel::SELECTED);
    EXPECT_EQ(f.penImage->GetColor(), GamePanel::UNSELECTED);
}

TEST(GamePanel, FirstChoiceAfterTheTutorialStartedDimsBothAndBrightensOnlyTheChosenOne) {
    GamePanelFixture f;
    // Starting the tutorial leaves neither tool selected, so the next choice has no previous tool
    // to fade out and must handle both icons.
    EventManager::TriggerEvent(Events::CLICK_HELP);
    EXPECT_FALSE(f.gamePanel->IsCurrentToolPen());
    EXPECT_FALSE(f.gamePanel->IsCurrentToolHand());
    f.penImage->SetColor({1, 1, 1, 1});  // as a pulse might have left it
    f.gamePanel->OnClickHand();
    // No step has run since the click. An ordinary fade from full opacity would still be well
    // above this bound after its first part, so the pen icon must have been set directly.
    EXPECT_LT(f.penImage->GetColor().a, 0.51f) << "dimmed at once";
    f.Steps(12);
    EXPECT_EQ(f.handImage->GetColor(), GamePanel::SELECTED);
    EXPECT_EQ(f.penImage->GetColor(), GamePanel::UNSELECTED);
}

TEST(GamePanel, ClearButtonShowsOnlyForAFinishedPictureAndGoesWithAConfirmedClear) {
    GamePanelFixture f;
    struct Case {
        float progress;
        bool shown;
    };
    // Only full progress counts: 0.999 is not rounded up. The finished case comes last, so the
    // button is visible for the rest of the test.
    for (Case c : {Case{0.0f, false}, Case{0.999f, false}, Case{1.0f, true}}) {
        f.gamePanel->SetRestartButton(c.progress);
        EXPECT_EQ(f.clear->Object().ActiveSelf(), c.shown) << c.progress;
    }
    f.gamePanel->OnClickClear();
    EXPECT_EQ(f.canvasController->CurrentPanel(), PanelStates::Clear);
    f.Steps(30);
    f.gamePanel->OnClickClearYes();
    EXPECT_FALSE(f.clear->Object().ActiveSelf()) << "hidden at once";
    EXPECT_EQ(f.canvasController->CurrentPanel(), PanelStates::Game);
    // Each click is recorded before the screen change it causes, and the thirty steps in between
    // add no entries of their own.
    EXPECT_EQ(f.j.entries, (Entries{"CLICK_CLEAR", "MAXIMIZE", "CLICK_CLEAR_YES", "MINIMIZE"}));
}

TEST(GamePanel, DialogClosesFromWhereverItWasAndSwitchesOffOnlyAtTheEnd) {
    GamePanelFixture f;
    // Shows the clear button first, so that the last check can tell whether declining left it
    // visible.
    f.gamePanel->SetRestartButton(1);
    f.gamePanel->OnClickClear();
    EXPECT_TRUE(f.dialog->Object().ActiveSelf());
    f.Steps(6);  // about 0.1 s of the 0.25 s opening
    const float scale = f.dialogBox->LocalScale().x;
    const float alpha = f.dialogGroup->Alpha();
    EXPECT_GT(scale, 0.75f);
    EXPECT_LT(scale, 1.0f);
    f.gamePanel->OnClickClearNo();
    // Compared straight after the click, with the opening cut short. Closing from full size
    // instead would make the box jump up before shrinking, and this check would fail.
    EXPECT_LT(f.dialogBox->LocalScale().x, scale) << "shrinks from its current size";
    EXPECT_LT(f.dialogGroup->Alpha(), alpha);
    EXPECT_TRUE(f.dialog->Object().ActiveSelf());
    // The click applied one part and thirteen steps follow: 14/60 is about 0.23 s, just short of
    // 0.25 s. Three more make 17/60, about 0.28 s, and the dialog is off. Switching it off earlier
    // would cut the fade short.
    f.Steps(13);
    EXPECT_TRUE(f.dialog->Object().ActiveSelf()) << "still closing at 0.23 s";
    f.Steps(3);
    EXPECT_FALSE(f.dialog->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(f.dialogBox->LocalScale().x, 0.75f);
    EXPECT_TRUE(f.clear->Object().ActiveSelf()) << "declining keeps the clear button";
}

TEST(GamePanel, TopBarFollowsTheReadingDirection) {
    struct Case {
        bool rtl;
        float menuX, clearX, progressX;
    };
    // Right-to-left mirrors the bar: the offsets keep their size and change sign, and the menu's
    // anchor moves from the right edge (1) to the left (0). The clear button sits 112 units
    // further in than the menu in both cases.
    for (Case c : {Case{false, -64.5f, -176.5f, 300}, Case{true, 64.5f, 176.5f, -300}}) {
        // Each direction gets a fresh fixture, because the language is chosen in its constructor.
        GamePanelFixture f(c.rtl);
        EXPECT_EQ(f.menu->AnimatedRect()->AnchoredPosition().x, c.menuX);
        EXPECT_EQ(f.clear->AnimatedRect()->AnchoredPosition().x, c.clearX);
        EXPECT_EQ(f.progress->AnchoredPosition().x, c.progressX);
        EXPECT_EQ(f.menu->AnimatedRect()->AnchorMin().x, c.rtl ? 0.0f : 1.0f);
    }
}

TEST(GamePanel, PulsesRunWhileTheFlagIsSetAndStoppingWithoutOneLeavesTheIconAlone) {
    GamePanelFixture f;
    // An in-between opacity, so that any reset or fade started by the stop call would be visible.
    // The twenty steps give a delayed one time to appear.
    f.penImage->SetColor({1, 1, 1, 0.7f});
    f.gamePanel->StopPenToolAnim2();
    f.Steps(20);
    EXPECT_EQ(f.penImage->GetColor().a, 0.7f);

    f.gamePanel->PlayPenToolAnim();
    f.Steps(24);  // the grow phase
    EXPECT_GT(f.penImage->Rect()->LocalScale().x, 1.1f);
    // Now that a pulse is running, the same call does act: the icon returns to normal size and
    // ends fully opaque. The further steps would also reveal a pulse that kept going.
    f.gamePanel->StopPenToolAnim2();
    f.Steps(20);
    EXPECT_FLOAT_EQ(f.penImage->Rect()->LocalScale().x, 1.0f);
    EXPECT_EQ(f.penImage->GetColor(), (Color{1, 1, 1, 1}));
}

// The screen state machine's part so far: the game screen fades in on an opened picture and out
// on the way back, guarded by IsPanelAnimating, ending on "REACH_MENU".
TEST(CanvasController, GameScreenFadesInAndOutWhileTheBackKeyWaits) {
    GamePanelFixture f;
    CanvasController::Wiring w;
    w.animationController = f.animation;
    w.gamePanel = f.gamePanel;
    // The fixture raised its LEVEL_SELECTED before this wiring existed, so the fade in has to be
    // triggered again below.
    f.canvasController->Wire(w);
    Journal& j = f.j;
    // A second log writes to the same journal, already emptied by the fixture. The first one stays
    // active, so the exact list at the end also shows that no MAXIMIZE or MINIMIZE was raised.
    EventLog* more = f.bus->Object().AddComponent<EventLog>(
        j, std::vector<std::string_view>{Events::TRANSITION_IN, Events::TRANSITION_OUT,
                                         Events::REACH_MENU});
    (void)more;
    f.Step();

    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
    EXPECT_EQ(f.canvasController->CurrentPanel(), PanelStates::Game);
    EXPECT_TRUE(f.canvasController->IsPanelAnimating());
    EXPECT_TRUE(f.panel->Object().ActiveSelf());
    // The fade is caught on both sides of its end: unfinished after 20 steps, about 0.33 s, and
    // complete after 32, about 0.53 s. The fade out is checked at the same two points.
    f.Steps(20);
    EXPECT_LT(f.group->Alpha(), 1.0f);
    f.Steps(12);
    EXPECT_FALSE(f.canvasController->IsPanelAnimating());
    EXPECT_EQ(f.group->Alpha(), 1.0f);

    // The current screen changes to the menu at once, while the game panel stays active until its
    // fade ends. Code that needs the panel gone cannot rely on CurrentPanel alone.
    EventManager::TriggerEvent(Events::CLICK_MENU);
    EXPECT_EQ(f.canvasController->CurrentPanel(), PanelStates::Menu);
    f.Steps(20);
    EXPECT_TRUE(f.panel->Object().ActiveSelf()) << "still fading out";
    f.Steps(12);
    EXPECT_FALSE(f.panel->Object().ActiveSelf());
    EXPECT_EQ(j.entries, (Entries{"TRANSITION_IN", "TRANSITION_OUT", "REACH_MENU"}));
}

}  // namespace
