// In Arabic the menu's tile grid, the banner's badge and the answers of the exit, clear and
// review dialogs take their mirrored places, as the rest of the screen does: each pair that
// stands left to right in English stands right to left in Arabic.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

void FindAll(SceneObject& object, const std::string& name, std::vector<SceneObject*>& out) {
    if (object.Name() == name) {
        out.push_back(&object);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        FindAll(*object.Child(i), name, out);
    }
}

// Whether `first` stands left of `second` for every pair of siblings so named; the pairs' parent
// names say which is which.
std::map<std::string, bool> LeftOf(SceneObject& root, const std::string& first,
                                   const std::string& second) {
    std::map<std::string, bool> result;
    std::vector<SceneObject*> firsts;
    FindAll(root, first, firsts);
    for (SceneObject* a : firsts) {
        SceneObject* parent = a->Parent();
        for (size_t i = 0; parent && i < parent->ChildCount(); ++i) {
            SceneObject* b = parent->Child(i);
            if (b->Name() == second) {
                const float ax = RectTransform::Find(*a)->LocalPosition().x;
                const float bx = RectTransform::Find(*b)->LocalPosition().x;
                if (ax != bx) {  // one above the other (a card's badge and message) has no order
                    const SceneObject* above = parent->Parent();
                    result[(above ? above->Name() + "/" : "") + parent->Name() + "/" + first + "-" +
                           second] = ax < bx;
                }
            }
        }
    }
    return result;
}

std::map<std::string, bool> Places(const char* language) {
    LogCapture log;
    TempFolder data;
    GameLaunch launch(data.Path(), STITCH_ASSETS_DIR, nullptr, false,
                      [language](Scene&, HeadlessBackend& b) {
                          b.SetScreenSize(540, 960);
                          b.GetPlatform().language = language;
                      });
    GameScene* game = &launch.game;
    launch.backend.RunFor(4);
    SceneObject& canvas = game->menuPanel->Root()->RootCanvas()->Object();
    std::map<std::string, bool> places;
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"No", "Yes"}, {"Later", "Rate"}, {"Badge", "Message"}}) {
        places.merge(LeftOf(canvas, a, b));
    }
    const auto& tiles = game->menuPanel->Panels();
    if (tiles.size() >= 2 && tiles[0] && tiles[1]) {
        places["tiles 0-1"] = tiles[0]->Panel()->ScreenRect().x < tiles[1]->Panel()->ScreenRect().x;
    }
    return places;
}

TEST(RightToLeftPlaces, TheGridTheBannerBadgeAndTheDialogsAnswersAreMirroredInArabic) {
    const std::map<std::string, bool> english = Places("en");
    const std::map<std::string, bool> arabic = Places("ar");
    // The exit and the clear dialogs' answers, the review's, the banner's badge and the tiles.
    EXPECT_GE(english.size(), 5u);
    ASSERT_EQ(english.size(), arabic.size());
    EXPECT_EQ(english.count("BannerHolder/Banner/Badge-Message"), 1u);
    for (const auto& [pair, leftToRight] : english) {
        ASSERT_EQ(arabic.count(pair), 1u) << pair;
        EXPECT_NE(arabic.at(pair), leftToRight) << pair << " is not mirrored";
    }
}

}  // namespace
