// The whole game on the headless backend, on a save of its own and the game's assets and
// advertising service, its layout reported: for tests that play it like a player and read
// where things are from the layout report.
#pragma once

#include <fstream>
#include <optional>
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
#include "support/GameLaunch.h"
#include "support/LayoutBlock.h"
#include "support/TempFolder.h"

// One run on a save of a later start (the banner is asked for at once), its layout reported.
struct ReportedGame {
    LogCapture log;
    TempFolder data;
    LocalAdService ads;  // outlives the scene, as the game's does
    std::optional<GameLaunch> launch;
    HeadlessBackend* backend = nullptr;
    GameScene* game = nullptr;

    // `laterStart`: the banner is asked for at once; else only when the test asks for it.
    // `openCollection`: the collection whose level 4 opens at start (the save holds 2).
    // `settle`: seconds run before the test goes on.
    ReportedGame(int width, int height, bool openPicture, bool drawerOpen = true,
                 bool laterStart = true, int openCollection = 2, double settle = 5.0) {
        SaveData later;
        later.IsFirstStart = !laterStart;
        later.CollectionIndex = 2;
        later.IsCollectionsOpened = drawerOpen;
        const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveData(later);
        std::ofstream(data / "save.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        launch.emplace(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                       [this, width, height](Scene& s, HeadlessBackend& b) {
                           b.SetScreenSize(width, height);
                           s.GetServices().ads = &ads;
                       });
        backend = &launch->backend;
        game = &launch->game;
        if (openPicture) {
            game->OpenOnStart(openCollection, 4);
        }
        game->ReportLayout();
        backend->RunFor(settle);  // by default the banner, the launch and the fade have ended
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
    layout::Block Last() const { return layout::Block::LastIn(log); }
    float BannerTop() const { return game->adsController->BannerHeight(); }
};
