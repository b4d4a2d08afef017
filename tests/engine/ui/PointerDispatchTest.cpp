/*
 * Feeds touches and mouse input to a fake backend and checks which UI elements are told about
 * them, in what order, and whether a button clicks. Input is queued on the backend first and takes
 * effect in the next Step, so events queued before the same Step belong to one frame. Elements
 * write their calls to a shared Journal, which makes the order across elements testable, while
 * separate counters show whether a button really clicked. In the journal, "up-over" is a release
 * over the element itself and "up" is a release elsewhere. The later tests ask HitTest and
 * IsPointerOverUi directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiText.h"

using Entries = std::vector<std::string>;

namespace {
// A 200 x 100 button "A" at (100, 100) and a 200 x 100 button "B" at (600, 100).
struct TwoButtons : UiFixture {
    // The journal and the counters have to stay declared above the buttons: members are
    // initialised in declaration order, and the button initialisers hand them over to be written
    // to later.
    Journal j;
    int clicksA = 0, clicksB = 0;
    UiButton* a = Button("A", 100, 100, 200, 100, j, clicksA);
    UiButton* b = Button("B", 600, 100, 200, 100, j, clicksB);
    static constexpr Vec2 ON_A{150, 150};
    static constexpr Vec2 ON_B{650, 150};
    static constexpr Vec2 OFF{450, 800};
};
}  // namespace

// The exit comes last because a lifted finger is no longer over anything, unlike a mouse, which
// stays where it is after its click.
TEST(PointerDispatch, TouchEntersBeforeItsPressAndLeavesAfterItsReleaseAndClick) {
    TwoButtons f;
    f.Step();
    f.Tap(TwoButtons::ON_A);
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.up-over", "A.click", "A.exit"}));
    EXPECT_EQ(f.clicksA, 1);
    EXPECT_EQ(f.clicksB, 0);
}

// Being pressed and being highlighted are separate states: the finger's position ends the
// highlight, but the press lasts until the release. That release still goes to A, as "up" and not
// "up-over", since the finger is elsewhere by then.
TEST(PointerDispatch, PressDragOffAndReleaseSendsTheReleaseToThePressedButtonWithoutClick) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerMove(1, TwoButtons::OFF);
    f.Step();
    EXPECT_TRUE(f.a->IsPressed()) << "leaving does not end the press";
    EXPECT_FALSE(f.a->IsHighlighted());
    f.backend.FingerUp(1, TwoButtons::OFF);
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.exit", "A.up"}));
    EXPECT_EQ(f.clicksA, 0);
    EXPECT_FALSE(f.a->IsPressed());
}

// While the finger is held over B, B gets enter and exit but no down or up, because the press
// belongs to A. The release point differs from the press point; what counts for the click is being
// over the same button again, not the same pixel.
TEST(PointerDispatch, PressDragOffDragBackAndReleaseClicks) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerMove(1, TwoButtons::ON_B);  // over another button on the way
    f.Step();
    f.backend.FingerMove(1, {160, 160});
    f.Step();
    f.backend.FingerUp(1, {160, 160});
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.exit", "B.enter", "B.exit", "A.enter",
                                    "A.up-over", "A.click", "A.exit"}));
    EXPECT_EQ(f.clicksA, 1);
    EXPECT_EQ(f.clicksB, 0) << "a release that did not start on B does not click B";
}

TEST(PointerDispatch, MouseHoverEntersAndLeavesAndStaysOverAfterAClick) {
    TwoButtons f;
    f.backend.MouseMove(TwoButtons::ON_A);
    f.Step();
    EXPECT_TRUE(f.a->IsHighlighted());
    f.backend.MouseDown();
    f.Step();
    f.backend.MouseUp();
    f.Step();
    // One frame more than the click needs, so that a wrongly sent exit after the release would
    // show up in the journal.
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.up-over", "A.click"}));
    EXPECT_TRUE(f.a->IsHighlighted()) << "the mouse stays over the button after its click";
    f.backend.MouseMove(TwoButtons::ON_B);
    f.Step();
    f.backend.MouseMove(TwoButtons::OFF);
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.up-over", "A.click", "A.exit",
                                    "B.enter", "B.exit"}));
    EXPECT_EQ(f.clicksA, 1);
}

// The pointer still hovers, which explains the single enter; the right button adds neither a down,
// an up nor a click to it.
TEST(PointerDispatch, OnlyTheLeftMouseButtonPresses) {
    TwoButtons f;
    f.backend.MouseMove(TwoButtons::ON_A);
    f.backend.MouseDown(MouseButton::Right);
    f.Step();
    f.backend.MouseUp(MouseButton::Right);
    f.Step();
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter"}));
}

TEST(PointerDispatch, EachFingerIsItsOwnPointer) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerDown(2, TwoButtons::ON_B);
    f.Step();
    EXPECT_TRUE(f.a->IsPressed());
    EXPECT_TRUE(f.b->IsPressed());
    f.backend.FingerUp(2, TwoButtons::ON_B);
    f.Step();
    EXPECT_EQ(f.clicksB, 1);
    EXPECT_EQ(f.clicksA, 0);
    EXPECT_TRUE(f.a->IsPressed()) << "the other finger's release leaves A pressed";
    f.backend.FingerUp(1, TwoButtons::ON_A);
    f.Step();
    EXPECT_EQ(f.clicksA, 1);

    // A second finger on a button already pressed, released first, still belongs to itself.
    f.j.Clear();
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerDown(2, {200, 180});
    f.Step();
    // Both events fall into one frame: finger 2 lifts over A while finger 1 slides off it. Finger
    // 1's later release is off the button and adds no click, so the count goes from 1 to 2 and not
    // to 3.
    f.backend.FingerUp(2, {200, 180});
    f.backend.FingerMove(1, TwoButtons::OFF);
    f.Step();
    f.backend.FingerUp(1, TwoButtons::OFF);
    f.Step();
    EXPECT_EQ(f.clicksA, 2) << "finger 2's own press and release click";
}

// Both ways of losing a pointer end the press in the same order, up and then exit. The element is
// thus not left pressed, although no ordinary release was ever queued.
TEST(PointerDispatch, ACancelledTouchOrAVanishedMouseLetsGoWithoutClick) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerCancel(1);
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.up", "A.exit"}))
        << "the release is over nothing, so no element takes it for a click";

    f.j.Clear();
    f.backend.MouseMove(TwoButtons::ON_B);
    f.backend.MouseDown();
    f.Step();
    // No MouseUp is queued; the mouse's disappearance alone has to produce the release.
    f.backend.GetInput().SetMousePresent(false);
    f.Step();
    EXPECT_EQ(f.j.entries, (Entries{"B.enter", "B.down", "B.up", "B.exit"}));
    EXPECT_EQ(f.clicksA + f.clicksB, 0);
}

TEST(PointerDispatch, AButtonDisabledMidPressDoesNotClickEvenWhenEnabledAgain) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.a->SetEnabled(false);
    // The frame spent disabled is what drops the press. Enabling the button before the finger
    // lifts does not bring it back, so the release finds nothing to click.
    f.Step();
    f.a->SetEnabled(true);
    f.backend.FingerUp(1, TwoButtons::ON_A);
    f.Step();
    EXPECT_EQ(f.clicksA, 0);
    f.Tap(TwoButtons::ON_A);
    EXPECT_EQ(f.clicksA, 1) << "a fresh press clicks";
}

TEST(PointerDispatch, NonInteractableButtonStillTakesThePointerButDoesNotClick) {
    TwoButtons f;
    f.a->SetInteractable(false);
    f.Tap(TwoButtons::ON_A);
    EXPECT_EQ(f.clicksA, 0);
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.up-over", "A.click", "A.exit"}))
        << "the element still gets its calls; only the button ignores them";

    auto* group = f.a->Object().AddComponent<CanvasGroup>();
    // The button's own flag is switched back on, so that the group is the one thing left that can
    // hold the click back.
    f.a->SetInteractable(true);
    group->SetInteractable(false);
    f.Tap(TwoButtons::ON_A);
    EXPECT_EQ(f.clicksA, 0) << "a group that is not interactable silences the button below";
}

TEST(PointerDispatch, InactiveObjectsAndDisabledComponentsReceiveNothing) {
    TwoButtons f;
    f.b->Object().SetActive(false);
    f.Tap(TwoButtons::ON_B);
    EXPECT_TRUE(f.j.entries.empty());

    // Disabled handler components are skipped; the press falls to the next taker above.
    Journal pj;
    RectTransform* panel = f.Box("Panel", 0, 1000, 1000, 1000);
    panel->Object().AddComponent<PointerRecorder>(pj, "Panel");
    // The child covers x 100..300 and y 1100..1300 on the screen, well clear of the two buttons,
    // so the tap at (150, 1150) hits it first and has to climb to the panel.
    RectTransform* child = f.Box("Child", 100, 100, 200, 200, panel);
    auto* childRecorder = child->Object().AddComponent<PointerRecorder>(pj, "Child");
    childRecorder->SetEnabled(false);
    f.Tap({150, 1150});
    EXPECT_EQ(pj.entries,
              (Entries{"Panel.enter", "Panel.down", "Panel.up", "Panel.click", "Panel.exit"}))
        << "the hit is the child, so the panel's release is not over the panel itself";
}

TEST(PointerDispatch, AnObjectHiddenMidPressNeedsAFreshPress) {
    TwoButtons f;
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    f.a->Object().SetActive(false);
    // A frame has to run while the object is hidden, so that the dispatcher sees it gone and
    // forgets the press. The second enter in the journal then comes from showing it again under
    // the resting finger.
    f.Step();
    f.a->Object().SetActive(true);
    f.Step();
    f.backend.FingerUp(1, TwoButtons::ON_A);
    f.Step();
    EXPECT_EQ(f.clicksA, 0);
    EXPECT_EQ(f.j.entries, (Entries{"A.enter", "A.down", "A.enter", "A.exit"}))
        << "no release or click reaches it; it is entered afresh while the finger is there";
}

// The taker of a press and the object that was hit can differ. Over the icon the hit is the icon,
// so the button gets a plain "up", yet still the click, since it took both press and release. Over
// the label, which covers x 300..500, the hit is the button itself and the release becomes
// "up-over".
TEST(PointerDispatch, PressGoesToTheNearestTakerAboveTheHitAndLabelsLetItThrough) {
    UiFixture f;
    Journal j;
    int clicks = 0;
    UiButton* button = f.Button("Button", 100, 100, 400, 200, j, clicks);
    RectTransform* rect = RectTransform::Find(button->Object());
    // An icon that takes hits but has no handlers: the press still reaches the button.
    RectTransform* icon = f.Box("Icon", 0, 0, 100, 100, rect);
    // A label that takes no hits: the pointer sees the button itself there.
    RectTransform* label = RectTransform::Create(&rect->Object(), "Label");
    label->SetAnchors({0, 0}, {0, 0});
    label->SetPivot({0, 0});
    label->SetAnchoredPosition({200, 0});
    label->SetSizeDelta({200, 200});
    label->Object().AddComponent<UiText>()->SetHitTarget(false);
    f.Step();
    EXPECT_EQ(f.ui->HitTest({150, 150}), &icon->Object());
    EXPECT_EQ(f.ui->HitTest({350, 150}), &button->Object());

    f.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(j.entries,
              (Entries{"Button.enter", "Button.down", "Button.up", "Button.click", "Button.exit"}));
    j.Clear();
    f.Tap({350, 150});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(j.entries, (Entries{"Button.enter", "Button.down", "Button.up-over", "Button.click",
                                  "Button.exit"}));
}

// Records in its per-frame call whether the first finger is over the UI.
class OverUiProbe : public Component {
public:
    // Has to be set before the first frame with a touch, since OnFrame calls through it.
    UiSystem* ui = nullptr;
    std::vector<int> answers;  // -1: no touch this frame
protected:
    // Adds one answer per call, so the list reads as a frame-by-frame history. It looks at the
    // first touch in the list alone, which is enough for a test with a single finger down.
    void OnFrame() override {
        const InputState& input = GetScene().GetInput();
        if (input.touches.empty()) {
            answers.push_back(-1);
            return;
        }
        answers.push_back(ui->IsPointerOverUi(input.touches[0].fingerId) ? 1 : 0);
    }
};

// The probe asks from inside the frame, not after it, so the answer must already be right when
// components get their per-frame call. In the frame of the release the touch is still listed and
// still counts as over A; one frame later it is gone, giving -1.
TEST(PointerDispatch, IsPointerOverUiIsTrueInATouchsFirstFrameAndPerFinger) {
    TwoButtons f;
    auto* probe = f.scene.CreateObject("probe")->AddComponent<OverUiProbe>();
    probe->ui = f.ui;
    f.backend.FingerDown(7, TwoButtons::ON_A);
    f.Step();
    f.backend.FingerUp(7, TwoButtons::ON_A);
    f.Step();
    f.Step();
    EXPECT_EQ(probe->answers, (std::vector<int>{1, 1, -1})) << "began, ended, gone";

    f.backend.FingerDown(8, TwoButtons::OFF);
    f.backend.FingerDown(9, TwoButtons::ON_B);
    f.Step();
    EXPECT_FALSE(f.ui->IsPointerOverUi(8));
    EXPECT_TRUE(f.ui->IsPointerOverUi(9));
    EXPECT_FALSE(f.ui->IsPointerOverUi(10)) << "a finger that is not down is over nothing";
    EXPECT_FALSE(f.ui->IsPointerOverUi(UiSystem::MOUSE_POINTER_ID)) << "the mouse is outside";
    f.backend.MouseMove(TwoButtons::ON_B);
    f.Step();
    EXPECT_TRUE(f.ui->IsPointerOverUi(UiSystem::MOUSE_POINTER_ID));
}

TEST(PointerDispatch, IsPointerOverUiCountsBlockingGroupsWhateverTheirAlpha) {
    TwoButtons f;
    auto* group = f.a->Object().AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    f.backend.FingerDown(1, TwoButtons::ON_A);
    f.Step();
    EXPECT_TRUE(f.ui->IsPointerOverUi(1)) << "an invisible screen still covers the board";
    // No Step follows before the next check: the query has to use the group's present setting and
    // not one remembered from the last frame.
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(f.ui->IsPointerOverUi(1)) << "a group that lets the pointer through does not";
    f.backend.FingerUp(1, TwoButtons::ON_A);
    f.Step();

    // Not blocking also keeps the element out of dispatch: the press falls through to what
    // is drawn below it.
    Journal under;
    RectTransform* back = f.Box("Back", 0, 0, 1000, 400);
    // A new box is the last sibling and would cover A, so it would get the press whatever the
    // group does. Putting it first places it behind A, and the press can reach it only through the
    // group.
    back->Object().SetSiblingIndex(0);
    back->Object().AddComponent<PointerRecorder>(under, "Back");
    f.j.Clear();
    f.Tap(TwoButtons::ON_A);
    EXPECT_TRUE(f.j.entries.empty());
    EXPECT_EQ(under.entries,
              (Entries{"Back.enter", "Back.down", "Back.up-over", "Back.click", "Back.exit"}));
}

TEST(PointerDispatch, HigherCanvasesAndLaterSiblingsAreOnTop) {
    UiFixture f;
    Canvas* over = Canvas::Create(f.scene, "Over");
    over->SetSortOrder(1);
    Canvas* under = Canvas::Create(f.scene, "Under");  // created later, but sorted below
    under->SetSortOrder(-1);
    RectTransform* top = f.Box("Top", 0, 0, 100, 100, over->Rect());
    f.Box("Bottom", 0, 0, 100, 100, under->Rect());
    // A covers x 0..100 and B x 50..150, so x 25 is on A alone and x 75 on both. Top and Bottom
    // share A's place on the other canvases, which lets the same point test the order of canvases.
    RectTransform* a = f.Box("A", 0, 0, 100, 100);
    RectTransform* b = f.Box("B", 50, 0, 100, 100);
    f.Step();
    EXPECT_EQ(f.ui->HitTest({25, 50}), &top->Object());
    top->Object().SetActive(false);
    EXPECT_EQ(f.ui->HitTest({25, 50}), &a->Object()) << "the default canvas is over the lower one";
    EXPECT_EQ(f.ui->HitTest({75, 50}), &b->Object()) << "a later sibling covers an earlier one";
    // Moving B to the front of the sibling list puts it below A, and the hit changes without
    // another frame.
    b->Object().SetSiblingIndex(0);
    EXPECT_EQ(f.ui->HitTest({75, 50}), &a->Object());
}
