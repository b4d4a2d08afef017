// The whole game scene, built as the game builds it, standing still on the menu, on an open board
// and on its clear dialog: once the opening animations are over no frame is drawn, frames run only
// for the game's own timers, and the autosave still comes every 30 s of real time.
#include <gtest/gtest.h>

#include "engine/headless/LogCapture.h"
#include "screens/GamePanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

struct StillGame {
    LogCapture log;
    TempFolder data;
    GameLaunch launch{data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      GameLaunch::ScreenOf(540, 960)};
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    explicit StillGame(bool openBoard) {
        if (openBoard) {
            game->OpenOnStart(0, 0);
        }
        backend.RunIdleLoop(5);  // the opening fades and glides end
    }
    uint64_t Drawn() { return backend.GetFrameRenderer().FrameCount(); }
};

}  // namespace

TEST(GameIdle, AStillMenuAndAStillBoardDrawNothing) {
    for (bool board : {false, true}) {
        StillGame g(board);
        uint64_t drawn = g.Drawn();
        int frames = g.backend.RunIdleLoop(10);
        EXPECT_EQ(g.Drawn(), drawn) << (board ? "board" : "menu");
        // The screen watcher looks twice a second; nothing else wakes the loop.
        EXPECT_LE(frames, 25) << (board ? "board" : "menu");
    }
}

TEST(GameIdle, AStillDialogDrawsNothing) {
    StillGame g(true);
    uint64_t before = g.Drawn();
    g.game->gamePanel->OnClickClear();  // the clear dialog, as its button opens it
    g.backend.RunIdleLoop(3);
    EXPECT_GT(g.Drawn(), before) << "the dialog comes in";
    uint64_t shown = g.Drawn();
    EXPECT_LE(g.backend.RunIdleLoop(10), 25);
    EXPECT_EQ(g.Drawn(), shown);
}

TEST(GameIdle, TheAutosaveComesEveryThirtySecondsWhileTheBoardStandsStill) {
    StillGame g(true);
    int before = g.log.Count(LogLevel::Info, "Auto save");
    g.backend.RunIdleLoop(61);
    EXPECT_EQ(g.log.Count(LogLevel::Info, "Auto save") - before, 2);
}
