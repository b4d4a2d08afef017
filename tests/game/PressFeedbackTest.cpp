// A press on the board answers in the frame it is seen, with the real board in the whole scene:
// with the Pen, the pressed cell of the chosen colour shows its stitch (the cell stitched, the
// frame drawn) while the button or finger is still down, by mouse and by touch, and the release
// adds nothing. (Drags and taps keep their paths: FastStroke.)
#include <gtest/gtest.h>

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
constexpr int W = 16;
constexpr int H = 8;
constexpr int ROW = 3;

struct PressFeedback : StripBoardGame {
    PressFeedback() : StripBoardGame(W, H, ROW) {}
    PixelStatus StatusAt(int x) const { return game->pixelsController->CellAt(x, ROW)->Status(); }
};

}  // namespace

TEST_F(PressFeedback, press_feedback_APressShowsItsStitchInTheNextFrameBeforeTheRelease) {
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        const int x = finger ? 9 : 4;
        const size_t framesBefore = backend->GetRenderer().FramesEnded();
        if (finger) {
            backend->FingerDown(3, Cell(x));
        } else {
            backend->MouseMove(Cell(x));
            backend->Step(DT);
            backend->MouseDown();
        }
        backend->Step(DT);
        EXPECT_EQ(StatusAt(x), PixelStatus::Filled) << "stitched while still held";
        EXPECT_GT(backend->GetRenderer().FramesEnded(), framesBefore) << "and drawn";
        // Held on: nothing more happens, and the release stitches nothing twice.
        backend->Steps(10, DT);
        if (finger) {
            backend->FingerUp(3, Cell(x));
        } else {
            backend->MouseUp();
        }
        backend->Steps(2, DT);
        EXPECT_EQ(StatusAt(x), PixelStatus::Filled);
    }
    EXPECT_EQ(events->Count(Events::FILL_CROSS), 2);
}
