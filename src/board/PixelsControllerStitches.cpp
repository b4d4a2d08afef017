// The board's cells by index and every change to the picture's state: the pen's stitches and
// lines, the fill, undo steps handed back as strokes, unstitching and clearing, each an
// operation of the Board followed by the count, the save record, the aids, the announcements
// and the cells' views. The layout and the pool are in PixelsController.cpp.
#include "board/PixelsController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardSurface.h"
#include "board/ColorsPanel.h"
#include "board/PixelCross.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/render/SpriteRenderer.h"

PixelCross* PixelsController::CellAt(int x, int y) const {
    return View(_board.CellAt(x, y));
}

// Every access to a pool cell goes through this check. The pool can hold more cells than the
// picture, so the board's cell count is tested as well as the pool's size: with 4096 pool cells
// and a picture of 900, index 900 gives null although a pool object exists there.
PixelCross* PixelsController::View(int cell) const {
    if (_onSurface || cell < 0 || cell >= _board.CellCount() ||
        static_cast<size_t>(cell) >= _pixels.size()) {
        return nullptr;
    }
    return _pixels[static_cast<size_t>(cell)];
}

// Centres the picture on the origin, so the offset depends on its size: 4 columns sit at x = -1.5,
// -0.5, 0.5 and 1.5, while 5 sit at -2 to 2. CellIndexAt and DrawLine apply the opposite shift,
// and all three must change together.
Vec3 PixelsController::CellWorldPosition(int cell) const {
    if (cell < 0 || cell >= _board.CellCount()) {
        return {};
    }
    // The layout places the cells one world unit apart around the world's origin.
    return {static_cast<float>(_board.CellX(cell)) - static_cast<float>(_widthImage - 1) * 0.5f,
            static_cast<float>(_board.CellY(cell)) - static_cast<float>(_heightImage - 1) * 0.5f,
            0};
}

void PixelsController::SetUnstitchedLook(int cell, Color image, float labelFade) {
    if (_onSurface) {
        _surface->SetUnstitchedLook(cell, image, labelFade);
    } else if (PixelCross* view = View(cell)) {
        view->SetUnstitchedLook(image, labelFade);
    }
}

void PixelsController::ResetUnstitchedLook(int cell) {
    if (_onSurface) {
        _surface->ResetUnstitchedLook(cell);
    } else if (PixelCross* view = View(cell)) {
        view->ResetUnstitchedLook();
    }
}

void PixelsController::SetUnstitchedLooks(const std::vector<int32_t>& cells,
                                          UnstitchedLookOf look, float labelFade) {
    const size_t count = cells.size();
    if (_onSurface) {
        for (const int32_t cell : cells) {
            if (cell < 0 || cell >= _board.CellCount()) {
                continue;
            }
            // `look` receives the cell's own grey, not the look it shows now, so applying the same
            // function twice does not darken or tint the cell further.
            if (look) {
                _surface->SetUnstitchedLook(cell, look(_surface->GreyOf(cell)), labelFade);
            } else {
                _surface->ResetUnstitchedLook(cell);
            }
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        PixelCross* view = View(cells[i]);
        if (view == nullptr) {
            continue;
        }
        // Hints the cell eight entries ahead into the cache, because a colour's cells are
        // scattered over the pool. The tests keep the pointer lookup inside `_pixels`; the hint
        // itself has no effect on the result.
        if (i + 8 < count && cells[i + 8] >= 0 &&
            static_cast<size_t>(cells[i + 8]) < _pixels.size()) {
            __builtin_prefetch(_pixels[static_cast<size_t>(cells[i + 8])]);
        }
        if (look) {
            view->SetUnstitchedLook(look(view->Grayscale()), labelFade);
        } else {
            view->ResetUnstitchedLook();
        }
    }
}

Color PixelsController::UnstitchedColor(int cell) const {
    if (_onSurface) {
        return cell >= 0 && cell < _board.CellCount() ? _surface->UnstitchedColor(cell)
                                                      : Color{0, 0, 0, 1};
    }
    const PixelCross* view = View(cell);
    return view ? view->UnstitchedColor() : Color{0, 0, 0, 1};
}

float PixelsController::LabelFade(int cell) const {
    if (_onSurface) {
        return cell >= 0 && cell < _board.CellCount() ? _surface->LabelFade(cell) : 1.0f;
    }
    const PixelCross* view = View(cell);
    return view ? view->LabelFade() : 1.0f;
}

Color PixelsController::CellGrey(int cell) const {
    // View is null for a picture on the surface, so those cells fall through to the calculation
    // from the board's colour below.
    if (const PixelCross* view = View(cell)) {
        return view->Grayscale();  // kept by the cell since the layout
    }
    if (cell < 0 || cell >= _board.CellCount()) {
        return {0, 0, 0, 1};
    }
    const float v = Board::GreyOf(_board.ColorOf(cell));
    return {v, v, v, 1};
}

void PixelsController::SetCellLabel(int cell, const SpritePtr& sprite) {
    if (_onSurface) {
        // The surface keeps one label per colour.
        if (cell >= 0 && cell < _board.CellCount()) {
            // Setting the label of one cell here therefore relabels every cell with the same
            // palette index.
            _surface->SetLabelSprite(_board.PaletteIndexOf(cell), sprite);
        }
    } else if (PixelCross* view = View(cell)) {
        view->SetNumber(sprite);
    }
}

const SpritePtr& PixelsController::CellLabel(int cell) const {
    // The method returns a reference, so the empty result needs an object that outlives the call.
    static const SpritePtr none;
    if (_onSurface) {
        return cell >= 0 && cell < _board.CellCount()
                   ? _surface->LabelSprite(_board.PaletteIndexOf(cell))
                   : none;
    }
    const PixelCross* view = View(cell);
    return view && view->Number() ? view->Number()->GetSprite() : none;
}

int PixelsController::CellIndexAt(Vec3 point) const {
    // Cell centres lie on whole numbers after this shift; a point exactly halfway between two
    // goes to the even one.
    float column = std::nearbyint(point.x + static_cast<float>(_widthImage - 1) * 0.5f);
    float row = std::nearbyint(point.y + static_cast<float>(_heightImage - 1) * 0.5f);
    // Written as a negated "inside" test because every comparison with NaN is false, which the
    // negation turns into a rejection. It has to come before the casts, since converting a NaN or
    // a huge float to int is undefined. Rounding example for width 4: x = 0 gives 1.5 and column
    // 2, and x = 1 gives 2.5 and also column 2.
    if (!(column >= 0 && column < static_cast<float>(_widthImage)) ||
        !(row >= 0 && row < static_cast<float>(_heightImage))) {
        return Board::NO_CELL;  // also NaN and points far outside
    }
    return _board.CellAt(static_cast<int>(column), static_cast<int>(row));
}

void PixelsController::DrawPixel(Vec3 point) {
    DrawCell(CellIndexAt(point));
}

void PixelsController::DrawCell(int cell) {
    if (_colorsPanel == nullptr || _colorsPanel->CurrentColorPalette() == nullptr) {
        return;
    }
    if (cell >= 0 && cell < _board.CellCount()) {
        Stitch(cell, _colorsPanel->SelectedColor(), _colorsPanel->SelectedColorGrayscale());
    }
}

void PixelsController::StitchCell(int cell, Color colour, float grayscale) {
    if (cell >= 0 && cell < _board.CellCount()) {
        Stitch(cell, colour, grayscale);
    }
}

void PixelsController::SetPixel(int index) {
    if (index >= 0 && index < _board.CellCount()) {
        const Color own = _board.ColorOf(index);
        // The weights add up to 1, so white gives 1 and pure red 0.299.
        Stitch(index, own, own.r * 0.299f + own.g * 0.587f + own.b * 0.114f);
    }
}

void PixelsController::Stitch(int cell, Color color, float grayscale) {
    const Board::Change change = _board.Stitch(cell, color, grayscale);
    if (!change.Changed()) {
        return;  // a right stitch stays, the same wrong colour again shows nothing new
    }
    Follow(change, true);
    // Told last, when the count, the save record and the cell's view already follow the change.
    // For the cell that finishes the picture this is also after LEVEL_COMPLETED was triggered.
    if (_stitchWatcher) {
        _stitchWatcher(cell, change);
    }
}

void PixelsController::FillAt(Vec3 point) {
    if (_colorsPanel == nullptr || _colorsPanel->CurrentColorPalette() == nullptr) {
        return;
    }
    const int cell = CellIndexAt(point);
    if (cell == Board::NO_CELL) {
        return;
    }
    // Has to be read before Fill, which changes the board; FinishStroke compares it with the state
    // afterwards to notice that the picture was just finished.
    const bool wasComplete = _board.IsComplete();
    const Board::Stroke stroke =
        _board.Fill(cell, _colorsPanel->SelectedColor(), _colorsPanel->SelectedColorGrayscale());
    if (stroke.empty()) {
        return;
    }
    // The board already holds the whole fill when the first change is followed, so each save
    // record written here carries the progress after the fill, not a rising one.
    for (const Board::Change& change : stroke) {
        Follow(change, false);
    }
    FinishStroke(stroke, wasComplete);
    if (_strokeWatcher) {
        _strokeWatcher(stroke);
    }
}

void PixelsController::ApplyStroke(const Board::Stroke& stroke, bool undo) {
    const bool wasComplete = _board.IsComplete();
    // Collects what really changed, in the direction it was applied. Recorded changes that the
    // board already shows drop out, so FinishStroke decides about the stitch sound from real
    // changes only.
    Board::Stroke applied;
    applied.reserve(stroke.size());
    auto apply = [&](const Board::Change& recorded) {
        const Board::Change change =
            _board.SetLook(recorded.cell, undo ? recorded.before : recorded.after);
        if (change.Changed()) {
            Follow(change, false);
            applied.push_back(change);
        }
    };
    // The reverse order matters when a stroke holds the same cell twice. For A to B and then B to
    // C, going backwards sets B and then A; going forwards would set A and then B, and leave the
    // cell wrong.
    if (undo) {
        for (auto it = stroke.rbegin(); it != stroke.rend(); ++it) {
            apply(*it);
        }
    } else {
        for (const Board::Change& change : stroke) {
            apply(change);
        }
    }
    FinishStroke(applied, wasComplete);
}

void PixelsController::UnstitchPixel(int x, int y) {
    const int cell = _board.CellAt(x, y);
    // A wrong stitch is left alone here, whereas UnstitchCell takes it away too.
    if (cell == Board::NO_CELL || !_board.IsStitched(cell)) {
        return;
    }
    UnstitchCell(cell);
}

void PixelsController::UnstitchCell(int cell) {
    if (cell < 0 || cell >= _board.CellCount()) {
        return;
    }
    const bool wasComplete = _board.IsComplete();
    const Board::Change change = _board.Unstitch(cell);
    if (!change.Changed()) {
        return;
    }
    // Handled as a stroke of one change: Follow only marks the count as changed, and FinishStroke
    // announces it and updates the restart button if the picture was complete.
    Follow(change, false);
    FinishStroke({change}, wasComplete);
}

// Only a move into or out of Filled touches the count, the record and the aids. A change between
// unstitched and a wrong colour has `was` and `is` both false and just refreshes the view.
void PixelsController::Follow(const Board::Change& change, bool single) {
    const bool was = change.before.status == PixelStatus::Filled;
    const bool is = change.after.status == PixelStatus::Filled;
    if (was != is) {
        // Comes before the count is announced, here or later in FinishStroke, so handlers of that
        // event find the aids' own counts up to date.
        if (onCellChanged) {
            onCellChanged(change.cell, is);
        }
        if (single && is) {
            EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
        } else {
            _countAnnounced = false;
        }
        // Recorded before Complete, so the save data already includes the last cell when the
        // completion handlers run.
        Record(change.cell, is);
        if (single && is && _board.IsComplete()) {
            // The board counts first: for the last cell the completion handlers run while the
            // cell still shows its previous look, and the cross follows them.
            Complete();
        }
    }
    if (_onSurface) {
        _surface->CellChanged(change.cell, true);
    } else if (PixelCross* view = View(change.cell)) {
        view->ShowLook(change.after, true);
    }
    if (single && !was && is) {
        EventManager::TriggerEvent(Events::FILL_CROSS);
    }
}

void PixelsController::Complete() {
    if (_showRestart) {
        _showRestart(1);
    }
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
}

void PixelsController::FinishStroke(const Board::Stroke& stroke, bool wasComplete) {
    // The flag is false only if some cell entered or left Filled; a stroke of nothing but wrong
    // stitches announces no count. It is set again before the event, so a handler that changes the
    // board starts from a settled flag.
    if (!_countAnnounced) {
        _countAnnounced = true;
        EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
    }
    // Compares only the states before and after the whole stroke, so a stroke that starts and ends
    // complete triggers neither branch.
    if (!wasComplete && _board.IsComplete()) {
        Complete();
    } else if (wasComplete && !_board.IsComplete() && _showRestart) {
        _showRestart(Progress());
    }
    for (const Board::Change& change : stroke) {
        if (change.after.status == PixelStatus::Filled &&
            change.before.status != PixelStatus::Filled) {
            EventManager::TriggerEvent(Events::FILL_CROSS);
            break;
        }
    }
}

void PixelsController::Record(int cell, bool stitched) {
    if (_hasLevel && _modelController) {
        // Progress is read at this moment, so the board must have been changed before this is
        // called.
        _modelController->Data().SetPixelInCurrentLevel(cell, stitched, Progress());
    }
}

void PixelsController::DrawLine(Vec3 from, Vec3 to) {
    if (_colorsPanel == nullptr || _colorsPanel->CurrentColorPalette() == nullptr) {
        return;
    }
    if (from.x == to.x && from.y == to.y) {
        DrawPixel(to);
        return;
    }
    // Also protects the clamps below: with a width of 0 their upper bound would be -1, less than
    // the lower bound 0, which std::clamp does not allow.
    if (_widthImage <= 0 || _heightImage <= 0) {
        return;  // nothing laid out
    }
    // In cell units with the picture's lower-left corner at 0: cell (c, r) spans [c, c + 1) x
    // [r, r + 1).
    const float w = static_cast<float>(_widthImage);
    const float h = static_cast<float>(_heightImage);
    // The first term moves cell centres to whole numbers and the extra 0.5 moves cell borders
    // there, so that floor gives the cell. For width 4, world x = -1.5 becomes 0.5, the middle of
    // column 0.
    double x0 = from.x + (w - 1) * 0.5 + 0.5;
    double y0 = from.y + (h - 1) * 0.5 + 0.5;
    const double dx = to.x + (w - 1) * 0.5 + 0.5 - x0;
    const double dy = to.y + (h - 1) * 0.5 + 0.5 - y0;
    // Only the part inside the picture matters: clip the segment to it first, so a pointer far
    // off the board walks no empty cells.
    double t0 = 0;
    double t1 = 1;
    // Liang-Barsky clipping: each call narrows [t0, t1] by one edge and returns false once nothing
    // is left. With w = 4, x0 = -2 and dx = 8, the left edge gives t0 = 2 / 8 = 0.25 and the right
    // edge t1 = 6 / 8 = 0.75. When p is 0 the segment runs parallel to the edge, and q alone tells
    // whether it lies inside.
    auto clip = [&](double p, double q) {  // keeps the t where p * t <= q
        if (p == 0) {
            return q >= 0;
        }
        const double t = q / p;
        if (p < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        return t0 <= t1;
    };
    if (!(clip(-dx, x0) && clip(dx, w - x0) && clip(-dy, y0) && clip(dy, h - y0))) {
        return;
    }
    const double sx = x0 + dx * t0;
    const double sy = y0 + dy * t0;
    x0 = sx;
    y0 = sy;
    // The clamps matter on the far edges: a clipped point can lie exactly at x = 4 in a picture 4
    // wide, where floor gives column 4 instead of the last one, 3.
    int column = std::clamp(static_cast<int>(std::floor(x0)), 0, _widthImage - 1);
    int row = std::clamp(static_cast<int>(std::floor(y0)), 0, _heightImage - 1);
    const double ex = x0 + dx * (t1 - t0);
    const double ey = y0 + dy * (t1 - t0);
    const int lastColumn = std::clamp(static_cast<int>(std::floor(ex)), 0, _widthImage - 1);
    const int lastRow = std::clamp(static_cast<int>(std::floor(ey)), 0, _heightImage - 1);
    // A walk from cell to cell across the grid: each step crosses the nearer of the next
    // vertical and horizontal cell borders along the segment.
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    const double inf = std::numeric_limits<double>::infinity();
    // The share of the segment needed to cross one cell. Infinity for an axis without movement
    // means its border is never the nearer one, so the walk never steps that way.
    const double deltaX = dx != 0 ? std::fabs(1 / dx) : inf;
    const double deltaY = dy != 0 ? std::fabs(1 / dy) : inf;
    // Where the next border is met, measured from the clipped start. For x0 = 0.5 and dx = 2 the
    // first vertical border comes at 0.5 * 0.5 = 0.25 and the next at 0.75.
    double nextX = dx != 0 ? ((dx > 0 ? column + 1 - x0 : x0 - column) * deltaX) : inf;
    double nextY = dy != 0 ? ((dy > 0 ? row + 1 - y0 : y0 - row) * deltaY) : inf;
    // Copied once, so the whole line keeps one colour even if a handler run by a stitch changes
    // the selection.
    const Color color = _colorsPanel->SelectedColor();
    const float grayscale = _colorsPanel->SelectedColorGrayscale();
    // Each step moves one column or one row, so this sum is the exact number of steps. From (0, 0)
    // to (3, 1) it is 4, and the loop visits 5 cells including the first. Counting steps ends the
    // walk without comparing rounded positions.
    const int steps = std::abs(lastColumn - column) + std::abs(lastRow - row);
    for (int i = 0; i <= steps; ++i) {
        const int cell = _board.CellAt(column, row);
        if (cell != Board::NO_CELL) {
            Stitch(cell, color, grayscale);
            if (_board.IsComplete()) {
                break;  // the picture is complete: its handlers have taken over
            }
        }
        // On a tie, where the segment passes through a cell corner, the row moves first, so the
        // walk also visits the cell beside the corner and never jumps diagonally.
        if (nextX < nextY) {
            column += stepX;
            nextX += deltaX;
        } else {
            row += stepY;
            nextY += deltaY;
        }
        // Rounding in the border distances, or the step made after the last cell, can lead off the
        // picture.
        if (column < 0 || column >= _widthImage || row < 0 || row >= _heightImage) {
            break;
        }
    }
}

// Removes right and wrong stitches alike. Each right one is taken out of the save record and
// reported to the aids by Follow; the stitch and stroke watchers hear nothing of a clear.
void PixelsController::OnClickClearYes() {
    for (int cell = 0; cell < _board.CellCount(); ++cell) {
        const Board::Change change = _board.Unstitch(cell);
        if (change.Changed()) {
            Follow(change, false);
        }
    }
    // Follow has marked the count as unannounced. Without this reset, the next stroke would
    // announce it once more even if that stroke changed no count. The event below is sent even
    // when the board was already empty.
    _countAnnounced = true;
    EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
}
