// The whole game scene in English and in Arabic: what points or sits along the reading
// direction follows it. Arabic mirrors the palette swatches' count badge into the top-right
// corner, and the pill buttons' direction icons (the tutorial's skip, the exit and review
// dialogs' back arrows) go to their pill's right end and point the other way.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "screens/CanvasController.h"
#include "screens/HelpPanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

namespace {

// Runs the whole scene headless once per language, lets it advance some frames, then compares the
// screen rectangles of an icon and its pill, or of a badge and its swatch. Objects are reached by
// name through FindPath and compared by their centres through CentreX. Each direction check sets a
// measured flag against Rtl(), so one test body demands the mirrored layout for "ar" and the
// opposite one for "en".
SceneObject* FindPath(SceneObject& root, std::initializer_list<const char*> path) {
    SceneObject* at = &root;
    for (const char* name : path) {
        SceneObject* next = nullptr;
        for (size_t i = 0; at && i < at->ChildCount() && !next; ++i) {
            if (at->Child(i)->Name() == name) {
                next = at->Child(i);
            }
        }
        EXPECT_TRUE(next) << name;
        at = next;
        if (!at) {
            return nullptr;
        }
    }
    return at;
}

float CentreX(const RectTransform& r) {
    const UiRect s = r.ScreenRect();
    return s.x + s.width * 0.5f;
}

// Members are built in declaration order: the folder must exist before `launch` takes its path,
// and `backend` and `game` refer into `launch`, so they follow it. Destruction runs the other way,
// so the game ends before its folder and the log capture do.
struct Launch {
    LogCapture log;
    TempFolder data;
    GameLaunch launch;
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    explicit Launch(const char* language)
        : launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                 [language](Scene&, HeadlessBackend& b) {
                     b.SetScreenSize(540, 960);
                     b.GetPlatform().language = language;
                 }) {}
    // The UI canvas, under the scene's root.
    SceneObject& Canvas() {
        SceneObject* at = &game->canvasController->CurrentHelpPanel()->Object();
        // Climbs until the parent is the root itself: from a panel under root > canvas > panel it
        // stops at the canvas. The help panel must exist, which the test asserts before it calls
        // this.
        while (at->Parent() && at->Parent()->Parent()) {
            at = at->Parent();
        }
        return *at;
    }
};

// Where a pill's icon stands in its pill and which way it points.
struct PillIcon {
    bool atRightEnd;
    bool mirrored;
};

PillIcon IconOf(SceneObject* pill) {
    SceneObject* icon = pill ? FindPath(*pill, {"Content", "Icon"}) : nullptr;
    RectTransform* r = icon ? RectTransform::Find(*icon) : nullptr;
    RectTransform* p = pill ? RectTransform::Find(*pill) : nullptr;
    if (!r || !p) {
        ADD_FAILURE() << "no pill icon";
        // Both flags false is also what English expects, so only the failure recorded above keeps
        // a missing icon from passing there.
        return {};
    }
    const UiRect inner = r->ScreenRect();
    const UiRect outer = p->ScreenRect();
    // Orders the edges so that a negative width works too: x 100 with width -20 gives left 80 and
    // right 100.
    const float left = std::min(inner.x, inner.x + inner.width);
    const float right = std::max(inner.x, inner.x + inner.width);
    EXPECT_GE(left, outer.x - 0.5f) << pill->Name() << ": the icon stays inside its pill";
    EXPECT_LE(right, outer.x + outer.width + 0.5f) << pill->Name();
    // Reads the icon's own scale only; a flip applied to a parent would not count as mirrored.
    return {CentreX(*r) > CentreX(*p), r->LocalScale().x < 0};
}

class RightToLeftLayout : public ::testing::TestWithParam<const char*> {
protected:
    // Built into a string because comparing two `const char*` would compare addresses, not text.
    bool Rtl() const { return std::string(GetParam()) == "ar"; }
};

}  // namespace

TEST_P(RightToLeftLayout, TheDialogsArrowsAndTheSkipIconFollowTheReadingDirection) {
    Launch l(GetParam());  // a first start: the tutorial shows
    l.backend.Steps(30);
    HelpPanel* help = l.game->canvasController->CurrentHelpPanel();
    ASSERT_NE(help, nullptr);
    SceneObject* skip = &help->SkipButton()->Object();
    const PillIcon skipIcon = IconOf(skip);
    EXPECT_EQ(skipIcon.atRightEnd, Rtl());
    EXPECT_EQ(skipIcon.mirrored, Rtl());
    // FindPath does not ask whether an object is active, so the dialogs' layout is read without
    // opening them.
    for (auto path : {std::initializer_list<const char*>{"ExitPanel", "Card", "No"},
                      std::initializer_list<const char*>{"ReviewHolder", "ReviewDialog", "Card", "Later"}}) {
        SceneObject* pill = FindPath(l.Canvas(), path);
        const PillIcon arrow = IconOf(pill);
        EXPECT_EQ(arrow.atRightEnd, Rtl()) << (pill ? pill->Name() : "");
        EXPECT_EQ(arrow.mirrored, Rtl()) << "the back arrow points along the reading direction";
    }
}

TEST_P(RightToLeftLayout, ThePaletteCountBadgeSitsInTheSwatchsStartCorner) {
    Launch l(GetParam());
    l.game->OpenOnStart(2, 4);  // five colours
    l.backend.Steps(90);
    ColorsPanel* palette = l.game->colorsPanel;
    ASSERT_GT(palette->EntryCount(), 1u);
    for (size_t i = 0; i < palette->EntryCount(); ++i) {
        ColorPalette* entry = palette->Entry(i);
        // Stops the test on a missing badge, since the next line dereferences it.
        ASSERT_TRUE(entry->CountBadge() && entry->CountBadge()->Object().ActiveInHierarchy());
        const float badge = CentreX(*entry->CountBadge());
        const float swatch = CentreX(*entry->Transform());
        EXPECT_EQ(badge > swatch, Rtl()) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(languages, RightToLeftLayout, ::testing::Values("en", "ar"));
