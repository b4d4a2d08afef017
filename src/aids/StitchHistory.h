// The undo history of the picture on the board: the steps the player took, one per stroke (a
// tap, a drag, one key stitch, one held-Shift line of them or one fill), each the board's stroke
// (the cells it changed with their looks before and after). Wrong stitches are steps too, so an
// undo gives a cell back the look it had before, wrong colour included. A new stroke after some
// undos drops the steps that could have been redone. Plain data; UndoController records into it
// and hands what it gives back to the board.
#pragma once

#include <cstddef>
#include <vector>

#include "board/Board.h"

class StitchHistory {
public:
    // Steps kept at most; the oldest go first.
    static constexpr size_t MAX_STEPS = 2000;

    // One cell changed: the change joins the open step, or opens a new one.
    void Record(const Board::Change& change);
    // A whole stroke made at once (a fill): a step of its own, closed.
    void RecordStroke(const Board::Stroke& stroke);
    // The stroke is over: the next change opens a new step.
    void EndStroke() { _open = false; }
    bool IsStrokeOpen() const { return _open; }

    bool CanUndo() const { return _done > 0; }
    bool CanRedo() const { return _done < _steps.size(); }
    // The step to take back (apply its `before` looks last change first), or nothing; ends the
    // open stroke first.
    Board::Stroke TakeUndo();
    // The step to do again (apply its `after` looks in order), or nothing.
    Board::Stroke TakeRedo();
    // Forgets every step.
    void Clear();
    size_t StepCount() const { return _steps.size(); }

private:
    // Opens a new, empty step (dropping what could have been redone).
    void Open();

    std::vector<Board::Stroke> _steps;
    size_t _done = 0;  // steps [0, _done) are on the board
    bool _open = false;
};
