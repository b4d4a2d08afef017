// The whole game on the headless backend for the keyboard's and the controller's focus: a small
// assets folder (one collection of small pictures, the game's tutorial picture and interface),
// a fresh data folder, and the moves of a player without a mouse: keys, Tab until a named
// element has the focus, controller buttons, and what the focus shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/PixelsController.h"
#include "core/ModelController.h"
#include "engine/PngWriter.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/UiSystem.h"
#include "game/GameScene.h"
#include "screens/CanvasController.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace focus_test {

constexpr float DT = 1.0f / 60.0f;

// Rows of 'R' (red), 'B' (blue) and '.' (transparent), top row first.
inline Texture Picture(const std::vector<std::string>& rows) {
    Texture t;
    t.height = static_cast<int>(rows.size());
    t.width = static_cast<int>(rows[0].size());
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), Color{});
    const Color red = Color::FromBytes(230, 30, 30, 255);
    const Color blue = Color::FromBytes(30, 60, 230, 255);
    for (int y = 0; y < t.height; ++y) {
        const std::string& row = rows[static_cast<size_t>(t.height - 1 - y)];
        for (int x = 0; x < t.width; ++x) {
            const char c = row[static_cast<size_t>(x)];
            if (c != '.') {
                t.pixels[static_cast<size_t>(y * t.width + x)] = c == 'R' ? red : blue;
            }
        }
    }
    return t;
}

struct FocusGame {
    LogCapture log;
    TempFolder assets;
    TempFolder data;
    int width;
    int height;
    std::optional<GameLaunch> run;

    // Six small pictures in one collection (the first two open), the game's tutorial picture.
    explicit FocusGame(int w = 540, int h = 960) : width(w), height(h) {
        namespace fs = std::filesystem;
        fs::create_directories(assets / "collections/01-test");
        const std::vector<std::string> small = {"RRB", "RBB"};
        for (int i = 1; i <= 6; ++i) {
            std::string error;
            EXPECT_TRUE(
                PngWriter::Write(assets / ("collections/01-test/" + std::to_string(i) + ".png"),
                                 Picture(small), error))
                << error;
        }
        std::error_code ec;
        fs::copy_file(fs::path(STITCH_ASSETS_DIR) / "tutorial.png", assets / "tutorial.png", ec);
        GameLaunch::LinkInterfaceAssets(assets.Path());
    }

    // Starts the game as a player does (a first start runs the tutorial); `lang` picks the
    // interface language.
    void Start(const std::string& lang = "") {
        run.reset();
        run.emplace(data.Path(), assets.Path(), nullptr, true, GameLaunch::ScreenOf(width, height));
        if (!lang.empty()) {
            run->backend.GetPlatform().language = lang;
        }
        Settle(1.5);
    }
    void Settle(double seconds) { run->backend.RunFor(seconds, DT); }
    GameScene& G() { return run->game; }
    HeadlessBackend& Backend() { return run->backend; }
    UiSystem& Ui() { return *run->game.uiSystem; }
    PanelStates State() { return run->game.canvasController->CurrentPanel(); }

    void Key(::Key key, KeyMods mods = {}) {
        Backend().KeyDown(key, mods);
        Backend().Steps(2, DT);
    }
    // A controller: attached, a button pressed (down, then up a frame later), a stick.
    static constexpr int PAD = 7;
    void PadAttach() {
        Backend().GetInput().GamepadAttached(PAD);
        Backend().Steps(1, DT);
    }
    void Pad(GamepadButton b) {
        Backend().GetInput().GamepadButtonDown(PAD, b);
        Backend().Steps(1, DT);
        Backend().GetInput().GamepadButtonUp(PAD, b);
        Backend().Steps(2, DT);
    }
    void Stick(GamepadAxis x, GamepadAxis y, Vec2 value) {
        Backend().GetInput().GamepadAxisMoved(PAD, x, value.x);
        Backend().GetInput().GamepadAxisMoved(PAD, y, value.y);
        Backend().Steps(1, DT);
    }
    // The name of the focused element, or "" when the focus shows nowhere.
    std::string Focused() {
        SceneObject* f = Ui().Focus().IsVisible() ? Ui().Focus().Focused() : nullptr;
        return f ? f->Name() : "";
    }
    // The names of the elements that can take the focus now, in reading order.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (SceneObject* o : Ui().FocusOrder()) {
            names.push_back(o->Name());
        }
        return names;
    }
    // Presses Tab (or Shift+Tab, `back`) until `name` has the focus; false when it never does.
    bool TabTo(const std::string& name, bool back = false, int most = 60) {
        for (int i = 0; i < most; ++i) {
            if (Focused() == name) {
                return true;
            }
            Key(::Key::Tab, {.shift = back});
        }
        return Focused() == name;
    }
};

inline std::string Join(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) {
        all += (all.empty() ? "" : " | ") + n;
    }
    return all;
}

}  // namespace focus_test
