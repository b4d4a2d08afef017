// A board on the headless backend, built the way the game builds it: the event bus, the model
// over a temporary assets folder (level pictures written as PNG files, so their save records are
// real) and data folder, the localization with the board's label sprites, the game screen's
// least form, a UI canvas with the palette bar and the progress bar, the grid lines, the board
// and a camera that sees it. Pictures are drawn as rows of characters, top row first like a
// picture file; '.' is transparent. A journal writes down the board's events in raise order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "aids/SymbolArt.h"
#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/PngWriter.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "localization/LocalizationController.h"
#include "screens/GamePanel.h"
#include "support/BoardRig.h"
#include "support/EventRecorder.h"
#include "support/TempFolder.h"

namespace board_test {

// Colours that survive a trip through an 8-bit picture file exactly.
inline Color Rgb(int r, int g, int b, int a = 255) {
    return Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(b), static_cast<uint8_t>(a));
}
inline const Color RED = Rgb(255, 0, 0);
inline const Color GREEN = Rgb(0, 255, 0);
inline const Color BLUE = Rgb(0, 0, 255);
inline const Color WHITE = Rgb(255, 255, 255);
inline const Color BLACK = Rgb(0, 0, 0);

// A picture from character rows, top row first; `palette` maps characters to colours, '.' is
// transparent. Row 0 of the texture is the bottom row, as the loader gives it.
inline std::shared_ptr<Texture> Picture(const std::vector<std::string>& rows,
                                        const std::map<char, Color>& palette,
                                        std::string name = "picture") {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->height = static_cast<int>(rows.size());
    t->width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    t->pixels.assign(static_cast<size_t>(t->width) * static_cast<size_t>(t->height), Color{});
    for (int y = 0; y < t->height; ++y) {
        const std::string& row = rows[static_cast<size_t>(t->height - 1 - y)];
        for (int x = 0; x < t->width; ++x) {
            auto it = palette.find(row[static_cast<size_t>(x)]);
            if (it != palette.end()) {
                t->pixels[static_cast<size_t>(y * t->width + x)] = it->second;
            }
        }
    }
    return t;
}

// A w x h picture of one colour.
inline std::shared_ptr<Texture> Solid(int w, int h, Color c = RED) {
    return Picture(
        std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '#')),
        {{'#', c}});
}

// Writes down every board event it hears, in raise order, and runs a hook on each.
class EventJournal : public EventRecorder {
public:
    EventJournal()
        : EventRecorder({Events::PIXELS_LEFT_CHANGED, Events::LEVEL_COMPLETED, Events::FILL_CROSS,
                         Events::CLICK_COLOR_PALETTE, Events::BUTTON_PRESS}) {}
};

struct BoardOptions {
    std::vector<std::shared_ptr<Texture>> levels{};  // collection 0, in order
    std::shared_ptr<Texture> tutorial{};
    int dimension = 16;    // pool side
    int maxDimension = 0;  // above `dimension`: the pool may grow to the catalogue up to this side
    Langugaes language = Langugaes::en;
    int maxCells = 0;      // the catalogue's largest picture; 0: the pool's
    bool surface = false;  // the board surface draws what the pool cannot hold
};

class BoardFixture : public BoardRig {
public:
    static constexpr int SCREEN_W = 1080;
    static constexpr int SCREEN_H = 1920;

    TempFolder assets;
    TempFolder data;
    LogCapture log;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    std::unique_ptr<BoardArt> art;
    EventJournal* journal = nullptr;

    explicit BoardFixture(BoardOptions options) {
        backend.SetScreenSize(SCREEN_W, SCREEN_H);
        for (size_t i = 0; i < options.levels.size(); ++i) {
            std::string error;
            std::string path = assets / ("collections/01-test/" + std::to_string(i + 1) + ".png");
            std::filesystem::create_directories(assets / "collections/01-test");
            EXPECT_TRUE(PngWriter::Write(path, *options.levels[i], error)) << error;
        }
        if (!options.tutorial) {
            options.tutorial = Solid(2, 2);
        }
        art = std::make_unique<BoardArt>(
            &backend.GetRenderer(), nullptr, LocalizationController::NumbersCharEN(),
            LocalizationController::NumbersCharRU(), SymbolArt::Painter());
        BoardRigOptions rig;
        rig.collection = options.levels.empty() ? "" : "collections/01-test";
        rig.tutorial = options.tutorial;
        rig.dimension = options.dimension;
        rig.maxDimension = options.maxDimension;
        rig.language = options.language;
        rig.maxCells = options.maxCells;
        rig.surface = options.surface;
        rig.beforeModel = [this](SceneObject& root) {
            journal = root.AddComponent<EventJournal>();
        };
        BuildBoard(scene, *art, rig);
        backend.Step();
    }

    void Step(float dt = 1.0f / 60.0f) { backend.Step(dt); }
    void Steps(int n, float dt = 1.0f / 60.0f) { backend.Steps(n, dt); }
    void Raise(std::string_view event) { EventManager::TriggerEvent(event); }

    // Opens level `index` of the collection as the menu does.
    void OpenLevel(int index) {
        model->LoadLevelImage(index);
        Raise(Events::LEVEL_SELECTED);
    }
    // Starts the tutorial picture as the menu's help button does (the tutorial marks itself).
    void OpenTutorial() {
        model->IsTutorial = true;
        Raise(Events::CLICK_HELP);
    }
    // The world point of the centre of cell (x, y) of the picture on the board.
    Vec3 WorldOf(int x, int y) const {
        return {static_cast<float>(x) - (board->WidthImage() - 1) * 0.5f,
                static_cast<float>(y) - (board->HeightImage() - 1) * 0.5f, 0};
    }
    // Selects palette entry `k` by key and stitches cell (x, y).
    void StitchWith(int k, int x, int y) {
        colorsPanel->SetColorPalette(k);
        board->DrawPixel(WorldOf(x, y));
    }
    // Stitches cell (x, y) with its own colour.
    void StitchRight(int x, int y) {
        PixelCross* cell = board->CellAt(x, y);
        ASSERT_NE(cell, nullptr);
        const auto& palette = board->PaletteColors();
        for (size_t k = 0; k < palette.size(); ++k) {
            if (palette[k] == cell->GetColor()) {
                StitchWith(static_cast<int>(k), x, y);
                return;
            }
        }
        FAIL() << "cell colour not in the palette";
    }
    // The journal without the palette's own events: what the board raised.
    std::vector<std::string> BoardEvents() const {
        std::vector<std::string> out;
        for (const std::string& e : journal->raised) {
            if (e == Events::PIXELS_LEFT_CHANGED || e == Events::LEVEL_COMPLETED ||
                e == Events::FILL_CROSS) {
                out.push_back(e);
            }
        }
        return out;
    }
    // The record of level `index` of collection 0.
    LevelImage* Record(int index) { return model->Data().TryGetLevel(index); }
    int ActiveCells() const {
        int n = 0;
        for (PixelCross* cell : board->Pixels()) {
            n += cell->Object().ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

}  // namespace board_test
