// Turns a stream of platform input events (fingers, mouse, wheel, keys) into one InputState per
// frame, with the rules the game relies on: touches in start order with ids, phases and movement
// since the last frame; an ended touch listed in the frame it ended and gone in the next; a
// press and release of the same frame reported over two frames, so that no tap is lost; key
// repeats kept apart from presses, and every key press also listed in order with its own
// modifiers. Pure logic with no platform in it: the SDL backend feeds it real events and
// the script player feeds it scripted ones. Positions are physical pixels, origin bottom-left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Vec.h"
#include "engine/input/InputSink.h"
#include "engine/input/InputState.h"

class InputCollector final : public InputSink {
public:
    void FingerDown(int64_t id, Vec2 position) override;
    void FingerMove(int64_t id, Vec2 position) override;
    void FingerUp(int64_t id, Vec2 position) override;
    void FingerCancel(int64_t id) override;

    void MouseMove(Vec2 position) override;
    void MouseDown(MouseButton button) override;
    void MouseUp(MouseButton button) override;
    // Notches, positive away from the user; several in one frame add up.
    void Wheel(float notches) override;
    // A key went down; `repeat` (the key held down) is reported apart from the presses.
    void KeyDown(Key key, bool repeat = false) override { KeyDownWithMods(key, repeat, {}); }
    void KeyDownWithMods(Key key, bool repeat, KeyMods mods) override;
    // The modifier keys held now (a modifier went down or up).
    void SetMods(KeyMods mods);
    void FileDropped(const std::string& path) override;
    // Typed text of one frame adds up.
    void TextTyped(const std::string& text) override;
    void SetMousePresent(bool present) { _mousePresent = present; }
    // Controllers: all attached ones are merged into one GamepadState; a press and release in
    // one frame is reported as held for that frame, like a mouse button.
    void GamepadAttached(int id) override;
    void GamepadDetached(int id) override;
    void GamepadButtonDown(int id, GamepadButton button) override;
    void GamepadButtonUp(int id, GamepadButton button) override;
    void GamepadAxisMoved(int id, GamepadAxis axis, float value) override;

    // The window lost focus: every finger is cancelled and every mouse button let go.
    void ReleaseAll();

    // Writes this frame's input into `state` and starts collecting the next frame's.
    void Publish(InputState& state);

    // Fingers currently down (for scripts that pick free ids).
    size_t FingerCount() const;
    // Something came in since the last Publish: an idle loop runs the next frame for it.
    bool HasNews() const { return _news; }

private:
    struct Finger {
        int64_t id = 0;
        Vec2 position;
        Vec2 start;           // where it went down
        Vec2 published;       // position in the last published frame
        bool fresh = true;    // went down since the last publish
        bool ending = false;  // went up (or was cancelled); reported at the next publish
        bool cancelled = false;
        bool gone = false;  // reported as ended; removed at the next publish
    };
    Finger* FindLive(int64_t id);

    struct Pad {
        int id = 0;
        std::array<bool, GamepadState::BUTTONS> held{};
        std::array<bool, GamepadState::BUTTONS> releaseNextFrame{};
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    };
    Pad& FindPad(int id);  // attaches an unknown id
    void PublishGamepad(GamepadState& state);
    std::vector<Pad> _pads;
    std::array<bool, GamepadState::BUTTONS> _padPressed{};
    bool _padUsed = false;

    std::vector<Finger> _fingers;  // start order
    bool _news = false;
    Vec2 _mousePosition;
    bool _mousePresent = true;
    bool _touchLast = false;
    static constexpr size_t BUTTONS = static_cast<size_t>(MouseButton::Count);
    std::array<bool, BUTTONS> _held{};
    std::array<bool, BUTTONS> _pressed{};
    std::array<bool, BUTTONS> _released{};
    std::array<bool, BUTTONS> _releaseNextFrame{};
    std::array<Vec2, BUTTONS> _pressPosition{};
    float _wheel = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> _keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> _repeats{};
    KeyMods _mods;
    std::vector<KeyEvent> _keyEvents;
    std::vector<std::string> _dropped;
    std::string _typed;
};
