/*
 * Event methods only change pending state; Publish is the one place that hands it out, then resets
 * the per-frame parts and keeps the lasting ones, such as held buttons, live fingers, modifiers
 * and stick positions. Taps shorter than a frame survive through flags that carry the release into
 * the next Publish. Each controller has its own Pad, but presses and the used flag are shared, and
 * PublishGamepad merges them. Event order within a frame matters, because a button press takes the
 * mouse position known at that moment.
 */
#include "engine/input/InputCollector.h"

#include <algorithm>
#include <cmath>

// Skips fingers that are ending or gone, so a platform may reuse an id at once: up and down again
// with the same id in one frame gives a second entry instead of reviving the first. The pointer is
// into _fingers and lasts only until that vector changes.
InputCollector::Finger* InputCollector::FindLive(int64_t id) {
    for (Finger& f : _fingers) {
        if (f.id == id && !f.ending && !f.gone) {
            return &f;
        }
    }
    return nullptr;
}

void InputCollector::FingerDown(int64_t id, Vec2 position) {
    _news = true;
    if (Finger* f = FindLive(id)) {
        f->position = position;  // a repeated down of a finger already down is a move
        return;
    }
    _touchLast = true;
    Finger f;
    f.id = id;
    f.position = position;
    f.start = position;
    f.published = position;
    _fingers.push_back(f);
}

void InputCollector::FingerMove(int64_t id, Vec2 position) {
    _news = true;
    if (Finger* f = FindLive(id)) {
        f->position = position;
    }
}

// An up for an id that isn't live changes no finger. The entry stays in the list, since Publish
// still has to report its end.
void InputCollector::FingerUp(int64_t id, Vec2 position) {
    _news = true;
    if (Finger* f = FindLive(id)) {
        f->position = position;
        f->ending = true;
    }
}

void InputCollector::FingerCancel(int64_t id) {
    _news = true;
    if (Finger* f = FindLive(id)) {
        f->ending = true;
        f->cancelled = true;
    }
}

void InputCollector::MouseMove(Vec2 position) {
    _news = true;
    _touchLast = false;
    _mousePosition = position;
}

void InputCollector::MouseDown(MouseButton button) {
    _news = true;
    _touchLast = false;
    auto b = static_cast<size_t>(button);
    if (_held[b]) {
        return;
    }
    _held[b] = true;
    _pressed[b] = true;
    // The event carries no position, so the last MouseMove must come before it for the press to
    // land in the right place.
    _pressPosition[b] = _mousePosition;
}

void InputCollector::MouseUp(MouseButton button) {
    _news = true;
    auto b = static_cast<size_t>(button);
    if (!_held[b]) {
        return;
    }
    _held[b] = false;
    if (_pressed[b]) {
        _releaseNextFrame[b] = true;  // pressed and released in one frame: release next frame
    } else {
        // The press was already published in an earlier frame, so the release can show in the next
        // Publish.
        _released[b] = true;
    }
}

void InputCollector::Wheel(float notches) {
    _news = true;
    _touchLast = false;
    _wheel += notches;
}

void InputCollector::KeyDownWithMods(Key key, bool repeat, KeyMods mods) {
    _news = true;
    _mods = mods;
    // Key::Count or above would index past the arrays, so such a key leaves only its modifiers
    // behind.
    if (key < Key::Count) {
        (repeat ? _repeats : _keys)[static_cast<size_t>(key)] = true;
        _keyEvents.push_back({key, mods, repeat});
    }
}

void InputCollector::SetMods(KeyMods mods) {
    if (!(mods == _mods)) {
        _news = true;
        _mods = mods;
    }
}

void InputCollector::ReleaseAll() {
    _news = true;
    for (Finger& f : _fingers) {
        if (!f.ending && !f.gone) {
            f.ending = true;
            f.cancelled = true;
        }
    }
    for (size_t b = 0; b < BUTTONS; ++b) {
        // Buttons that aren't held return early in MouseUp; one pressed in this same frame still
        // gets its press reported before its release.
        MouseUp(static_cast<MouseButton>(b));
    }
}

size_t InputCollector::FingerCount() const {
    return static_cast<size_t>(std::count_if(_fingers.begin(), _fingers.end(),
                                             [](const Finger& f) { return !f.ending && !f.gone; }));
}

void InputCollector::FileDropped(const std::string& path) {
    _dropped.push_back(path);
    _news = true;
}

void InputCollector::TextTyped(const std::string& text) {
    _typed += text;
    _news = true;
}

void InputCollector::Publish(InputState& state) {
    _news = false;
    state.droppedFiles = std::move(_dropped);
    _dropped.clear();
    state.typedText = std::move(_typed);
    _typed.clear();
    // Runs before the loop, so a finger marked gone by the previous Publish was listed once with
    // its end phase and now drops out.
    std::erase_if(_fingers, [](const Finger& f) { return f.gone; });
    state.touches.clear();
    for (Finger& f : _fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Several moves in a frame collapse into one: published at x 10, moved to 14 and then 17,
        // the delta is 7.
        t.deltaPosition = f.position - f.published;
        t.startPosition = f.start;
        // Must be tested before ending. A tap within one frame is Began in this Publish, Ended in
        // the next, and erased in the one after.
        if (f.fresh) {
            // A finger that went down and up within one frame still begins first.
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            f.fresh = false;
        } else if (f.ending) {
            t.phase = f.cancelled ? TouchPhase::Cancelled : TouchPhase::Ended;
            f.gone = true;
        } else if (t.deltaPosition != Vec2{}) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        f.published = f.position;
        state.touches.push_back(t);
    }

    state.mousePresent = _mousePresent;
    state.touchLast = _touchLast;
    state.mousePosition = _mousePosition;
    for (size_t b = 0; b < BUTTONS; ++b) {
        state.mousePressed[b] = _pressed[b];
        state.mouseReleased[b] = _released[b];
        // For a click inside one frame, _held is already false here, so the pending release keeps
        // the button held beside its press; the next frame shows it released and not held.
        state.mouseHeld[b] = _held[b] || _releaseNextFrame[b];
        state.mousePressPosition[b] = _pressPosition[b];
        _pressed[b] = false;
        // Moves the postponed release into the slot the next Publish reads, which also clears the
        // release just reported.
        _released[b] = _releaseNextFrame[b];
        _releaseNextFrame[b] = false;
    }
    state.wheel = _wheel;
    _wheel = 0;
    state.keyDown = _keys;
    _keys = {};
    state.keyRepeat = _repeats;
    _repeats = {};
    state.mods = _mods;
    // Swapping hands over the events and takes back the previous frame's vector, whose storage is
    // reused once cleared.
    state.keyEvents.swap(_keyEvents);
    _keyEvents.clear();
    PublishGamepad(state.gamepad);
}

// The reference points into _pads, so it mustn't be kept across a call that adds or removes a pad.
InputCollector::Pad& InputCollector::FindPad(int id) {
    for (Pad& p : _pads) {
        if (p.id == id) {
            return p;
        }
    }
    Pad p;
    p.id = id;
    _pads.push_back(p);
    return _pads.back();
}

void InputCollector::GamepadAttached(int id) {
    _news = true;
    FindPad(id);
}

void InputCollector::GamepadDetached(int id) {
    _news = true;
    // The pad's held buttons and axes go with it, but a press already noted in _padPressed is
    // still published.
    std::erase_if(_pads, [id](const Pad& p) { return p.id == id; });
}

void InputCollector::GamepadButtonDown(int id, GamepadButton button) {
    if (button >= GamepadButton::Count) {
        return;
    }
    _news = true;
    _padUsed = true;
    Pad& p = FindPad(id);
    auto b = static_cast<size_t>(button);
    if (!p.held[b]) {
        p.held[b] = true;
        _padPressed[b] = true;
    }
}

void InputCollector::GamepadButtonUp(int id, GamepadButton button) {
    if (button >= GamepadButton::Count) {
        return;
    }
    _news = true;
    Pad& p = FindPad(id);
    auto b = static_cast<size_t>(button);
    if (p.held[b]) {
        p.held[b] = false;
        if (_padPressed[b]) {
            p.releaseNextFrame[b] = true;  // down and up in one frame: held for this frame
        }
    }
}

void InputCollector::GamepadAxisMoved(int id, GamepadAxis axis, float value) {
    if (axis >= GamepadAxis::Count) {
        return;
    }
    Pad& p = FindPad(id);
    const float v = std::clamp(value, -1.0f, 1.0f);
    float& slot = p.axes[static_cast<size_t>(axis)];
    auto away = [](float x) { return x > GamepadState::DEAD_ZONE || x < -GamepadState::DEAD_ZONE; };
    // Compares with the previous value, so slot may only be overwritten at the end. Going from 0.1
    // to 0.3 crosses the 0.25 dead zone and counts as use; going on from 0.3 to 0.6 doesn't.
    if (away(v) && !away(slot)) {
        _padUsed = true;
    }
    // A stick that trembles at rest wakes no frame.
    _news = _news || away(v) || away(slot);
    slot = v;
}

void InputCollector::PublishGamepad(GamepadState& state) {
    state = GamepadState{};
    state.connected = static_cast<int>(_pads.size());
    state.pressed = _padPressed;
    state.used = _padUsed;
    _padPressed = {};
    _padUsed = false;
    // The value pushed furthest from rest wins among the controllers.
    auto further = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
    for (Pad& p : _pads) {
        for (size_t b = 0; b < GamepadState::BUTTONS; ++b) {
            state.held[b] = state.held[b] || p.held[b] || p.releaseNextFrame[b];
            p.releaseNextFrame[b] = false;
        }
        auto axis = [&](GamepadAxis a) { return p.axes[static_cast<size_t>(a)]; };
        // Compares by size and keeps the sign: -0.8 on one pad beats 0.5 on another, and a tie
        // keeps the earlier pad's value. Values inside the dead zone pass through unchanged.
        state.leftStick.x = further(state.leftStick.x, axis(GamepadAxis::LeftX));
        state.leftStick.y = further(state.leftStick.y, axis(GamepadAxis::LeftY));
        state.rightStick.x = further(state.rightStick.x, axis(GamepadAxis::RightX));
        state.rightStick.y = further(state.rightStick.y, axis(GamepadAxis::RightY));
        // The merge starts from 0, so a negative trigger value is published as 0.
        state.leftTrigger = std::max(state.leftTrigger, axis(GamepadAxis::LeftTrigger));
        state.rightTrigger = std::max(state.rightTrigger, axis(GamepadAxis::RightTrigger));
    }
}
