// The whole game scene on the headless backend, for the screens' tests: an assets folder with a
// tutorial picture and a small collection, a data folder that outlives each launch (so a test
// can restart), a file layer that counts writes, and a player's taps on any UI rectangle. The
// screen events the screens raise are recorded in raise order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/RectTransform.h"
#include "screens/CanvasController.h"
#include "screens/HelpPanel.h"
#include "support/CountingFileStore.h"
#include "support/EventRecorder.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "uikit/MyButton.h"

class ScreensLaunch {
public:
    static constexpr float DT = 1.0f / 60.0f;

    TempFolder assets;
    TempFolder data;
    CountingFileStore files;
    LogCapture log;  // outlives every launch
    std::unique_ptr<GameLaunch> game;
    EventRecorder* screenEvents = nullptr;

    ScreensLaunch() {
        TestPictures::WritePng(assets / "tutorial.png", 4, 3, 12);
        TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10);
        TestPictures::WritePng(assets / "collections/01-first/2.png", 4, 4, 12);
    }

    // Ends the running launch (if any) and starts the game again on the same folders, up to and
    // including its first frame. `tutorial`: a first start runs the tutorial as the game does.
    GameLaunch& Launch(bool tutorial = true) {
        game.reset();
        files.writes.clear();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), &files, tutorial);
        screenEvents = game->scene.CreateObject("ScreenEvents")
                           ->AddComponent<EventRecorder>(std::vector<std::string_view>{
                               Events::TRANSITION_IN, Events::TRANSITION_OUT, Events::MAXIMIZE,
                               Events::MINIMIZE, Events::REACH_MENU, Events::CLICK_HELP,
                               Events::CLICK_HELP_SKIP, Events::EXIT_GAME, Events::CLICK_EXIT,
                               Events::CLICK_BACK_SETTINGS, Events::CLICK_MENU,
                               Events::SETTINGS_CHANGE, Events::TOGGLE_ON, Events::TOGGLE_OFF});
        game->backend.Step(DT);
        return *game;
    }

    GameLaunch& G() { return *game; }
    CanvasController& Screens() { return *game->game.canvasController; }
    PanelStates State() { return Screens().CurrentPanel(); }
    HelpPanel* Help() { return Screens().CurrentHelpPanel(); }
    void Raise(std::string_view event) { EventManager::TriggerEvent(event); }
    void Step(int frames = 1) { game->backend.Steps(frames, DT); }
    // Long enough for any transition to end.
    void Settle() { game->backend.RunFor(0.7, DT); }
    int Writes(const std::string& name) { return files.writes[name]; }

    // A finger taps the centre of `rect` on the screen: down in one frame, up in the next.
    void Tap(RectTransform* rect) {
        ASSERT_NE(rect, nullptr);
        const Vec2 at = rect->ScreenRect().Center();
        game->backend.FingerDown(1, at);
        Step();
        game->backend.FingerUp(1, at);
        Step();
    }
    void Tap(MyButton* button) {
        ASSERT_NE(button, nullptr);
        Tap(button->AnimatedRect());
    }
    void Tap(Component* element) {
        ASSERT_NE(element, nullptr);
        Tap(RectTransform::Find(element->Object()));
    }
    // The back key (Escape), once.
    void Back() {
        game->backend.KeyDown(Key::Escape);
        Step();
    }
};
