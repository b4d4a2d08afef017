// Strokes faster than a cell a frame, in the whole scene with the real board: the Pen stitches
// every cell the pointer passed over between two frames, each once and in order along the path,
// from the cell under the press even when the press moved in its own frame; a tap stitches one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "game/GameScene.h"
#include "support/EventRecorder.h"
#include "support/GameLaunch.h"
#include "support/StripBoardGame.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int W = 48;  // one red row after another
constexpr int H = 8;
constexpr int ROW = 3;

struct FastStroke : StripBoardGame {
    FastStroke() : StripBoardGame(W, H, ROW) {}
    std::vector<int> StitchedColumns() const {
        std::vector<int> columns;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (game->pixelsController->CellAt(x, y)->Status() == PixelStatus::Filled) {
                    columns.push_back(y == ROW ? x : -1);
                }
            }
        }
        return columns;
    }
    static std::vector<int> Columns(int first, int last) {
        std::vector<int> c;
        for (int x = first; x <= last; ++x) {
            c.push_back(x);
        }
        return c;
    }
};

}  // namespace

TEST_F(FastStroke, MouseDragOverFortyCellsInThreeFramesStitchesEachOnce) {
    ASSERT_GT(Cell(1).x - Cell(0).x, 5) << "cells of some pixels";
    // The press moves on within its own frame: its cell is still the stroke's first.
    backend->MouseMove(Cell(4));
    backend->MouseDown();
    backend->MouseMove(Cell(17));
    backend->Step(DT);
    backend->MouseMove(Cell(30));
    backend->Step(DT);
    backend->MouseMove(Cell(43));
    backend->Step(DT);
    backend->MouseUp();
    backend->Steps(2, DT);
    EXPECT_EQ(StitchedColumns(), Columns(4, 43));
    EXPECT_EQ(events->Count(Events::FILL_CROSS), 40);
    EXPECT_EQ(game->pixelsController->PixelsReady(), 40);
}

TEST_F(FastStroke, FingerDragOverFortyCellsInThreeFramesStitchesEachOnceInOrder) {
    std::vector<int> order;
    events->onEvent = [&](std::string_view) {
        for (int x = 0; x < W; ++x) {
            const PixelStatus s = game->pixelsController->CellAt(x, ROW)->Status();
            if (s == PixelStatus::Filled &&
                std::find(order.begin(), order.end(), x) == order.end()) {
                order.push_back(x);
            }
        }
    };
    // Right to left this time, and the finger slides in the frame it went down.
    backend->FingerDown(1, Cell(43));
    backend->FingerMove(1, Cell(30));
    backend->Step(DT);
    backend->FingerMove(1, Cell(17));
    backend->Step(DT);
    backend->FingerMove(1, Cell(4));
    backend->Step(DT);
    backend->FingerUp(1, Cell(4));
    backend->Steps(2, DT);
    std::vector<int> expected = Columns(4, 43);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(events->Count(Events::FILL_CROSS), 40);
}

TEST_F(FastStroke, ATapStillStitchesOneCell) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        const Vec2 at = Cell(finger ? 20 : 10);
        if (finger) {
            backend->FingerDown(2, at);
            backend->Step(DT);
            backend->FingerUp(2, at);
        } else {
            backend->MouseMove(at);
            backend->MouseDown();
            backend->Step(DT);
            backend->MouseUp();
        }
        backend->Steps(2, DT);
    }
    EXPECT_EQ(StitchedColumns(), (std::vector<int>{10, 20}));
    EXPECT_EQ(events->Count(Events::FILL_CROSS), 2);
}
