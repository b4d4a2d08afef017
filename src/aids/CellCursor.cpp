/*
 * Moves a cell cursor with the arrow keys and stitches with Space, Enter or Shift and an arrow.
 * OnFrame feeds the frame's key presses to OnKey, which moves the cursor or stitches at it; ShowAt
 * is where the position changes, and it makes the camera follow. _lineOpen is true while a Shift
 * line is being drawn. It decides where strokes end for the undo controller, so that a line is one
 * stroke and a single stitch is another.
 */
#include "aids/CellCursor.h"

#include <algorithm>
#include <cmath>

#include "aids/BoardViewMover.h"
#include "aids/UndoController.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "input/InputController.h"

void CellCursor::Wire(const Wiring& wiring) {
    WireMark(wiring.board);
    _undoController = wiring.undoController;
}

void CellCursor::OnCreated() {
    _object = MakeMark("CellCursor");
    // Two rings of four bars each (top, bottom, right, left): a dark one just outside the
    // cell, twice as wide, and a light one just inside it.
    for (int ring = 0; ring < 2; ++ring) {
        const bool outer = ring == 0;
        const float width = outer ? 2 * RING : RING;
        const float offset = outer ? 0.5f + RING : 0.5f - RING * 0.5f;
        const float length = outer ? 1 + 4 * RING : 1;
        for (int side = 0; side < 4; ++side) {
            const bool horizontal = side < 2;
            const float sign = side % 2 == 0 ? 1.0f : -1.0f;
            _bars[static_cast<size_t>(ring * 4 + side)] = AddSquare(
                _object, outer ? OUTER : INNER, ORDER + ring,
                horizontal ? Vec3{0, sign * offset, 0} : Vec3{sign * offset, 0, 0},
                horizontal ? Vec3{length, width, 1} : Vec3{width, length, 1});
        }
    }
}

void CellCursor::OnActivated() {
    for (std::string_view event : {Events::LEVEL_SELECTED, Events::CLICK_HELP, Events::REACH_MENU,
                                   Events::LEVEL_COMPLETED}) {
        EventManager::AddListener(event, Callback::Of<&CellCursor::Hide>(this));
    }
}

// The event list must match the one in OnActivated, or a listener would be left behind.
void CellCursor::OnDeactivated() {
    for (std::string_view event : {Events::LEVEL_SELECTED, Events::CLICK_HELP, Events::REACH_MENU,
                                   Events::LEVEL_COMPLETED}) {
        EventManager::RemoveListener(event, Callback::Of<&CellCursor::Hide>(this));
    }
}

void CellCursor::Hide() {
    _shown = false;
    _lineOpen = false;
    if (_object) {
        _object->SetActive(false);
    }
}

void CellCursor::ShowAt(int x, int y) {
    if (!_view || !_view->IsReady()) {
        return;
    }
    // Clamping makes an arrow at the picture's edge leave the cursor where it is. The upper limits
    // need a picture of at least one cell each way, which IsReady checks.
    _x = std::clamp(x, 0, _pixelsController->WidthImage() - 1);
    _y = std::clamp(y, 0, _pixelsController->HeightImage() - 1);
    _shown = true;
    if (_object) {
        _object->GetTransform().localPosition = _view->CellCentre(_x, _y);
        _object->SetActive(true);
    }
    Follow();
}

void CellCursor::ShowAtViewCentre() {
    const Vec2 centre = _view->ViewCentreCell();
    ShowAt(static_cast<int>(std::lround(centre.x)), static_cast<int>(std::lround(centre.y)));
}

void CellCursor::Follow() {
    const float zoom = _view->Zoom();
    const Vec3 position = _view->Position();
    const Vec3 keep =
        _view->PositionKeeping(_view->CellCentre(_x, _y), position, zoom, FOLLOW_MARGIN);
    // Place also stops the camera's glides, so it is called only when the cell would otherwise lie
    // too near the edge of the free area.
    if (keep.x != position.x || keep.y != position.y) {
        _view->Place(keep, zoom);
    }
}

void CellCursor::OnFrame() {
    const bool takesInput = TakesKeys() && _view && _view->IsReady();
    const InputState& input = GetScene().GetInput();
    if (!takesInput) {
        // A line cannot stay open once the board stops taking keys, since the release of Shift
        // would go unnoticed here.
        if (_lineOpen) {
            CloseLine();
        }
        return;
    }
    // Every press of the frame in turn, with the modifiers it came with: two quick arrows are
    // two cells, and a line ends at the first press without Shift.
    for (const KeyEvent& e : input.keyEvents) {
        // This check comes before the Ctrl test, so a Ctrl press without Shift also ends the line,
        // although it does nothing else here.
        if (_lineOpen && !e.mods.shift) {
            CloseLine();
        }
        if (!e.mods.ctrl) {
            OnKey(e);
        }
    }
    // Letting go of Shift need not come with another key press, so the modifiers are also checked
    // after the loop.
    if (_lineOpen && !input.mods.shift) {
        CloseLine();  // Shift let go
    }
}

void CellCursor::OnKey(const KeyEvent& e) {
    int dx = 0;
    int dy = 0;
    switch (e.key) {
        case Key::Left: dx = -1; break;
        case Key::Right: dx = 1; break;
        case Key::Up: dy = 1; break;
        case Key::Down: dy = -1; break;
        default: break;
    }
    if (dx != 0 || dy != 0) {
        Move(dx, dy, e.mods.shift);
        return;
    }
    // Repeats are ignored for stitching, while a held arrow goes on moving the cursor. With the
    // cursor hidden, the first press only shows it and stitches nothing.
    if ((e.key == Key::Space || e.key == Key::Enter) && !e.repeat) {
        if (!_shown) {
            ShowAtViewCentre();
            return;
        }
        StitchHere();
        if (_undoController) {
            _undoController->EndStroke();
        }
    }
}

// A Shift arrow works even from a hidden cursor. If it appears at (3, 3), Shift and Right stitch
// (3, 3), move to (4, 3) and stitch that too.
void CellCursor::Move(int dx, int dy, bool shift) {
    if (!_shown) {
        ShowAtViewCentre();
        if (!shift) {
            return;  // the first arrow shows where the cursor is
        }
    }
    if (shift && !_lineOpen) {
        if (_undoController) {
            // Ends whatever stroke came before, so that the line starts one of its own. The cell
            // the cursor stands on belongs to the line and is stitched before the move.
            _undoController->EndStroke();
        }
        _lineOpen = true;
        StitchHere();
    }
    ShowAt(_x + dx, _y + dy);
    if (shift) {
        StitchHere();
    }
}

void CellCursor::StitchHere() {
    if (_pixelsController) {
        _pixelsController->DrawCell(_pixelsController->GetBoard().CellAt(_x, _y));
    }
}

void CellCursor::CloseLine() {
    _lineOpen = false;
    if (_undoController) {
        _undoController->EndStroke();
    }
}
