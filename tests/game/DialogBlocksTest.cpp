// An open dialog owns the screen: with each dialog open, a tap on every button, palette entry,
// tile and tab the layout report names behind it, and the board's keys, change nothing but the
// dialog (no tool, colour, zoom, stitch, collection or screen changes; no second dialog). A tap
// on a dialog's tint may close it, as its own answer; it is opened again for the next tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsSdk.h"
#include "ads/FullScreenAd.h"
#include "ads/ReviewDialog.h"
#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/ExportDialog.h"
#include "game/ImportDialog.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "support/EventRecorder.h"
#include "support/ReportedGame.h"

namespace {

using layout::Block;
using layout::Rect;

// What a tap or key behind a dialog could change.
struct Watched {
    PanelStates panel;
    bool pen;
    Color colour;
    float zoom;
    Vec3 position;
    float progress;
    int collection;
    bool drawer;
    bool share, import, review, ad;

    static Watched Of(GameScene& g) {
        return {g.canvasController->CurrentPanel(),
                g.gamePanel->IsCurrentToolPen(),
                g.colorsPanel->SelectedColor(),
                g.camera->Zoom(),
                g.camera->Object().GetTransform().localPosition,
                g.pixelsController->Progress(),
                g.modelController->Data().CollectionIndex,
                g.modelController->Data().IsCollectionsOpened,
                g.exportDialog->IsOpen(),
                g.importDialog->IsOpen(),
                g.reviewDialog->IsShown(),
                g.fullScreenAd->IsShowing()};
    }
    std::string Text() const {
        std::ostringstream out;
        out << "panel " << static_cast<int>(panel) << " pen " << pen << " colour " << colour.r
            << ',' << colour.g << ',' << colour.b << " zoom " << zoom << " at " << position.x << ','
            << position.y << " progress " << progress << " collection " << collection << " drawer "
            << drawer << " share " << share << " import " << import << " review " << review
            << " ad " << ad;
        return out.str();
    }
};

struct Dialog {
    const char* name;
    bool onBoard;  // over a picture, else over the menu
    std::function<void(GameScene&)> open;
    std::function<bool(GameScene&)> isOpen;
};

void PrintTo(const Dialog& d, std::ostream* os) {
    *os << d.name;
}

// The rectangles a player could aim at: buttons, palette entries, tiles inside the grid, tabs,
// and the middle of the board.
std::vector<Rect> Targets(const Block& b) {
    std::vector<Rect> targets;
    for (const char* kind : {"button", "colour", "tab", "tile", "more"}) {
        for (const std::string& key : b.Keys(kind)) {
            const Rect r = b.RectOf(key);
            if (std::string(kind) == "tile" && b.Has("menu") && !r.Inside(b.RectOf("menu"))) {
                continue;
            }
            targets.push_back(r);
        }
    }
    if (b.Has("screen")) {
        std::istringstream words(b.lines.at("screen"));
        int w = 0, h = 0;
        words >> w >> h;
        targets.push_back({w / 2 - 1, h / 2 - 1, 2, 2});
    }
    return targets;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class DialogBlocks : public ::testing::TestWithParam<Dialog> {};

}  // namespace

TEST_P(DialogBlocks, dialog_blocks_NothingBehindAnOpenDialogTakesTapsOrKeys) {
    const Dialog& d = GetParam();
    ReportedGame run(540, 960, d.onBoard);
    GameScene& g = *run.game;
    const Block behind = run.Last();
    d.open(g);
    run.backend->RunFor(1.0);
    ASSERT_TRUE(d.isOpen(g)) << d.name;
    const Block over = run.Last();
    // The dialog's own buttons (those the screen behind did not show) are not aimed at.
    std::vector<Rect> own;
    for (const std::string& key : over.Keys("button")) {
        if (!behind.Has(key)) {
            own.push_back(over.RectOf(key));
        }
    }
    auto reopen = [&] {
        if (!d.isOpen(g)) {
            run.backend->RunFor(0.5);
            d.open(g);
            run.backend->RunFor(1.0);
        }
        ASSERT_TRUE(d.isOpen(g));
    };
    const Watched before = Watched::Of(g);
    for (const Rect& target : Targets(behind)) {
        bool onOwn = false;
        for (const Rect& r : own) {
            onOwn = onOwn || Overlaps(r, target);
        }
        if (onOwn) {
            continue;
        }
        const Vec2 at{target.x + target.w * 0.5f, target.y + target.h * 0.5f};
        // A finger's tap, a mouse click and wheel notches there. A tap on the dialog's tint
        // may close it (it declines): it opens again, and nothing else may have changed.
        for (int gesture = 0; gesture < 3; ++gesture) {
            if (gesture == 0) {
                run.backend->FingerDown(3, at);
                run.backend->Step();
                run.backend->FingerUp(3, at);
            } else if (gesture == 1) {
                run.backend->MouseMove(at);
                run.backend->MouseDown();
                run.backend->Step();
                run.backend->MouseUp();
            } else {
                run.backend->MouseMove(at);
                run.backend->Wheel(2);
            }
            run.backend->Steps(3);
            reopen();
            EXPECT_EQ(Watched::Of(g).Text(), before.Text())
                << "gesture " << gesture << " at " << at.x << " " << at.y;
        }
    }
    // Space and Enter press the focused control, and the focus only goes to what no dialog
    // covers: they answer the dialog itself (the ad card's "Stitch it now" opens its
    // collection), so they are left out here; the keys that move the focus are not.
    for (Key key : {Key::A, Key::B, Key::C, Key::Up, Key::Left, Key::Tab, Key::Digit1,
                    Key::Digit2, Key::Equals, Key::Minus}) {
        run.backend->KeyDown(key);
        run.backend->Steps(3);
        reopen();
        EXPECT_EQ(Watched::Of(g).Text(), before.Text()) << "key " << static_cast<int>(key);
    }
    run.backend->KeyDown(Key::Z, {.shift = false, .ctrl = true});
    run.backend->Steps(3);
    EXPECT_EQ(Watched::Of(g).Text(), before.Text()) << "ctrl+z";
}

INSTANTIATE_TEST_SUITE_P(
    dialogs, DialogBlocks,
    ::testing::Values(
        Dialog{
            "clear", true, [](GameScene& g) { g.gamePanel->OnClickClear(); },
            [](GameScene& g) { return g.canvasController->CurrentPanel() == PanelStates::Clear; }},
        Dialog{"share", true, [](GameScene& g) { g.exportDialog->Open(); },
               [](GameScene& g) { return g.exportDialog->IsOpen(); }},
        Dialog{"import_board", true,
               [](GameScene& g) {
                   g.importDialog->OpenFile(std::string(STITCH_TEST_DATA_DIR) +
                                            "/studio/photo.jpg");
               },
               [](GameScene& g) { return g.importDialog->IsOpen(); }},
        Dialog{"import_menu", false,
               [](GameScene& g) {
                   g.importDialog->OpenFile(std::string(STITCH_TEST_DATA_DIR) +
                                            "/studio/photo.jpg");
               },
               [](GameScene& g) { return g.importDialog->IsOpen(); }},
        Dialog{"settings", false,
               [](GameScene&) { EventManager::TriggerEvent(Events::CLICK_SETTINGS); },
               [](GameScene& g) {
                   return g.canvasController->CurrentPanel() == PanelStates::Settings;
               }},
        Dialog{
            "exit", false, [](GameScene&) { EventManager::TriggerEvent(Events::CLICK_EXIT); },
            [](GameScene& g) { return g.canvasController->CurrentPanel() == PanelStates::Exit; }},
        Dialog{"review", false,
               [](GameScene& g) {
                   // The prompt waits for the menu after a finished picture.
                   EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
                   EventManager::TriggerEvent(Events::REACH_MENU);
                   g.reviewDialog->PresentReview([] {});
               },
               [](GameScene& g) { return g.reviewDialog->IsShown(); }},
        Dialog{"ad_board", true,
               [](GameScene& g) { g.adsController->GetAdsSdk()->ShowInterstitial(nullptr); },
               [](GameScene& g) { return g.fullScreenAd->IsShowing(); }},
        Dialog{"ad_menu", false,
               [](GameScene& g) { g.adsController->GetAdsSdk()->ShowInterstitial(nullptr); },
               [](GameScene& g) { return g.fullScreenAd->IsShowing(); }}),
    [](const auto& tpi) { return std::string(tpi.param.name); });
