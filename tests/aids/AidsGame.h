// The whole game on the headless backend, for the play aids: an assets folder of small pictures
// drawn as rows of characters, a data folder that outlives each run so a test can quit and start
// again, and the few moves a player makes (taps on cells, keys, palette choices) plus what the
// save record says about each cell.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/PngWriter.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/QuitRequest.h"
#include "game/GameScene.h"
#include "support/EventRecorder.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace aids_test {

constexpr float DT = 1.0f / 60.0f;

inline Color Rgb(int r, int g, int b) {
    return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(b), 255);
}
inline const Color RED = Rgb(230, 30, 30);
inline const Color BLUE = Rgb(30, 60, 230);

// Rows of 'R' (red), 'B' (blue) and '.' (transparent), top row first.
inline Texture Picture(const std::vector<std::string>& rows, const std::string& name) {
    Texture t;
    t.name = name;
    t.height = static_cast<int>(rows.size());
    t.width = static_cast<int>(rows[0].size());
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), Color{});
    for (int y = 0; y < t.height; ++y) {
        const std::string& row = rows[static_cast<size_t>(t.height - 1 - y)];
        for (int x = 0; x < t.width; ++x) {
            const char c = row[static_cast<size_t>(x)];
            if (c != '.') {
                t.pixels[static_cast<size_t>(y * t.width + x)] = c == 'R' ? RED : BLUE;
            }
        }
    }
    return t;
}

struct AidsGame {
    // One run of the game on the folders, its screen `width` x `height` pixels.
    struct Run {
        EventRecorder* events = nullptr;  // made by the launch's setup, before the game
        GameLaunch launch;
        Scene& scene;
        HeadlessBackend& backend;
        GameScene& game;
        Run(const std::string& data, const std::string& assets, int width, int height)
            : launch(data, assets, nullptr, false,
                     [this, width, height](Scene& s, HeadlessBackend& b) {
                         b.SetScreenSize(width, height);
                         events = s.CreateObject("Recorder")
                                      ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                                          Events::LEVEL_COMPLETED, Events::PIXELS_LEFT_CHANGED});
                     }),
              scene(launch.scene),
              backend(launch.backend),
              game(launch.game) {}
    };

    LogCapture log;
    TempFolder assets;
    TempFolder data;
    int width;
    int height;
    std::optional<Run> run;

    // Writes the pictures as level files 1.png, 2.png, ... of one collection.
    explicit AidsGame(const std::vector<std::vector<std::string>>& pictures, int w = 1280,
                      int h = 720)
        : width(w), height(h) {
        std::filesystem::create_directories(assets / "collections/01-test");
        for (size_t i = 0; i < pictures.size(); ++i) {
            std::string error;
            const std::string name = std::to_string(i + 1);
            EXPECT_TRUE(PngWriter::Write(assets / ("collections/01-test/" + name + ".png"),
                                         Picture(pictures[i], name), error))
                << error;
        }
        GameLaunch::LinkInterfaceAssets(assets.Path());
    }

    // Starts the game (again) on the same folders with level `level` open and board input on.
    void Start(int level = 0) {
        run.reset();
        run.emplace(data.Path(), assets.Path(), width, height);
        run->game.OpenOnStart(0, level);
        Settle(1.5);
        run->events->raised.clear();
    }
    // Quits through the quit path and ends the run.
    void Quit() {
        if (QuitRequest* quit = run->scene.GetServices().quit) {
            quit->Request("test");
        }
        Settle(0.1);
        run.reset();
    }
    void Settle(double seconds) { run->backend.RunFor(seconds, DT); }

    GameScene& G() { return run->game; }
    PixelsController& Board() { return *run->game.pixelsController; }
    PixelCross& CellAt(int x, int y) { return *Board().CellAt(x, y); }
    HeadlessBackend& Backend() { return run->backend; }

    // The palette entry of `c`, selected as a tap on it would.
    void Select(Color c) {
        ColorsPanel& panel = *run->game.colorsPanel;
        for (size_t i = 0; i < panel.EntryCount(); ++i) {
            if (panel.Entry(i)->GetColor() == c) {
                panel.SetColorPalette(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no palette entry of that colour";
    }
    Vec2 Screen(int x, int y) {
        const Vec3 s = run->game.camera->WorldToScreen(
            {static_cast<float>(x) - (static_cast<float>(Board().WidthImage()) - 1) * 0.5f,
             static_cast<float>(y) - (static_cast<float>(Board().HeightImage()) - 1) * 0.5f, 0});
        return {s.x, s.y};
    }
    // A mouse click on cell (x, y).
    void Tap(int x, int y) {
        Backend().MouseMove(Screen(x, y));
        Backend().MouseDown();
        Backend().Step(DT);
        Backend().MouseUp();
        Backend().Steps(2, DT);
    }
    // A mouse drag over the cells of row y from column x0 to x1.
    void Drag(int x0, int x1, int y) {
        Backend().MouseMove(Screen(x0, y));
        Backend().MouseDown();
        Backend().Step(DT);
        Backend().MouseMove(Screen(x1, y));
        Backend().Step(DT);
        Backend().MouseUp();
        Backend().Steps(2, DT);
    }
    void Key(::Key key, KeyMods mods = {}) {
        Backend().KeyDown(key, mods);
        Backend().Steps(2, DT);
    }

    // The save record of the open level.
    const LevelImage& Record() { return *run->game.modelController->GetCurrentLevel(); }
    // Every cell's save record says what the board shows, and the percentage is the board's.
    void ExpectRecordMatchesBoard() {
        const LevelImage& record = Record();
        ASSERT_TRUE(record.Pixels.has_value());
        for (int x = 0; x < Board().WidthImage(); ++x) {
            for (int y = 0; y < Board().HeightImage(); ++y) {
                if (const PixelCross* cell = Board().CellAt(x, y)) {
                    EXPECT_EQ((*record.Pixels)[static_cast<size_t>(cell->PixelIndex())],
                              cell->Status() == PixelStatus::Filled)
                        << "cell " << x << "," << y;
                }
            }
        }
        EXPECT_FLOAT_EQ(record.Percentage, Board().Progress());
    }
};

}  // namespace aids_test
