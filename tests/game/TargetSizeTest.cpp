// Every control the layout report names stays large enough to hit on every window shape, with a
// finger (44 px) and with a mouse (32 px): on the game screen its buttons and palette chips, on
// the menu its buttons, drawer tabs and tiles. Each is on the screen (tabs and tiles scroll, so
// only across their strip), and no two of them cover each other. On a wide window the menu's
// tiles are at least 160 px across and a row holds as many of them as the window fits. The
// menu's dialogs stand whole between the banner and the top, at full size wherever they fit; the
// settings dialog's buttons stay large enough to hit there (in columns on a short wide window). A
// finger used on a screen with a mouse (or the mouse after fingers) resizes the controls for
// it once the tap is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "menu/MorePanel.h"
#include "screens/CanvasController.h"
#include "screens/CardRowsLayout.h"
#include "support/LayoutBlock.h"
#include "support/ReportedGame.h"
#include "uikit/MyButton.h"

namespace {

using layout::Block;
using layout::Rect;

struct Shape {
    const char* name;
    int width, height;
    bool touch;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

constexpr int TOUCH_PX = 44;
constexpr int MOUSE_PX = 32;
constexpr int WIDE_TILE_PX = 160;

// The report rounds each rectangle to whole pixels; a side may lose one to the rounding.
constexpr int ROUNDING = 1;

// What the report says about one control.
struct Target {
    std::string key;
    Rect rect;
    bool sized = true;           // a control to hit (the progress bar is only in the way)
    bool scrollsAcross = false;  // a drawer tab: its strip scrolls sideways
    bool scrollsDown = false;    // a tile: the grid scrolls up and down
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The part of `r` inside `clip` (an empty rectangle when they do not meet).
Rect Clip(const Rect& r, const Rect& clip) {
    const int x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    const int x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.Top(), clip.Top());
    return Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::vector<Target> TargetsOf(const Block& block) {
    std::vector<Target> targets;
    // The game screen's progress bar is reported under the menu too, where it does not show.
    const bool menu = block.Has("menu");
    for (const char* kind : {"button", "colour", "progress"}) {
        if (menu && std::string(kind) == "progress") {
            continue;
        }
        for (const std::string& key : block.Keys(kind)) {
            targets.push_back({key, block.RectOf(key), std::string(kind) != "progress"});
        }
    }
    for (const std::string& key : block.Keys("tab")) {
        Target t{key, block.RectOf(key)};
        t.scrollsAcross = true;
        targets.push_back(t);
    }
    for (const char* kind : {"tile", "more"}) {
        for (const std::string& key : block.Keys(kind)) {
            std::istringstream words(block.lines.at(key));
            Rect r;
            words >> r.x >> r.y >> r.w >> r.h;
            Target t{key, r};
            t.scrollsDown = true;
            targets.push_back(t);
        }
    }
    return targets;
}

void ExpectTargetsHittable(const Block& block, const Shape& shape) {
    const int least = (shape.touch ? TOUCH_PX : MOUSE_PX) - ROUNDING;
    const Rect screen{0, 0, shape.width, shape.height};
    // Tiles show through the grid's viewport; what scrolled out of it cannot be hit.
    const Rect grid = block.Has("menu") ? block.RectOf("menu") : screen;
    std::vector<Target> targets = TargetsOf(block);
    ASSERT_FALSE(targets.empty());
    for (Target& t : targets) {
        SCOPED_TRACE(t.key);
        if (t.sized) {
            EXPECT_GE(t.rect.w, least) << "wide enough to hit";
            EXPECT_GE(t.rect.h, least) << "tall enough to hit";
        }
        if (t.scrollsDown) {
            EXPECT_GE(t.rect.x, 0);
            EXPECT_LE(t.rect.x + t.rect.w, shape.width);
            t.rect = Clip(t.rect, grid);
        } else if (t.scrollsAcross) {
            EXPECT_GE(t.rect.y, 0);
            EXPECT_LE(t.rect.Top(), shape.height);
            t.rect = Clip(t.rect, screen);
        } else {
            EXPECT_TRUE(t.rect.Inside(screen)) << "on the screen";
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        for (size_t j = i + 1; j < targets.size(); ++j) {
            EXPECT_FALSE(Overlap(targets[i].rect, targets[j].rect))
                << targets[i].key << " covers " << targets[j].key;
        }
    }
}

class TargetSize : public ::testing::TestWithParam<Shape> {};

const Shape SHAPES[] = {
    {"phone_mouse", 540, 960, false},     {"phone_touch", 540, 960, true},
    {"short_mouse", 1000, 400, false},    {"short_touch", 1000, 400, true},
    {"wide_mouse", 1280, 720, false},     {"wide_touch", 1280, 720, true},
    {"big_mouse", 1920, 1080, false},     {"big_touch", 1920, 1080, true},
    {"small_mouse", 400, 800, false},     {"small_touch", 400, 800, true},
    {"laptop_mouse", 1280, 600, false},   {"laptop_touch", 1280, 600, true},
    {"landscape_mouse", 800, 480, false}, {"landscape_touch", 800, 480, true},
};

// The game on its own save at the shape's size, with a finger or a mouse from its first frame.
struct ShapedGame {
    ReportedGame run;
    ShapedGame(const Shape& shape, bool openPicture)
        : run(shape.width, shape.height, openPicture, true, true, 2, 0) {
        run.backend->GetInput().SetMousePresent(!shape.touch);
        run.backend->RunFor(5.0);
    }
};

// Every button shown on `card` (and below it), by its object's name.
void CollectButtons(const SceneObject& object, std::vector<const SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (object.GetComponent<UiButton>() || object.GetComponent<MyButton>()) {
        out.push_back(&object);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectButtons(*object.Child(i), out);
    }
}

// A dialog's buttons are large enough to hit, whole inside the window and apart.
void ExpectCardButtonsHittable(RectTransform* card, const Shape& shape) {
    const float least = static_cast<float>((shape.touch ? TOUCH_PX : MOUSE_PX) - ROUNDING);
    std::vector<const SceneObject*> buttons;
    CollectButtons(card->Object(), buttons);
    ASSERT_FALSE(buttons.empty());
    std::vector<UiRect> rects;
    for (const SceneObject* button : buttons) {
        SCOPED_TRACE(button->Name());
        const UiRect r = RectTransform::Find(*button)->ScreenRect();
        EXPECT_GE(r.width, least) << "wide enough to hit";
        EXPECT_GE(r.height, least) << "tall enough to hit";
        EXPECT_GE(r.x, -ROUNDING);
        EXPECT_GE(r.y, -ROUNDING);
        EXPECT_LE(r.x + r.width, static_cast<float>(shape.width + ROUNDING));
        EXPECT_LE(r.y + r.height, static_cast<float>(shape.height + ROUNDING));
        for (size_t j = 0; j < rects.size(); ++j) {
            const UiRect& o = rects[j];
            const bool apart = r.x + r.width <= o.x + ROUNDING || o.x + o.width <= r.x + ROUNDING ||
                               r.y + r.height <= o.y + ROUNDING || o.y + o.height <= r.y + ROUNDING;
            EXPECT_TRUE(apart) << "covers " << buttons[j]->Name();
        }
        rects.push_back(r);
    }
}

}  // namespace

TEST_P(TargetSize, target_size_GameScreenControlsStayHittable) {
    const Shape& shape = GetParam();
    ShapedGame game(shape, true);
    const Block block = game.run.Last();
    ASSERT_TRUE(block.Has("board"));
    ASSERT_FALSE(block.Keys("colour").empty());
    EXPECT_GE(block.Keys("button").size(), 9u) << "every side button reported";
    ExpectTargetsHittable(block, shape);
}

TEST_P(TargetSize, target_size_MenuControlsStayHittable) {
    const Shape& shape = GetParam();
    ShapedGame game(shape, false);
    const Block block = game.run.Last();
    ASSERT_TRUE(block.Has("menu"));
    ASSERT_FALSE(block.Keys("tile").empty());
    ASSERT_FALSE(block.Keys("tab").empty());
    ExpectTargetsHittable(block, shape);
}

TEST_P(TargetSize, target_size_AWideMenuShowsLargeTilesInRowsThatFillIt) {
    const Shape& shape = GetParam();
    if (shape.width * 5 < shape.height * 4) {
        GTEST_SKIP() << "a phone's grid keeps its own tiles";
    }
    ShapedGame game(shape, false);
    const Block block = game.run.Last();
    const std::vector<std::string> keys = block.Keys("tile");
    ASSERT_GE(keys.size(), 2u);
    std::set<int> columns, rows;
    int width = 0, gap = shape.width;
    std::vector<Rect> tiles;
    for (const std::string& key : keys) {
        std::istringstream words(block.lines.at(key));
        Rect r;
        words >> r.x >> r.y >> r.w >> r.h;
        EXPECT_GE(r.w, WIDE_TILE_PX - ROUNDING) << key;
        columns.insert(r.x);
        rows.insert(r.y);
        width = r.w;
        tiles.push_back(r);
    }
    for (size_t i = 1; i < tiles.size(); ++i) {
        if (tiles[i].y == tiles[0].y) {
            gap = std::min(gap, std::abs(tiles[i].x - tiles[i - 1].x) - width);
        }
    }
    const int perRow = static_cast<int>(columns.size());
    if (rows.size() == 1) {
        EXPECT_EQ(perRow, static_cast<int>(keys.size())) << "one row holds every tile";
    } else {
        // One more column would not fit inside the grid's small side margins.
        EXPECT_GT((perRow + 1) * width + perRow * gap, shape.width * 96 / 100)
            << perRow << " columns of " << width << " px";
    }
}

TEST_P(TargetSize, target_size_MenuDialogsStandWholeAboveTheBanner) {
    const Shape& shape = GetParam();
    ShapedGame game(shape, false);
    CanvasController* canvas = game.run.game->canvasController;
    const float banner = game.run.BannerTop();
    ASSERT_GT(banner, 0) << "the banner shows under the menu";
    struct Dialog {
        const char* name;
        std::string_view open;
        std::string_view close;  // none: the last one, left open
        RectTransform* card;
    };
    const Dialog dialogs[] = {
        {"settings", Events::CLICK_SETTINGS, Events::CLICK_BACK_SETTINGS, canvas->SettingsBox()},
        {"more", Events::CLICK_MORE, Events::CLICK_BACK_MORE,
         game.run.game->morePanel->InsidePanel()},
        {"exit", Events::CLICK_EXIT, {}, canvas->ExitBox()},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.card, nullptr);
        EventManager::TriggerEvent(d.open);
        game.run.backend->RunFor(1.0);
        ASSERT_TRUE(d.card->Object().ActiveInHierarchy());
        const UiRect r = d.card->ScreenRect();
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(shape.width));
        EXPECT_GE(r.y, banner - ROUNDING) << "clear of the banner";
        EXPECT_LE(r.y + r.height, static_cast<float>(shape.height) + ROUNDING);
        // A card is made smaller only where the window is too short for it.
        const float scale = d.card->LocalScale().y;
        if (scale < 1) {
            // Shrunk only as far as the room asks: the card spans the room one way.
            const float margin =
                CanvasController::CARD_SAFE_MARGIN * d.card->RootCanvas()->ScaleFactor();
            const float high = static_cast<float>(shape.height) - banner - 2 * margin;
            const float wide = static_cast<float>(shape.width) - 2 * margin;
            EXPECT_TRUE(r.height >= high - ROUNDING || r.width >= wide - ROUNDING)
                << r.width << "x" << r.height << " in a room of " << wide << "x" << high;
        }
        if (shape.height >= 960) {
            EXPECT_FLOAT_EQ(scale, 1) << "a tall window shows the card at full size";
        }
        if (d.card == canvas->SettingsBox()) {
            // Short wide windows spread the rows over columns rather than shrink them.
            ExpectCardButtonsHittable(d.card, shape);
            if (shape.height >= 960) {
                EXPECT_EQ(d.card->Object().GetComponent<CardRowsLayout>()->Columns(), 1)
                    << "a tall window keeps the rows in one column";
            }
        }
        if (!d.close.empty()) {
            EventManager::TriggerEvent(d.close);
            game.run.backend->RunFor(1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(windows, TargetSize, ::testing::ValuesIn(SHAPES),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

namespace {

// A game started with a mouse takes finger-sized controls after the first tap, and the
// mouse-sized ones again once the mouse moves.
void ExpectPointerSwitch(const Shape& shape) {
    ShapedGame game(shape, true);
    HeadlessBackend& backend = *game.run.backend;
    CanvasController* canvas = game.run.game->canvasController;
    const Block mouse = game.run.Last();
    ASSERT_FALSE(canvas->HasTouchTargets());
    // A finger on the title bar's empty middle: nothing there takes the tap.
    const Vec2 where{shape.width * 0.5f, shape.height - 4.0f};
    backend.GetInput().FingerDown(1, where);
    backend.Step();
    EXPECT_FALSE(canvas->HasTouchTargets()) << "the tap ends with the controls it began on";
    backend.GetInput().FingerUp(1, where);
    backend.RunFor(1.0);
    EXPECT_TRUE(canvas->HasTouchTargets());
    const Block touch = game.run.Last();
    ExpectTargetsHittable(touch, {shape.name, shape.width, shape.height, true});
    EXPECT_EQ(game.run.log.Count(LogLevel::Info,
                                 "Input: a finger is used; the controls are sized for it"),
              1);

    backend.GetInput().MouseMove({10, 10});
    backend.RunFor(1.0);
    EXPECT_FALSE(canvas->HasTouchTargets());
    const Block back = game.run.Last();
    for (const std::string& key : mouse.Keys("button")) {
        ASSERT_TRUE(back.Has(key)) << key;
        EXPECT_EQ(back.lines.at(key), mouse.lines.at(key)) << key << " as the mouse had it";
    }
}

}  // namespace

// The pointer in use sets the controls' size, on every window shape.
TEST(TargetSizeSwitch, target_size_switch_TheLastPointerUsedSizesTheControls) {
    for (const Shape& shape : SHAPES) {
        if (!shape.touch) {
            SCOPED_TRACE(shape.name);
            ExpectPointerSwitch(shape);
        }
    }
}
