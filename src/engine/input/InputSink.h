// Where platform input events go: the InputCollector, which turns them into each frame's
// InputState, or, in scripted runs on the SDL backend, an injector that turns them into real SDL
// events so they take the same road as a player's. Positions are physical pixels, origin
// bottom-left, y up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Vec.h"
#include "engine/input/InputState.h"

class InputSink {
public:
    virtual ~InputSink() = default;

    virtual void FingerDown(int64_t id, Vec2 position) = 0;
    virtual void FingerMove(int64_t id, Vec2 position) = 0;
    virtual void FingerUp(int64_t id, Vec2 position) = 0;
    virtual void FingerCancel(int64_t id) = 0;
    virtual void MouseMove(Vec2 position) = 0;
    virtual void MouseDown(MouseButton button) = 0;
    virtual void MouseUp(MouseButton button) = 0;
    // Notches, positive away from the user.
    virtual void Wheel(float notches) = 0;
    // A key went down; `repeat` marks the key held down.
    virtual void KeyDown(Key key, bool repeat = false) = 0;
    // A key went down with the modifiers `mods` held; a sink that has no use for modifiers takes
    // it as a plain key.
    virtual void KeyDownWithMods(Key key, bool repeat, KeyMods mods) {
        (void)mods;
        KeyDown(key, repeat);
    }
    // A file was dropped on the window (a desktop's drag and drop); ignored unless collected.
    virtual void FileDropped(const std::string& path) { (void)path; }
    // Text was typed (UTF-8); ignored unless collected.
    virtual void TextTyped(const std::string& text) { (void)text; }

    // Game controllers, each by the platform's id for it while it stays attached: attached,
    // detached (its held buttons let go), a button down or up, a stick or trigger moved (sticks
    // -1..1 with y up, triggers 0..1). Ignored unless collected.
    virtual void GamepadAttached(int id) { (void)id; }
    virtual void GamepadDetached(int id) { (void)id; }
    virtual void GamepadButtonDown(int id, GamepadButton button) {
        (void)id;
        (void)button;
    }
    virtual void GamepadButtonUp(int id, GamepadButton button) {
        (void)id;
        (void)button;
    }
    virtual void GamepadAxisMoved(int id, GamepadAxis axis, float value) {
        (void)id;
        (void)axis;
        (void)value;
    }
};
