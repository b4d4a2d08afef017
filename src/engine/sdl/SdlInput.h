// Turns SDL's input events into the game's input: fingers into touches (ids kept, positions in
// physical pixels with y up), the mouse into the mouse (window points scaled to physical pixels
// on HiDPI screens), wheel notches (positive away from the user), and physical keys into Keys
// with repeats dropped. Touches that SDL also reports as mouse events, and mouse events that it
// reports as touches, are dropped here too, so the two never mix. Everything goes into an
// InputCollector, which makes each frame's InputState. Also the reverse for scripted runs:
// SdlEventInjector turns scripted input into SDL events pushed onto SDL's queue. Game
// controllers come through SDL's game controller API: every controller SDL maps is opened when
// it is attached (also those there at start) and closed when it goes; a scripted controller is
// SDL's virtual joystick, so its buttons take the same road through SDL's mapping.
#pragma once

#include <map>

#include "engine/Vec.h"
#include "engine/input/InputCollector.h"
#include "engine/input/InputSink.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

// The window in both units SDL uses: points (window, mouse) and pixels (drawable, touches).
struct SdlWindowGeometry {
    Vec2 points{1, 1};
    Vec2 pixels{1, 1};
};

class SdlInput {
public:
    explicit SdlInput(InputCollector& collector) : _collector(collector) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feeds one SDL event; others than input events are ignored.
    void Handle(const SDL_Event& event, const SdlWindowGeometry& window);
    // Controllers open now.
    size_t GamepadCount() const { return _pads.size(); }
    // Closes every controller (before SDL quits).
    void CloseGamepads();

private:
    void HandleGamepad(const SDL_Event& event);

    InputCollector& _collector;
    std::map<int, _SDL_GameController*> _pads;  // by SDL's instance id
};

class SdlEventInjector final : public InputSink {
public:
    // `window` is read at every event, so it follows resizes.
    explicit SdlEventInjector(const SdlWindowGeometry& window) : _window(window) {}

    void FingerDown(int64_t id, Vec2 position) override;
    void FingerMove(int64_t id, Vec2 position) override;
    void FingerUp(int64_t id, Vec2 position) override;
    void FingerCancel(int64_t id) override;
    void MouseMove(Vec2 position) override;
    void MouseDown(MouseButton button) override;
    void MouseUp(MouseButton button) override;
    void Wheel(float notches) override;
    void KeyDown(Key key, bool repeat = false) override { KeyDownWithMods(key, repeat, {}); }
    void KeyDownWithMods(Key key, bool repeat, KeyMods mods) override;
    void TextTyped(const std::string& text) override;
    void FileDropped(const std::string& path) override;
    // A scripted controller: one virtual joystick per id, attached and detached with it.
    void GamepadAttached(int id) override;
    void GamepadDetached(int id) override;
    void GamepadButtonDown(int id, GamepadButton button) override;
    void GamepadButtonUp(int id, GamepadButton button) override;
    void GamepadAxisMoved(int id, GamepadAxis axis, float value) override;
    ~SdlEventInjector() override;
    // Detaches every scripted controller (before SDL quits).
    void DetachAll();

private:
    _SDL_Joystick* Virtual(int id);
    void PushFinger(unsigned type, int64_t id, Vec2 position);
    void PushButton(unsigned type, MouseButton button);

    const SdlWindowGeometry& _window;
    Vec2 _mouse;  // physical pixels
    std::map<int, _SDL_Joystick*> _virtual;  // scripted controllers by their script id
};
