// One launch of the game model on the headless backend, over an assets folder and a data folder
// the test owns: the scene is built by GameScene exactly as the game builds it, with an event
// recorder subscribed before anything else is created. Destroying the launch ends the run, so a
// test can launch again on the same folders to see what a restart reads back.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/GameScene.h"
#include "screens/CanvasController.h"
#include "support/EventRecorder.h"

struct GameLaunch {
    // What a test sets before the game is built (the screen size, the device's language, a
    // service of its own), so the game starts with it as it would on such a device.
    using Setup = std::function<void(Scene&, HeadlessBackend&)>;

    Scene scene;
    HeadlessBackend backend;
    bool setUp;
    EventRecorder* events;
    bool interfaceAssets;  // the game's own icons, so the game screen is built as in the game
    GameScene game;

    // A first start runs the tutorial only when `firstStartTutorial` is set; the model's own
    // tests start on the menu, as a start with a picture asked for does.
    GameLaunch(const std::string& dataPath, const std::string& assetsPath, FileStore* files,
               bool firstStartTutorial = false, const Setup& setup = {})
        : backend(scene, dataPath, assetsPath, files),
          setUp(Run(setup, scene, backend)),
          events(scene.CreateObject("EventRecorder")
                     ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                         Events::SAVE_LOADED, Events::SHOW_RATE_PANEL, Events::PASS_FIRST_START})),
          interfaceAssets(LinkInterfaceAssets(assetsPath)),
          game(scene) {
        if (!firstStartTutorial) {
            game.canvasController->SkipFirstStartTutorial();
        }
    }

    // A setup that gives the screen `width` x `height` pixels.
    static Setup ScreenOf(int width, int height) {
        return [width, height](Scene&, HeadlessBackend& backend) {
            backend.SetScreenSize(width, height);
        };
    }

    // Tests build small assets folders of their own; the interface's icons and texts come from
    // the game's.
    static bool LinkInterfaceAssets(const std::string& assetsPath) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* folder : {"ui", "texts"}) {
            const fs::path path = fs::path(assetsPath) / folder;
            if (!assetsPath.empty() && !fs::exists(path, ec)) {
                fs::create_directory_symlink(fs::path(STITCH_ASSETS_DIR) / folder, path, ec);
            }
            if (ec) {
                return false;
            }
        }
        return true;
    }

    ModelController& Model() { return *game.modelController; }
    SaveData& Data() { return game.modelController->Data(); }
    void Raise(std::string_view event) { EventManager::TriggerEvent(event); }
    // Opens level `index` of the current collection through the menu's collection choice, as
    // a picture asked for at start opens.
    void OpenLevel(int index) { game.OpenLevel(Data().CollectionIndex, index); }
    // Stitches cell `cell` of the open level right, as the board records it.
    void Stitch(int cell, float percentage) {
        Data().SetPixelInCurrentLevel(cell, true, percentage);
    }

private:
    static bool Run(const Setup& setup, Scene& scene, HeadlessBackend& backend) {
        if (setup) {
            setup(scene, backend);
        }
        return static_cast<bool>(setup);
    }
};
