// The layout report of the whole game scene (`--report-layout`) names the buttons a script
// aims at where they are on the screen: the play aids' find, undo and redo buttons on the game
// screen, and the full-screen advertisement's close button once it can be used.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ads/AdsController.h"
#include "ads/AdsSdk.h"
#include "ads/FullScreenAd.h"
#include "aids/PlayAidsButtons.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "support/GameLaunch.h"
#include "screens/GamePanel.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

namespace {

struct Reported {
    LogCapture log;
    TempFolder data;
    LocalAdService ads;  // outlives the scene, as the game's does
    GameLaunch launch{data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      [this](Scene& s, HeadlessBackend& b) {
                          b.SetScreenSize(540, 960);
                          s.GetServices().ads = &ads;
                      }};
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    Reported() {
        game->OpenOnStart(0, 0);
        game->ReportLayout();
        backend.RunFor(2.0);
    }
    // The rectangle of the last "button NAME" line, as "X Y W H"; empty when none was written.
    std::string LastButton(const std::string& name) const {
        std::string last;
        const std::string prefix = "Layout: button " + name + " ";
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.text.rfind(prefix, 0) == 0) {
                last = line.text.substr(prefix.size());
            }
        }
        return last;
    }
    static std::string RectOf(const MyButton* button) {
        const UiRect r = RectTransform::Find(button->Object())->ScreenRect();
        std::ostringstream out;
        out << std::lround(r.x) << ' ' << std::lround(r.y) << ' ' << std::lround(r.width) << ' '
            << std::lround(r.height);
        return out.str();
    }
};

}  // namespace

TEST(LayoutReport, NamesThePlayAidsButtonsOfTheGameScreenWhereTheyAre) {
    Reported r;
    const PlayAidsButtons& aids = *r.game->playAidsButtons;
    const std::pair<const char*, const MyButton*> buttons[] = {
        {"find", aids.FindButton()}, {"undo", aids.UndoButton()}, {"redo", aids.RedoButton()}};
    for (const auto& [name, button] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(r.LastButton(name), Reported::RectOf(button)) << name;
    }
    EXPECT_EQ(r.LastButton("ad-close"), "") << "no advertisement shows";
    // The fill tool stands with the tools.
    ASSERT_NE(r.game->gamePanel->ButtonFill(), nullptr);
    EXPECT_EQ(r.LastButton("fill"), Reported::RectOf(r.game->gamePanel->ButtonFill()));
}

TEST(LayoutReport, NamesTheAdvertisementsCloseButtonOnceItCanClose) {
    Reported r;
    r.game->adsController->GetAdsSdk()->ShowInterstitial(nullptr);
    r.backend.RunFor(1.0);
    FullScreenAd& ad = *r.game->fullScreenAd;
    ASSERT_TRUE(ad.IsShowing());
    EXPECT_EQ(r.LastButton("ad-close"), "") << "the countdown still runs";
    r.backend.RunFor(FullScreenAd::CLOSE_COUNTDOWN);
    ASSERT_TRUE(ad.CanClose());
    EXPECT_EQ(r.LastButton("ad-close"), Reported::RectOf(ad.CloseButton()));
}
