// The game screen as GameScene builds it, with a picture open, in phone, tall phone (with a
// notch), tablet and desktop windows and mirrored for Arabic: every control lies inside the safe
// area, none covers another, the clear dialog's card fits, and on portrait screens every touch
// target is at least 44 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "screens/GamePanel.h"
#include "support/FindNamed.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

// One row of the window table. Sizes are in pixels, and y grows upward from the bottom edge, which
// is why a notch shortens the safe area's height and leaves its origin at 0.
struct Window {
    const char* name;
    int width, height;
    int notch;  // pixels at the top outside the safe area
    const char* language;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Window.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

// The smallest rectangle around both, including any gap between them: x 0 to 10 and x 8 to 14 give
// 0 to 14.
UiRect Union(const UiRect& a, const UiRect& b) {
    return UiRect::FromCorners(
        {std::min(a.x, b.x), std::min(a.y, b.y)},
        {std::max(a.x + a.width, b.x + b.width), std::max(a.y + a.height, b.y + b.height)});
}

// The shared part must exceed half a pixel both ways, so touching edges and rounding pass: x 0 to
// 100 against 99.6 to 150 shares only 0.4.
bool Overlap(const UiRect& a, const UiRect& b) {
    const UiRect both = UiRect::Intersect(a, b);
    return both.width > 0.5f && both.height > 0.5f;
}

struct Control {
    std::string name;
    UiRect rect;
};

// Member order matters: the log listens before the launch starts, the folder exists before its
// path is used, and the references below bind into an already built launch. Destruction runs
// backwards, so the game goes before its folder.
class GameScreenLayout : public ::testing::TestWithParam<Window> {
protected:
    LogCapture log;
    TempFolder data;
    // The window is copied into the callback; googletest sets the parameter before it constructs
    // the fixture, so GetParam works in a member initializer.
    GameLaunch launch{data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      [w = GetParam()](Scene&, HeadlessBackend& b) {
                          b.SetScreenSize(w.width, w.height);
                          b.SetSafeArea({0, 0, w.width, w.height - w.notch});
                          b.GetPlatform().language = w.language;
                      }};
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;
    // Null until SetUp has run; RectOf dereferences it.
    SceneObject* panel = nullptr;

    void SetUp() override {
        game->OpenOnStart(2, 4);  // five colours
        // 90 frames are 1.5 seconds of game time, so rectangles are read after the opening has
        // played.
        backend.Steps(90, 1.0f / 60.0f);
        panel = &game->gamePanel->Object();
        ASSERT_TRUE(panel);
    }
    // A scope limits the search to one part of the panel. A missing object records a failure and
    // yields a default rectangle, so the test goes on and reports the other controls too.
    UiRect RectOf(const std::string& name, const std::string& scope = "") {
        SceneObject* object =
            scope.empty() ? FindNamed(*panel, name) : FindNamedIn(*panel, scope, name);
        EXPECT_TRUE(object) << name;
        RectTransform* r = object ? RectTransform::Find(*object) : nullptr;
        return r ? r->ScreenRect() : UiRect{};
    }
    // The controls a player sees while stitching, as the screen shows them.
    std::vector<Control> Controls() {
        // Track and star become one entry, so the pairwise check does not report the star for
        // lying on its own track.
        std::vector<Control> controls;
        for (const char* name : {"ButtonMenu", "ButtonClear", "ButtonPen", "ButtonHand",
                                 "ButtonPlus", "ButtonMinus", "ColorsPanel"}) {
            controls.push_back({name, RectOf(name)});
        }
        // The progress bar shows as its track with the star over one end.
        controls.push_back({"progress", Union(RectOf("Track"), RectOf("Star"))});
        return controls;
    }
};

// The same on phones and tablets, where fingers need room.
class TouchScreenLayout : public GameScreenLayout {};

}  // namespace

TEST_P(GameScreenLayout, ControlsStayInsideTheSafeAreaAndClearOfEachOther) {
    const Window& w = GetParam();
    // Must match the area given to the backend: the tall phone's 1600 less 80 leaves y 0 to 1520.
    const UiRect safe{0, 0, static_cast<float>(w.width), static_cast<float>(w.height - w.notch)};
    const std::vector<Control> controls = Controls();
    for (const Control& c : controls) {
        // A control of no width would slip through the bounds and overlap checks below.
        EXPECT_GT(c.rect.width, 0) << c.name;
        EXPECT_GE(c.rect.x, safe.x - 0.5f) << c.name;
        EXPECT_GE(c.rect.y, safe.y - 0.5f) << c.name;
        EXPECT_LE(c.rect.x + c.rect.width, safe.x + safe.width + 0.5f) << c.name;
        EXPECT_LE(c.rect.y + c.rect.height, safe.y + safe.height + 0.5f) << c.name;
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        // Starting after i compares each pair once and no control with itself: 8 controls make 28
        // pairs.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(Overlap(controls[i].rect, controls[j].rect))
                << controls[i].name << " and " << controls[j].name;
        }
    }
    // The menu button sits in the corner of the reading direction's end, the bar at its start.
    const bool mirrored = std::string(w.language) == "ar";
    // One comparison covers both directions: the menu button must be left of the track in Arabic
    // and must not be in other languages.
    EXPECT_EQ(RectOf("ButtonMenu").x < RectOf("Track").x, mirrored);

    // Scoped because a card's name alone may match another dialog's. This test does not open the
    // dialog, so the card is measured as laid out before that.
    const UiRect card = RectOf("Card", "ClearPanel");
    EXPECT_GE(card.x, 0);
    EXPECT_LE(card.x + card.width, static_cast<float>(w.width));
    EXPECT_GE(card.y, 0);
    EXPECT_LE(card.y + card.height, safe.height);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_P(TouchScreenLayout, TouchTargetsAreBigEnoughForAFinger) {
    constexpr float FINGER = 44;
    for (const char* name :
         {"ButtonMenu", "ButtonClear", "ButtonPen", "ButtonHand", "ButtonPlus", "ButtonMinus"}) {
        const UiRect r = RectOf(name);
        EXPECT_GE(r.width, FINGER) << name;
        EXPECT_GE(r.height, FINGER) << name;
    }
    for (const char* name : {"Yes", "No"}) {
        EXPECT_GE(RectOf(name).width, FINGER) << name;
    }
    ColorsPanel* palette = game->colorsPanel;
    // An empty palette would let the loop below pass without checking anything.
    ASSERT_GT(palette->EntryCount(), 0u);
    for (size_t i = 0; i < palette->EntryCount(); ++i) {
        const UiRect r = palette->Entry(i)->Transform()->ScreenRect();
        EXPECT_GE(r.width, FINGER) << "colour " << i;
        EXPECT_GE(r.height, FINGER) << "colour " << i;
    }
}

namespace {

const Window PHONE{"phone", 540, 960, 0, "en"};
const Window PHONE_AR{"phone_ar", 540, 960, 0, "ar"};
const Window TALL_PHONE{"tall_phone_notch", 720, 1600, 80, "ru"};
const Window TABLET{"tablet", 768, 1024, 0, "en"};

// The result becomes part of the test's name, so window names must be unique and hold only
// letters, digits and underscores.
std::string NameOf(const ::testing::TestParamInfo<Window>& param) {
    return param.param.name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(windows, GameScreenLayout,
                         ::testing::Values(PHONE, PHONE_AR, TALL_PHONE, TABLET,
                                           Window{"desktop", 1280, 720, 0, "en"},
                                           Window{"desktop_ar", 1280, 720, 0, "ar"},
                                           Window{"desktop_full_hd", 1920, 1080, 0, "en"},
                                           Window{"uhd", 3840, 2160, 0, "en"},
                                           Window{"small_square", 320, 320, 0, "en"},
                                           Window{"strip_1_to_4", 320, 1280, 0, "en"},
                                           Window{"strip_4_to_1", 1280, 320, 0, "en"},
                                           Window{"low_wide", 1600, 300, 0, "en"}),
                         NameOf);
// Tests of the base fixture are not inherited by this suite, so only the finger size test runs
// here, on the four portrait windows.
INSTANTIATE_TEST_SUITE_P(touch, TouchScreenLayout,
                         ::testing::Values(PHONE, PHONE_AR, TALL_PHONE, TABLET), NameOf);
