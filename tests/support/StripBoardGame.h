// The whole game scene with one test picture of a single colour, w x h cells, open on the board
// and taking input: for tests of how the pointer stitches a row of cells (fast strokes, the
// press's feedback). Records "FILL_CROSS"; Cell(x) is the screen point over cell (x, row).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "board/PixelsController.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "game/GameScene.h"
#include "support/EventRecorder.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

class StripBoardGame : public ::testing::Test {
protected:
    StripBoardGame(int width, int height, int row) : _w(width), _h(height), _row(row) {}

    void SetUp() override {
        TestPictures::WritePng(assets / "collections/01-test/1.png", _w, _h, _w * _h);
        GameLaunch::LinkInterfaceAssets(assets.Path());
        launch.emplace(data.Path(), assets.Path(), nullptr, true,
                       [this](Scene& s, HeadlessBackend& b) {
                           b.SetScreenSize(540, 960);
                           events = s.CreateObject("Recorder")
                                        ->AddComponent<EventRecorder>(
                                            std::vector<std::string_view>{Events::FILL_CROSS});
                       });
        backend = &launch->backend;
        game = &launch->game;
        game->OpenOnStart(0, 0);
        backend->RunFor(1.5);  // opened, faded in, board input on
        ASSERT_EQ(game->pixelsController->PixelCount(), _w * _h);
        events->raised.clear();
    }
    // The screen point over the centre of cell (x, row).
    Vec2 Cell(float x) const {
        const Vec3 s = game->camera->WorldToScreen(
            {x - (_w - 1) * 0.5f, static_cast<float>(_row) - (_h - 1) * 0.5f, 0});
        return {s.x, s.y};
    }

    LogCapture log;
    TempFolder assets;
    TempFolder data;
    EventRecorder* events = nullptr;
    std::optional<GameLaunch> launch;
    HeadlessBackend* backend = nullptr;
    GameScene* game = nullptr;

private:
    int _w;
    int _h;
    int _row;
};
