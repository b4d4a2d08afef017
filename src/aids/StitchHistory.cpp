/*
 * Keeps all steps in one vector split at _done: steps before the split can be undone, those from
 * it on redone. Taking a step copies it out and only moves the split.
 */
#include "aids/StitchHistory.h"

void StitchHistory::Record(const Change& change) {
    if (!_open) {
        // With five steps and _done at 3, steps 3 and 4 go.
        _steps.resize(_done);  // what could have been redone is gone
        if (_steps.size() >= MAX_STEPS) {
            _steps.erase(_steps.begin());
        }
        _steps.emplace_back();
        _done = _steps.size();
        _open = true;
    }
    _steps.back().push_back(change);
}

std::vector<StitchHistory::Change> StitchHistory::TakeUndo() {
    _open = false;
    if (!CanUndo()) {
        return {};
    }
    _done -= 1;
    return _steps[_done];
}

std::vector<StitchHistory::Change> StitchHistory::TakeRedo() {
    _open = false;
    if (!CanRedo()) {
        return {};
    }
    _done += 1;
    return _steps[_done - 1];
}

void StitchHistory::Clear() {
    _steps.clear();
    _done = 0;
    _open = false;
}
