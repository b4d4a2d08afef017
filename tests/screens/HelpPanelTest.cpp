// The tutorial in the whole game scene, driven by a player's taps and keys: a first start runs
// it and its end lands on the menu for good; its pages move on only when the player has used
// the control a page is about; going back and forth keeps the highest page reached; skipping
// works on any page and removes the panel a frame later; its sound button is saved at once; a
// right-to-left language mirrors the arrows.
#include "screens/HelpPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "localization/LocalizationController.h"
#include "screens/GamePanel.h"
#include "screens/ScreensLaunch.h"

namespace {

using S = PanelStates;

class HelpPanelTest : public ::testing::Test, public ScreensLaunch {
protected:
    HelpPanel& H() {
        HelpPanel* help = Help();
        EXPECT_NE(help, nullptr);
        return *help;
    }
    GamePanel& Game() { return *G().game.gamePanel; }
    void Next() { Tap(H().NextButton()); }
    void Previous() { Tap(H().PreviousButton()); }
    // Taps Next and checks that it does not move on: the page waits for its control.
    void ExpectLockedOn(int page) {
        EXPECT_FALSE(H().IsNextUnlocked()) << "page " << page;
        Next();
        EXPECT_EQ(H().PageIndex(), page) << "a locked Next does nothing";
    }
    // Stitches every cell of the tutorial picture with its colour, as pointer input does.
    void FinishPicture() {
        Step(2);  // the palette lays itself out in a frame once shown
        Tap(G().game.colorsPanel->Entry(0));
        ASSERT_NE(G().game.colorsPanel->CurrentColorPalette(), nullptr);
        const int w = G().Model().ImageWidth();
        const int h = G().Model().ImageHeight();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                G().game.pixelsController->DrawPixel({static_cast<float>(x) - (w - 1) * 0.5f,
                                                      static_cast<float>(y) - (h - 1) * 0.5f, 0});
            }
        }
        Step();
    }
    // A later start that opens the tutorial from the menu.
    void StartLater() {
        Launch(false);
        Settle();
        Raise(Events::CLICK_HELP);
        Settle();
    }
};

TEST_F(HelpPanelTest, FirstStartRunsTheWholeTutorialByThePlayersOwnActionsThenTheMenuForGood) {
    Launch(true);
    EXPECT_EQ(State(), S::Help);
    ASSERT_NE(Help(), nullptr);
    EXPECT_TRUE(G().Model().IsTutorial);
    EXPECT_FALSE(Game().ButtonHand()->Object().ActiveSelf()) << "the controls start hidden";
    Settle();

    Next();  // 0 -> 1: the hand appears and must be chosen
    EXPECT_EQ(H().PageIndex(), 1);
    EXPECT_TRUE(Game().ButtonHand()->Object().ActiveSelf());
    ExpectLockedOn(1);
    Tap(Game().ButtonHand());
    EXPECT_TRUE(H().IsNextUnlocked());

    Next();  // 1 -> 2: the zoom buttons
    EXPECT_TRUE(Game().GetButtonPlus()->Object().ActiveSelf());
    ExpectLockedOn(2);
    Tap(Game().GetButtonPlus());
    EXPECT_TRUE(H().IsNextUnlocked());

    Next();  // 2 -> 3
    Next();  // 3 -> 4: the pen
    EXPECT_TRUE(Game().ButtonPen()->Object().ActiveSelf());
    ExpectLockedOn(4);
    Tap(Game().ButtonPen());

    Next();  // 4 -> 5: a palette colour
    ExpectLockedOn(5);
    Tap(G().game.colorsPanel->Entry(0));
    EXPECT_TRUE(H().IsNextUnlocked());

    Next();
    Next();
    Next();  // 5 -> 8
    EXPECT_EQ(H().PageIndex(), 8);
    Next();  // 8 -> 9: finish the picture
    ExpectLockedOn(9);
    FinishPicture();
    EXPECT_TRUE(H().IsNextUnlocked()) << "the finished picture unlocks the last step";
    EXPECT_EQ(Game().RestartProgress(), 0) << "no clear button on the tutorial picture";
    Settle();  // the completion pause

    Next();  // 9 -> 10
    EXPECT_EQ(H().PageIndex(), 10);
    screenEvents->raised.clear();
    Next();  // the last Next ends the tutorial
    EXPECT_EQ(screenEvents->Count(Events::CLICK_HELP_SKIP), 1);
    EXPECT_EQ(State(), S::Menu);
    Step();
    EXPECT_EQ(Help(), nullptr);
    EXPECT_FALSE(G().Model().IsTutorial);
    EXPECT_FALSE(G().Data().IsFirstStart);
    EXPECT_GE(Writes("save.dat"), 1) << "the end of the first tutorial is saved at once";

    Launch(true);
    EXPECT_EQ(State(), S::Menu) << "later starts show the menu";
    EXPECT_EQ(Help(), nullptr);
    EXPECT_FALSE(G().Data().IsFirstStart);
}

TEST_F(HelpPanelTest, SkipOnAnyPageEndsOnceAndTheCopyGoesAFrameLater) {
    for (int page : {0, 3, 9}) {
        SCOPED_TRACE(page);
        StartLater();
        Tap(Game().ButtonHand());
        for (int p = 0; p < page; ++p) {
            Raise(Events::CLICK_HAND);
            Raise(Events::CLICK_LOUPE);
            Raise(Events::CLICK_PEN);
            Raise(Events::CLICK_COLOR_PALETTE);
            H().OnClickNext();
        }
        EXPECT_EQ(H().PageIndex(), page);
        screenEvents->raised.clear();
        Tap(H().SkipButton());
        EXPECT_EQ(screenEvents->Count(Events::CLICK_HELP_SKIP), 1);
        EXPECT_NE(Help(), nullptr) << "still there in the frame of the skip";
        Tap(H().SkipButton());
        EXPECT_EQ(screenEvents->Count(Events::CLICK_HELP_SKIP), 1);
        EXPECT_EQ(Help(), nullptr);
        EXPECT_FALSE(G().Model().IsTutorial);
        EXPECT_EQ(State(), S::Menu);
    }
}

TEST_F(HelpPanelTest, GoingBackKeepsTheHighestPageReachedAndAlwaysUnlocksNext) {
    StartLater();
    Next();  // page 1, locked until the hand is chosen
    ASSERT_FALSE(H().IsNextUnlocked());
    Previous();
    EXPECT_EQ(H().PageIndex(), 0);
    EXPECT_TRUE(H().IsNextUnlocked()) << "Previous always unlocks Next";
    EXPECT_EQ(H().PreviousButton()->Enabled(), false) << "nothing before page 0";
    Next();
    EXPECT_FALSE(H().IsNextUnlocked()) << "page 1 locks again";
    EXPECT_EQ(H().ReachedPageIndex(), 1);

    // Choose the hand, go on to page 3 and all the way back: page 1 no longer waits.
    Tap(Game().ButtonHand());
    Next();
    Tap(Game().GetButtonMinus());
    Next();
    EXPECT_EQ(H().PageIndex(), 3);
    Previous();
    Previous();
    Previous();
    EXPECT_EQ(H().PageIndex(), 0);
    EXPECT_EQ(H().ReachedPageIndex(), 3);
    Next();
    EXPECT_TRUE(H().IsNextUnlocked()) << "the highest page reached is past the hand's page";
    Next();
    EXPECT_FALSE(H().IsNextUnlocked()) << "the zoom buttons' page waits until page 4 is reached";
}

// The icon drawn on a button (the kit's "Icon" child).
RectTransform* IconOf(MyButton* button) {
    SceneObject& object = button->Object();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i)->Name() == "Icon") {
            return RectTransform::Find(*object.Child(i));
        }
    }
    return nullptr;
}

TEST_F(HelpPanelTest, TheNewControlPulsesUntilItIsUsedAndNotAgainOnTheWayBack) {
    StartLater();
    RectTransform* hand = IconOf(Game().ButtonHand());
    ASSERT_NE(hand, nullptr);
    auto largestScale = [&](double seconds) {
        float largest = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Step();
            largest = std::max(largest, hand->LocalScale().x);
        }
        return largest;
    };
    Next();
    EXPECT_GT(largestScale(0.8), 1.1f) << "the hand pulses on its page";
    Tap(Game().ButtonHand());
    G().backend.RunFor(0.5, DT);
    EXPECT_NEAR(largestScale(0.8), 1, 0.01) << "choosing it brings it back to rest";
    Previous();
    Next();
    EXPECT_NEAR(largestScale(0.8), 1, 0.01) << "a page reached before does not pulse again";
}

TEST_F(HelpPanelTest, AHandAlreadyChosenDoesNotLockItsPage) {
    StartLater();
    Next();
    Tap(Game().ButtonHand());
    Previous();
    Next();
    EXPECT_EQ(H().PageIndex(), 1);
    EXPECT_TRUE(H().IsNextUnlocked());
}

TEST_F(HelpPanelTest, AFinishedPictureLeavesTheLastPageUnlocked) {
    StartLater();
    for (int p = 0; p < 6; ++p) {
        Raise(Events::CLICK_HAND);
        Raise(Events::CLICK_LOUPE);
        Raise(Events::CLICK_PEN);
        Raise(Events::CLICK_COLOR_PALETTE);
        H().OnClickNext();
    }
    ASSERT_EQ(H().PageIndex(), 6);
    FinishPicture();
    Settle();
    ASSERT_EQ(static_cast<float>(G().game.pixelsController->PixelsReady()),
              G().game.pixelsController->PixelCount());
    Next();
    Next();
    Next();  // 6 -> 9
    EXPECT_EQ(H().PageIndex(), 9);
    EXPECT_TRUE(H().IsNextUnlocked());
}

TEST_F(HelpPanelTest, ASecondNextCutsTheTextChangeAndFadesFromWhereItWas) {
    StartLater();
    Tap(Game().ButtonHand());  // not a lock on page 1 then
    Next();
    ASSERT_EQ(H().PageIndex(), 1);
    Step(3);
    UiText* page0 = H().Text(0);
    UiText* page1 = H().Text(1);
    ASSERT_TRUE(page0->Object().ActiveSelf()) << "page 0 is still fading out";
    const float fadingIn = page1->GetColor().a;
    ASSERT_GT(fadingIn, 0);
    ASSERT_LT(fadingIn, 1);
    Raise(Events::CLICK_LOUPE);
    H().OnClickNext();
    EXPECT_FALSE(page0->Object().ActiveSelf()) << "switched off at once";
    EXPECT_LE(page1->GetColor().a, fadingIn) << "page 1 fades out from its current colour";
    Settle();
    EXPECT_FALSE(page1->Object().ActiveSelf());
    EXPECT_TRUE(H().Text(2)->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(H().Text(2)->GetColor().a, 1);
}

TEST_F(HelpPanelTest, TheSoundButtonIsSavedAtOnceAndSurvivesARestartWithoutALevel) {
    StartLater();
    ASSERT_TRUE(G().Data().IsSoundOn);
    screenEvents->raised.clear();
    Tap(H().SoundButton());
    EXPECT_FALSE(G().Data().IsSoundOn);
    EXPECT_EQ(screenEvents->Count(Events::SETTINGS_CHANGE), 1);
    Tap(H().SkipButton());
    Step();
    Launch(false);  // the run ended without the quit path
    EXPECT_FALSE(G().Data().IsSoundOn);
}

TEST_F(HelpPanelTest, RightToLeftMirrorsTheArrowsAndSwapsTheirSides) {
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        Launch(false);
        G().game.localizationController->SetLanguage(rtl ? Langugaes::ar : Langugaes::en);
        Raise(Events::CLICK_HELP);
        RectTransform* previous = H().PreviousArrow();
        RectTransform* next = H().NextArrow();
        EXPECT_EQ(previous->AnchorMin().x, rtl ? 1 : 0);
        EXPECT_EQ(next->AnchorMin().x, rtl ? 0 : 1);
        // The icons point the other way; the buttons keep their own scale for the press
        // animation, and their rounded faces draw unmirrored (a mirrored nine-slice showed
        // seams across the face).
        EXPECT_EQ(previous->LocalScale().x, 1);
        EXPECT_EQ(next->LocalScale().x, 1);
        for (UiImage* icon : {H().PreviousIcon(), H().NextIcon()}) {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(RectTransform::Find(icon->Object())->LocalScale().x, rtl ? -1 : 1);
        }
        EXPECT_EQ(previous->AnchoredPosition(), (Vec2{rtl ? -15.0f : 15.0f, -3}));
        Settle();
        // Mirrored, the previous arrow still sits inside the card, at its right edge.
        const UiRect card = RectTransform::Find(*previous->Object().Parent())->ScreenRect();
        const UiRect arrow = previous->ScreenRect();
        EXPECT_GE(arrow.x, card.x - 1);
        EXPECT_LE(arrow.x + arrow.width, card.x + card.width + 1);
        EXPECT_EQ(arrow.Center().x > card.Center().x, rtl);
    }
}

}  // namespace
