// Turns SDL's input events into the game's input: fingers into touches (ids kept, positions in
// physical pixels with y up), the mouse into the mouse (window points scaled to physical pixels
// on HiDPI screens), wheel notches (positive away from the user), and physical keys into Keys
// with repeats dropped. Touches that SDL also reports as mouse events, and mouse events that it
// reports as touches, are dropped here too, so the two never mix. Everything goes into an
// InputCollector, which makes each frame's InputState. Also the reverse for scripted runs:
// SdlEventInjector turns scripted input into SDL events pushed onto SDL's queue.
#pragma once

#include "engine/Vec.h"
#include "engine/input/InputCollector.h"
#include "engine/input/InputSink.h"

union SDL_Event;

// The window in both units SDL uses: points (window, mouse) and pixels (drawable, touches).
struct SdlWindowGeometry {
    Vec2 points{1, 1};
    Vec2 pixels{1, 1};
};

class SdlInput {
public:
    explicit SdlInput(InputCollector& collector) : _collector(collector) {}

    // Feeds one SDL event; others than input events are ignored.
    void Handle(const SDL_Event& event, const SdlWindowGeometry& window);

private:
    InputCollector& _collector;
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

private:
    void PushFinger(unsigned type, int64_t id, Vec2 position);
    void PushButton(unsigned type, MouseButton button);

    const SdlWindowGeometry& _window;
    Vec2 _mouse;  // physical pixels
};
