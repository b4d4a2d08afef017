// The board wired the way the game wires it, on a scene the caller owns: the event bus, the model,
// the localization with the board's label sprites, the UI input, a canvas with the game screen's
// least form, the palette bar and the progress bar, the grid lines, the board and a camera that
// sees it. Shared by the board's test fixture and the benchmarks; each keeps its own folders,
// backend and log, and writes the level pictures before building.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/BoardArt.h"
#include "board/BoardBuilder.h"
#include "board/BoardSurface.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "localization/LocalizationController.h"
#include "screens/GamePanel.h"

struct BoardRigOptions {
    std::string collection{};               // the level pictures' folder in the assets; empty: none
    std::shared_ptr<Texture> tutorial{};    // the tutorial picture, when there is one
    int dimension = 16;                     // pool side
    int maxDimension = 0;                   // above `dimension`: the pool may grow up to this side
    std::optional<Langugaes> language{};    // unset: the device's
    float zoom = 20;                        // the camera's half-height
    int maxCells = 0;                     // the catalogue's largest picture; 0: the pool's
    bool surface = false;                 // the board surface draws what the pool cannot hold
    // Runs on the model's object just after the event bus is added, so that what it adds there
    // is created before the model and hears the model's start-up events.
    std::function<void(SceneObject&)> beforeModel{};
};

struct BoardRig {
    EventManager* events = nullptr;
    ModelController* model = nullptr;
    LocalizationController* localization = nullptr;
    GamePanel* gamePanel = nullptr;
    UiSystem* ui = nullptr;
    Canvas* canvas = nullptr;
    ColorsPanel* colorsPanel = nullptr;
    BoardBuilder::ColorsPanelParts paletteParts;
    ProgressBar* progressBar = nullptr;
    GridMesh* grid = nullptr;
    PixelsController* board = nullptr;
    SceneObject* pool = nullptr;
    BoardSurface* surface = nullptr;  // draws the pictures the pool cannot hold
    Camera* camera = nullptr;

    // Builds and wires everything in `scene` with `art`'s sprites (kept by the caller for as long
    // as the scene); no lifecycle call runs until the caller steps the scene.
    void BuildBoard(Scene& scene, BoardArt& art, const BoardRigOptions& options) {
        SceneObject* root = scene.CreateObject("Model");
        events = root->AddComponent<EventManager>();
        if (options.beforeModel) {
            options.beforeModel(*root);
        }
        model = root->AddComponent<ModelController>();
        localization = root->AddComponent<LocalizationController>();
        if (options.language) {
            localization->SetLanguage(*options.language);
        }
        localization->SetNumberSprites(art.NumbersEN(), art.NumbersRU());

        ui = scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, 0);
        RectTransform* panel = RectTransform::Create(&canvas->Object(), "GamePanel");
        panel->StretchToParent();
        gamePanel = panel->Object().AddComponent<GamePanel>();

        paletteParts = BoardBuilder::MakeColorsPanel(panel, {});
        colorsPanel = paletteParts.colorsPanel;
        paletteParts.wiring.localizationController = localization;
        paletteParts.wiring.canvas = canvas;
        colorsPanel->Wire(paletteParts.wiring);
        colorsPanel->labelSprites = [a = &art](const std::vector<std::string>& labels) {
            return a->LabelsFor(labels);
        };

        BoardBuilder::ProgressBarParts bar = BoardBuilder::MakeProgressBar(panel, {});
        progressBar = bar.progressBar;

        grid = BoardBuilder::MakeGridMesh(scene);
        pool = scene.CreateObject("Pool");
        board = scene.CreateObject("Board")->AddComponent<PixelsController>();

        bar.wiring.localizationController = localization;
        bar.wiring.pixelsController = board;
        bar.wiring.modelController = model;
        progressBar->Wire(bar.wiring);

        PixelsController::Wiring wiring;
        wiring.dimension = options.dimension;
        wiring.maxDimension = options.maxDimension;
        wiring.modelController = model;
        wiring.showRestart = [panel = gamePanel](float progress) {
            panel->SetRestartButton(progress);
        };
        wiring.progressBar = progressBar;
        wiring.colorsPanel = colorsPanel;
        wiring.templatePixel = &BoardBuilder::MakePixelCross;
        wiring.parentPool = pool;
        wiring.gridMesh = grid;
        wiring.cross = art.Cross();
        wiring.square = art.Square();
        if (options.surface) {
            surface = pool->AddComponent<BoardSurface>();
            Color lines = grid->LineColor();
            lines.a = 1;
            surface->Wire({art.Square(), art.Cross(), lines, grid});
            wiring.surface = surface;
        }
        board->Wire(std::move(wiring));

        ModelController::Wiring modelWiring;
        modelWiring.tutorialImage = options.tutorial;
        if (!options.collection.empty()) {
            modelWiring.collections = {options.collection};
        }
        const int side = std::max(options.dimension, options.maxDimension);
        modelWiring.maxCellCount = options.maxCells > 0 ? options.maxCells : side * side;
        model->Wire(std::move(modelWiring));

        SceneObject* cameraObject = scene.CreateObject("Camera");
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();
        camera->SetZoom(options.zoom);
    }
};
