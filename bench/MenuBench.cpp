// The menu's cost when the player switches collections and comes back from a picture, on the
// whole game scene over the game's own pictures (headless renderer, no text engine, so the
// figures are the menu's and the UI toolkit's own work):
// - the first frame after a collection change to a 27-picture collection, with every thumbnail
//   cached (going back and forth between two collections) and with none cached (three in turn,
//   so each change finds its thumbnails released);
// - refreshing the tiles after a level in which one cell was stitched (one thumbnail redrawn).
#include <benchmark/benchmark.h>

#include <optional>

#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/GameScene.h"
#include "menu/MenuPanel.h"
#include "support/TempFolder.h"

namespace {

struct MenuScene {
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), STITCH_ASSETS_DIR};
    std::optional<GameScene> game;

    MenuScene() {
        backend.GetRenderer().CheckBatches(false);
        game.emplace(scene);
        backend.RunFor(4.0);  // past the launch animation
    }
    MenuPanel& Menu() { return *game->menuPanel; }
};

// Collections of 27 pictures in the shipped catalogue.
constexpr int BIG[] = {2, 5, 6};

void BM_MenuCollectionChangeCached(benchmark::State& state) {
    MenuScene s;
    s.Menu().SelectCollection(BIG[0]);
    s.Menu().SelectCollection(BIG[1]);
    s.backend.Step();
    int turn = 0;
    for (auto _ : state) {
        s.Menu().SelectCollection(BIG[turn]);
        s.backend.Step();
        turn = 1 - turn;
    }
}
BENCHMARK(BM_MenuCollectionChangeCached)->Unit(benchmark::kMillisecond);

void BM_MenuCollectionChangeUncached(benchmark::State& state) {
    MenuScene s;
    int turn = 0;
    for (auto _ : state) {
        s.Menu().SelectCollection(BIG[turn]);
        s.backend.Step();
        turn = (turn + 1) % 3;
    }
}
BENCHMARK(BM_MenuCollectionChangeUncached)->Unit(benchmark::kMillisecond);

void BM_MenuRefreshOneStitchedTile(benchmark::State& state) {
    MenuScene s;
    s.Menu().SelectCollection(BIG[0]);
    s.backend.Step();
    SaveData& data = s.game->modelController->Data();
    LevelImage* level = data.TryGetLevel(0);
    bool value = true;
    for (auto _ : state) {
        (*level->Pixels)[0] = value;
        value = !value;
        s.Menu().RefreshTiles();
        s.backend.Step();
    }
}
BENCHMARK(BM_MenuRefreshOneStitchedTile)->Unit(benchmark::kMillisecond);

void BM_MenuIdleFrame(benchmark::State& state) {
    MenuScene s;
    s.Menu().SelectCollection(BIG[0]);
    s.backend.Steps(3);
    for (auto _ : state) {
        s.backend.Step();
    }
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
