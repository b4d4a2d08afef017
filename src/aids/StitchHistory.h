// The undo history of the picture on the board: the steps the player took, one per stroke (a
// tap, a drag, one key stitch or one held-Shift line of them), each the list of cells it changed
// with their looks before and after. Wrong stitches are steps too, so an undo gives a cell back
// the look it had before, wrong colour included. A new stroke after some undos drops the steps
// that could have been redone. Plain data; UndoController records into it and applies what it
// hands back.
#pragma once

#include <cstddef>
#include <vector>

#include "board/PixelCross.h"
#include "engine/Color.h"

class StitchHistory {
public:
    // Steps kept at most; the oldest go first.
    static constexpr size_t MAX_STEPS = 2000;

    // How a cell looks as far as stitching goes: unstitched, stitched right, or showing a wrong
    // colour (with that colour's luminance, which chose its label's colour).
    struct Look {
        PixelStatus status = PixelStatus::Empty;
        Color wrong{0, 0, 0, 0};
        float wrongGrayscale = 0;

        bool operator==(const Look&) const = default;
    };
    struct Change {
        int x = 0;
        int y = 0;
        Look before;
        Look after;
    };

    // One cell changed: the change joins the open step, or opens a new one.
    void Record(const Change& change);
    // The stroke is over: the next change opens a new step.
    void EndStroke() { _open = false; }
    bool IsStrokeOpen() const { return _open; }

    bool CanUndo() const { return _done > 0; }
    bool CanRedo() const { return _done < _steps.size(); }
    // The changes of the step to take back (apply their `before` looks last change first), or
    // nothing; ends the open stroke first.
    std::vector<Change> TakeUndo();
    // The changes of the step to do again (apply their `after` looks in order), or nothing.
    std::vector<Change> TakeRedo();
    // Forgets every step.
    void Clear();
    size_t StepCount() const { return _steps.size(); }

private:
    std::vector<std::vector<Change>> _steps;
    size_t _done = 0;  // steps [0, _done) are on the board
    bool _open = false;
};
