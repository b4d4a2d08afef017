// The whole game scene on the headless backend, driven as a player drives the menu: it waits
// for the launch animation, taps and drags at the menu's tiles, tabs and buttons by their screen
// rectangles, and can restart on the same data folder. The assets are the game's own unless a
// test gives a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScene.h"
#include "menu/CollectionPanel.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "support/EventRecorder.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

struct MenuLaunch {
    EventRecorder* events = nullptr;  // made by the launch's setup, before the game
    GameLaunch launch;
    Scene& scene;
    HeadlessBackend& backend;
    GameScene* game;

    // The menu's tests start on the menu, as a later start does.
    MenuLaunch(const std::string& dataPath, const std::string& assetsPath, int width = 540,
               int height = 960, int notch = 0)
        : launch(dataPath, assetsPath, nullptr, false,
                 [this, width, height, notch](Scene& s, HeadlessBackend& b) {
                     b.SetScreenSize(width, height);
                     b.SetSafeArea({0, 0, width, height - notch});
                     events =
                         s.CreateObject("MenuEvents")
                             ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                                 Events::LEVEL_SELECTED, Events::CLICK_MORE, Events::ERROR_REWARDED,
                                 Events::CLICK_HELP, Events::CLICK_SETTINGS, Events::CLICK_EXIT,
                                 Events::BUTTON_PRESS});
                 }),
          scene(launch.scene),
          backend(launch.backend),
          game(&launch.game) {}

    MenuPanel& Menu() { return *game->menuPanel; }
    ModelController& Model() { return *game->modelController; }
    SaveData& Data() { return game->modelController->Data(); }
    void Step(int frames = 1) { backend.Steps(frames, 1.0f / 60.0f); }
    // Past the launch animation (3 s of splash, half a second of slide).
    void Settle() { backend.RunFor(4.0); }

    static Vec2 Centre(const RectTransform& r) {
        const UiRect s = r.ScreenRect();
        return {s.x + s.width * 0.5f, s.y + s.height * 0.5f};
    }
    static Vec2 Centre(const Component& c) { return Centre(*RectTransform::Find(c.Object())); }
    void TapAt(Vec2 at, int64_t finger = 1) {
        backend.FingerDown(finger, at);
        Step();
        backend.FingerUp(finger, at);
        Step(2);
    }
    void Tap(const Component& c) { TapAt(Centre(c)); }
    LevelPanel& Tile(int i) {
        LevelPanel* tile = Menu().Panels().at(static_cast<size_t>(i)).Get();
        EXPECT_TRUE(tile) << "tile " << i;
        return *tile;
    }
    // A finger that goes down on `from` and moves in steps to `to` before it lifts.
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        backend.FingerDown(1, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            backend.FingerMove(1, from + (to - from) * t);
            Step();
        }
        backend.FingerUp(1, to);
        Step(2);
    }
};
