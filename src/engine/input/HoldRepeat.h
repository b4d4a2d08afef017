// A held control that acts when it goes down and then, while it stays down, again and again the
// way a held key repeats: first after FIRST_DELAY, then every INTERVAL. For the controller's
// d-pad, sticks and triggers, whose platforms send no repeats. A plain value; its owner feeds it
// once per frame.
#pragma once

class HoldRepeat {
public:
    static constexpr float FIRST_DELAY = 0.4f;
    static constexpr float INTERVAL = 0.09f;

    // One frame: whether the control is held and the frame's seconds. True when it acts.
    bool Update(bool held, float deltaSeconds) {
        if (!held) {
            _held = false;
            return false;
        }
        if (!_held) {
            _held = true;
            _wait = FIRST_DELAY;
            return true;
        }
        _wait -= deltaSeconds;
        if (_wait <= 0) {
            _wait = _wait + INTERVAL > 0 ? _wait + INTERVAL : INTERVAL;
            return true;
        }
        return false;
    }
    // Whether the last frame fed had it held.
    bool IsHeld() const { return _held; }
    // Forgets the hold: the next held frame acts at once.
    void Reset() { _held = false; }

private:
    bool _held = false;
    float _wait = 0;
};
