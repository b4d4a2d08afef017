// A window resized while the banner shows lays the game out as a fresh start at the new size
// does, read from the layout report (`--report-layout`) of both: on the board every palette
// entry, button and the progress bar stand where a fresh start puts them (all above the
// banner), and on the menu the grid shows tiles with its scroll position in range and the
// selected collection's tab in sight.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "core/SaveData.h"
#include "core/SaveFileFormat.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/ScrollView.h"
#include "game/GameScene.h"
#include "menu/MenuPanel.h"
#include "screens/MyButton.h"
#include "aids/PlayAidsButtons.h"
#include "engine/ui/RectTransform.h"
#include "screens/GamePanel.h"
#include "support/TempFolder.h"

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Top() const { return y + h; }
    bool Inside(const Rect& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && Top() <= o.Top();
    }
};

// The last block of "Layout:" lines: each line's first words (the kind and, for named lines,
// the name or index) lead to the rest of the line.
struct Block {
    std::map<std::string, std::string> lines;
    std::vector<std::string> order;

    static Block LastIn(const LogCapture& log) {
        Block now, last;
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.text.rfind("Layout: ", 0) != 0) {
                continue;
            }
            const std::string body = line.text.substr(8);
            if (body == "end") {
                last = now;
                now = {};
                continue;
            }
            std::istringstream words(body);
            std::string kind, name;
            words >> kind;
            std::string key = kind;
            if (kind == "colour" || kind == "button" || kind == "tab" || kind == "row") {
                words >> name;
                key += " " + name;
            } else if (kind == "tile") {
                std::string c;
                words >> c >> name;
                key += " " + c + " " + name;
            }
            std::string rest;
            std::getline(words, rest);
            now.lines[key] = rest;
            now.order.push_back(key);
        }
        return last;
    }
    bool Has(const std::string& key) const { return lines.count(key) > 0; }
    // The rectangle of a line whose rest starts with it (tabs and colours carry more words).
    Rect RectOf(const std::string& key) const {
        std::istringstream words(lines.at(key));
        Rect r;
        if (key.rfind("colour", 0) == 0) {
            std::string hex;
            words >> hex;
        }
        words >> r.x >> r.y >> r.w >> r.h;
        return r;
    }
    std::vector<std::string> Keys(const std::string& kind) const {
        std::vector<std::string> keys;
        for (const std::string& k : order) {
            if (k.rfind(kind + " ", 0) == 0 || k == kind) {
                keys.push_back(k);
            }
        }
        return keys;
    }
};

// One run on a save of a later start (the banner is asked for at once), its layout reported.
struct Launch {
    LogCapture log;
    TempFolder data;
    LocalAdService ads;  // outlives the scene, as the game's does
    Scene scene;
    std::optional<HeadlessBackend> backend;
    std::optional<GameScene> game;

    // `laterStart`: the banner is asked for at once; else only when the test asks for it.
    Launch(int width, int height, bool openPicture, bool drawerOpen = true,
           bool laterStart = true) {
        SaveData later;
        later.IsFirstStart = !laterStart;
        later.CollectionIndex = 2;
        later.IsCollectionsOpened = drawerOpen;
        const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveData(later);
        std::ofstream(data / "save.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        backend.emplace(scene, data.Path(), STITCH_ASSETS_DIR);
        backend->SetScreenSize(width, height);
        scene.GetServices().ads = &ads;
        game.emplace(scene);
        if (openPicture) {
            game->OpenOnStart(2, 4);
        }
        game->ReportLayout();
        backend->RunFor(5.0);  // the banner, the launch animation and the fade have ended
    }
    ~Launch() {
        game.reset();
        backend.reset();
    }
    void Resize(int width, int height) {
        backend->SetScreenSize(width, height);
        backend->RunFor(1.5);  // the screen watcher looks every half second
    }
    // 1: the grid's top, 0: its bottom.
    void ScrollTo(float position) {
        if (ScrollView* scroll = game->menuPanel->LevelScroll()) {
            scroll->SetVerticalNormalizedPosition(position);
        }
        backend->RunFor(0.5);
    }
    Block Last() const { return Block::LastIn(log); }
    float BannerTop() const { return game->adsController->BannerHeight(); }
};

struct Resize {
    const char* name;
    int fromW, fromH, toW, toH;
};

void PrintTo(const Resize& r, std::ostream* os) {
    *os << r.name;
}

class resize_banner : public ::testing::TestWithParam<Resize> {};

}  // namespace

TEST_P(resize_banner, BoardLaysOutAsAFreshStartAtTheNewSize) {
    const Resize& r = GetParam();
    Block fresh;
    float banner = 0;
    {
        Launch run(r.toW, r.toH, true);
        ASSERT_TRUE(run.game->adsController->IsBannerShow());
        fresh = run.Last();
        banner = run.BannerTop();
    }
    Launch run(r.fromW, r.fromH, true);
    run.Resize(r.toW, r.toH);
    const Block resized = run.Last();
    ASSERT_FALSE(fresh.Keys("colour").empty());
    EXPECT_EQ(resized.lines.at("screen"), fresh.lines.at("screen"));
    for (const char* kind : {"colour", "button", "progress", "board"}) {
        const std::vector<std::string> keys = fresh.Keys(kind);
        EXPECT_EQ(resized.Keys(kind), keys) << kind;
        for (const std::string& key : keys) {
            ASSERT_TRUE(resized.Has(key)) << key;
            EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        }
    }
    for (const std::string& key : resized.Keys("colour")) {
        EXPECT_GE(resized.RectOf(key).y, banner) << key << " stands above the banner";
    }
}

INSTANTIATE_TEST_SUITE_P(windows, resize_banner,
                         ::testing::Values(Resize{"portrait_to_wide", 540, 960, 1280, 720},
                                           Resize{"wide_to_portrait", 1280, 720, 540, 960},
                                           Resize{"wide_to_big", 1280, 720, 1920, 1080}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

TEST_P(resize_banner, MenuScrolledToTheBottomLaysOutAsAFreshStartAtTheNewSize) {
    const Resize& r = GetParam();
    // A grid that fits its viewport has its bottom at its top: the fresh start is scrolled to
    // where the resized one was, between its top (1) and its bottom (0).
    float kept = 0;
    Block resized;
    {
        Launch run(r.fromW, r.fromH, false);
        run.ScrollTo(0);
        kept = run.game->menuPanel->LevelScroll()->VerticalNormalizedPosition();
        run.Resize(r.toW, r.toH);
        resized = run.Last();
    }
    Launch run(r.toW, r.toH, false);
    ASSERT_TRUE(run.game->adsController->IsBannerShow());
    run.ScrollTo(kept);
    const Block fresh = run.Last();

    ASSERT_TRUE(fresh.Has("menu"));
    ASSERT_TRUE(resized.Has("menu"));
    EXPECT_EQ(resized.lines.at("menu"), fresh.lines.at("menu"));
    const Rect view = resized.RectOf("menu");
    int inside = 0;
    for (const std::string& key : fresh.Keys("tile")) {
        ASSERT_TRUE(resized.Has(key)) << key;
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        inside += resized.RectOf(key).Inside(view) ? 1 : 0;
    }
    EXPECT_GT(inside, 0) << "tiles show in the grid's viewport";
    int selected = 0;
    for (const std::string& key : resized.Keys("tab")) {
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
        std::istringstream words(resized.lines.at(key));
        Rect tab;
        int isSelected = 0;
        words >> tab.x >> tab.y >> tab.w >> tab.h >> isSelected;
        if (isSelected) {
            ++selected;
            EXPECT_GE(tab.x, 0) << key << " in sight";
            EXPECT_LE(tab.x + tab.w, r.toW) << key << " in sight";
        }
    }
    EXPECT_EQ(selected, 1);
    for (const std::string& key : fresh.Keys("button")) {
        ASSERT_TRUE(resized.Has(key)) << key;
        EXPECT_EQ(resized.lines.at(key), fresh.lines.at(key)) << key;
    }
}

TEST(resize_banner_drawer, ClosingTheDrawerAtTheGridsBottomLeavesNoBlankBand) {
    Block closed;
    {
        Launch run(540, 960, false, true);
        run.ScrollTo(0);
        run.game->menuPanel->ButtonCollections()->onClick.Invoke();
        run.backend->RunFor(1.0);
        closed = run.Last();
    }
    Launch fresh(540, 960, false, false);
    fresh.ScrollTo(0);
    const Block expected = fresh.Last();
    EXPECT_EQ(closed.lines.at("menu"), expected.lines.at("menu"));
    for (const std::string& key : expected.Keys("tile")) {
        ASSERT_TRUE(closed.Has(key)) << key;
        EXPECT_EQ(closed.lines.at(key), expected.lines.at(key)) << key;
    }
}

namespace {

// The button's centre height (a pressed button shrinks around its centre).
float CentreY(const Component* button) {
    const UiRect r = RectTransform::Find(button->Object())->ScreenRect();
    return r.y + r.height * 0.5f;
}

}  // namespace

TEST(banner_ease, ABannerArrivingUnderAPressWaitsForItsEndThenEasesTheControlsUp) {
    Launch run(540, 960, true, true, false);
    ASSERT_FALSE(run.game->adsController->IsBannerShow());
    const MyButton* undo = run.game->playAidsButtons->UndoButton();
    const UiRect at = RectTransform::Find(undo->Object())->ScreenRect();
    const float before = CentreY(undo);
    run.backend->MouseMove({at.x + at.width * 0.5f, before});
    run.backend->MouseDown();
    run.backend->Step();
    run.game->adsController->ShowBanner();
    run.backend->RunFor(1.0);
    ASSERT_TRUE(run.game->adsController->IsBannerShow());
    EXPECT_EQ(CentreY(undo), before) << "nothing moves under the press";

    run.backend->MouseUp();
    run.backend->Steps(2);
    const float banner = run.BannerTop();
    const float part = CentreY(undo) - before;
    EXPECT_GT(part, 0) << "the move begins once the press ended";
    EXPECT_LT(part, banner - 1) << "an ease, not a jump";
    run.backend->RunFor(0.5);
    EXPECT_NEAR(CentreY(undo) - before, banner, 1.0f);
}
