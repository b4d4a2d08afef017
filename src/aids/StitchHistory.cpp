/*
 * Keeps all steps in one list split at _done: undo and redo move that mark and return a copy, and
 * undone steps stay until a new step cuts them off.
 */
#include "aids/StitchHistory.h"

void StitchHistory::Open() {
    _steps.resize(_done);  // what could have been redone is gone
    if (_steps.size() >= MAX_STEPS) {
        _steps.erase(_steps.begin());
    }
    _steps.emplace_back();
    _done = _steps.size();
    _open = true;
}

void StitchHistory::Record(const Board::Change& change) {
    if (!_open) {
        Open();
    }
    _steps.back().push_back(change);
}

void StitchHistory::RecordStroke(const Board::Stroke& stroke) {
    if (stroke.empty()) {
        return;
    }
    Open();
    _steps.back() = stroke;
    _open = false;
}

Board::Stroke StitchHistory::TakeUndo() {
    // Left open, the next Record() would add its change to the step just undone.
    _open = false;
    if (!CanUndo()) {
        return {};
    }
    _done -= 1;
    return _steps[_done];
}

Board::Stroke StitchHistory::TakeRedo() {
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
