/*
 * Turns a pixel grid into numbered cells with a hue-sorted palette, then tracks which cells carry
 * the right stitch. FromPixels builds the tables in dependent order: cells, palette, per-colour
 * counts and lists, and finally looks. Afterwards the stitching operations change looks through
 * Set, which keeps the total and per-colour counts in step; Clear resets looks and counts together
 * by itself. Cell numbers, palette positions and colours stay fixed while stitching, so a recorded
 * stroke can be replayed by cell number.
 */
#include "board/Board.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "board/Utils.h"

Board Board::FromPixels(int width, int height, const std::vector<Color>& pixels,
                        const std::vector<bool>* stitched) {
    Board board;
    // Cells store their coordinates as int16_t, which sets the upper limit on each side. The
    // product is taken in size_t so that it cannot overflow int.
    if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return board;
    }
    board._width = width;
    board._height = height;
    board._cellAt.assign(pixels.size(), NO_CELL);

    // Colours as first met; neighbouring pixels mostly share theirs, so only a change of colour
    // asks the map.
    std::unordered_map<Color, int32_t, ColorHash> firstMet;
    std::vector<Color> order;
    Color previous{};
    int32_t previousIndex = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const Color& c = pixels[at];
            // Only an alpha of exactly 0 is skipped; a faint pixel still becomes a cell. The
            // remembered colour survives the gap.
            if (c.a == 0) {
                continue;
            }
            if (previousIndex < 0 || !(c == previous)) {
                auto [it, added] = firstMet.try_emplace(c, static_cast<int32_t>(order.size()));
                if (added) {
                    order.push_back(c);
                }
                previous = c;
                previousIndex = it->second;
            }
            // The cell's number is the size of the list before the push, so this line must come
            // first. The colour stored next is the first-met index, replaced once the palette is
            // sorted.
            board._cellAt[at] = static_cast<int32_t>(board._cells.size());
            board._cells.push_back(
                {static_cast<int16_t>(x), static_cast<int16_t>(y), previousIndex});
        }
    }

    // First met, then by hue: the palette bar's order. Cells learn their colour's new place.
    std::vector<int32_t> byHue(order.size());
    for (size_t i = 0; i < byHue.size(); ++i) {
        byHue[i] = static_cast<int32_t>(i);
    }
    std::stable_sort(byHue.begin(), byHue.end(), [&order](int32_t a, int32_t b) {
        return Utils::ColorHComparer{}(order[static_cast<size_t>(a)],
                                       order[static_cast<size_t>(b)]);
    });
    // The inverse of byHue, from first-met index to palette place. With byHue = {2, 0, 1}, the
    // colour met third comes first, and placeOf becomes {1, 2, 0}.
    std::vector<int32_t> placeOf(order.size());
    board._palette.reserve(order.size());
    for (size_t place = 0; place < byHue.size(); ++place) {
        placeOf[static_cast<size_t>(byHue[place])] = static_cast<int32_t>(place);
        board._palette.push_back(order[static_cast<size_t>(byHue[place])]);
    }
    board._cellsOf.assign(order.size(), 0);
    board._stitchedOf.assign(order.size(), 0);
    for (Cell& cell : board._cells) {
        cell.colour = placeOf[static_cast<size_t>(cell.colour)];
        board._cellsOf[static_cast<size_t>(cell.colour)] += 1;
    }
    board._cellListOf.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        board._cellListOf[k].reserve(static_cast<size_t>(board._cellsOf[k]));
    }
    for (size_t i = 0; i < board._cells.size(); ++i) {
        board._cellListOf[static_cast<size_t>(board._cells[i].colour)].push_back(
            static_cast<int32_t>(i));
    }

    // Looks come last because Set needs a look for the cell, its final palette position and a
    // sized _stitchedOf.
    board._looks.assign(board._cells.size(), Look{});
    if (stitched) {
        // A record shorter than the board leaves the remaining cells unstitched.
        const size_t restored = std::min(stitched->size(), board._cells.size());
        for (size_t i = 0; i < restored; ++i) {
            if ((*stitched)[i]) {
                board.Set(static_cast<int>(i), Look{PixelStatus::Filled, {0, 0, 0, 0}, 0});
            }
        }
    }
    return board;
}

// White gives 0.9, black 0.1 and pure red 0.299 * 0.8 + 0.1 = 0.3392. The clamp holds the range
// against rounding and components outside 0 to 1.
float Board::GreyOf(const Color& c) {
    float s = c.r * 0.299f + c.g * 0.587f;
    s = s + c.b * 0.114f;
    float v = s * 0.8f + 0.1f;
    return std::clamp(v, 0.1f, 0.9f);
}

const std::vector<int32_t>& Board::CellListOf(int paletteIndex) const {
    // Static, so the reference returned for a bad position stays valid after the call.
    static const std::vector<int32_t> none;
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(_cellListOf.size())) {
        return none;
    }
    return _cellListOf[static_cast<size_t>(paletteIndex)];
}

int Board::CellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return NO_CELL;
    }
    return _cellAt[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

int Board::PaletteIndexOf(Color colour) const {
    auto it = std::find(_palette.begin(), _palette.end(), colour);
    return it == _palette.end() ? -1 : static_cast<int>(it - _palette.begin());
}

int Board::StitchedOf(int paletteIndex) const {
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(_stitchedOf.size())) {
        return 0;
    }
    return _stitchedOf[static_cast<size_t>(paletteIndex)];
}

int Board::CellsOf(int paletteIndex) const {
    if (paletteIndex < 0 || paletteIndex >= static_cast<int>(_cellsOf.size())) {
        return 0;
    }
    return _cellsOf[static_cast<size_t>(paletteIndex)];
}

float Board::Progress() const {
    return _cells.empty() ? 0.0f : static_cast<float>(_stitched) / static_cast<float>(CellCount());
}

// A wrong stitch is marked false just like an empty cell, so the marks do not carry wrong colours.
std::vector<bool> Board::StitchedMarks() const {
    std::vector<bool> marks(_cells.size(), false);
    for (size_t i = 0; i < _looks.size(); ++i) {
        marks[i] = _looks[i].status == PixelStatus::Filled;
    }
    return marks;
}

// Counts move only when a cell enters or leaves Filled: Warning to Filled adds 1, Filled to Empty
// takes 1, and Empty to Warning leaves them alone. An invalid cell returns a default Change, whose
// Changed() is false.
Board::Change Board::Set(int cell, const Look& look) {
    if (!Valid(cell)) {
        return {};
    }
    Look& now = _looks[Index(cell)];
    // Copies the old look before it is overwritten below, since `now` refers to the stored one.
    Change change{cell, now, look};
    const bool was = now.status == PixelStatus::Filled;
    const bool is = look.status == PixelStatus::Filled;
    if (was != is) {
        const int step = is ? 1 : -1;
        _stitched += step;
        _stitchedOf[static_cast<size_t>(_cells[Index(cell)].colour)] += step;
    }
    now = look;
    return change;
}

Board::Change Board::Stitch(int cell, Color colour, float grayscale) {
    if (!Valid(cell)) {
        return {};
    }
    const Look& now = _looks[Index(cell)];
    if (now.status == PixelStatus::Filled) {
        return {cell, now, now};  // a right stitch is never overwritten
    }
    if (colour == ColorOf(cell)) {
        // A right stitch always carries zeroed wrong-colour fields, so two Filled looks made here
        // compare equal.
        return Set(cell, Look{PixelStatus::Filled, {0, 0, 0, 0}, 0});
    }
    return Set(cell, Look{PixelStatus::Warning, colour, grayscale});
}

Board::Change Board::Unstitch(int cell) {
    if (!Valid(cell)) {
        return {};
    }
    return Set(cell, Look{});
}

Board::Change Board::SetLook(int cell, const Look& look) {
    return Set(cell, look);
}

Board::Stroke Board::Fill(int cell, Color colour, float grayscale) {
    Stroke stroke;
    if (!Valid(cell)) {
        return stroke;
    }
    if (!(colour == ColorOf(cell))) {
        Change change = Stitch(cell, colour, grayscale);
        if (change.Changed()) {
            stroke.push_back(change);
        }
        return stroke;
    }
    // Breadth first from the tapped cell, so the stitches spread out from the finger.
    const int32_t own = _cells[Index(cell)].colour;
    // Cells are marked when queued, not when visited, so one reachable from two sides enters the
    // queue once.
    std::vector<uint8_t> seen(_cells.size(), 0);
    std::vector<int> queue{cell};
    seen[Index(cell)] = 1;
    // The queue grows during the loop, so it is walked by index: push_back may reallocate and
    // would invalidate iterators. Tapping the middle of a three-cell row visits middle, right,
    // left.
    for (size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        Change change = Stitch(at, colour, grayscale);
        // A cell already stitched right adds no change, yet its neighbours are still searched, so
        // the fill passes through finished parts.
        if (change.Changed()) {
            stroke.push_back(change);
        }
        const int x = _cells[Index(at)].x;
        const int y = _cells[Index(at)].y;
        for (auto [dx, dy] :
             {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int neighbour = CellAt(x + dx, y + dy);
            if (neighbour != NO_CELL && !seen[Index(neighbour)] &&
                _cells[Index(neighbour)].colour == own) {
                seen[Index(neighbour)] = 1;
                queue.push_back(neighbour);
            }
        }
    }
    return stroke;
}

void Board::Redo(const Stroke& stroke) {
    for (const Change& change : stroke) {
        Set(change.cell, change.after);
    }
}

// Order matters when a stroke holds one cell twice. For Empty to red, then red to blue, going
// backwards restores red and then Empty; going forwards would end on red.
void Board::Undo(const Stroke& stroke) {
    for (auto it = stroke.rbegin(); it != stroke.rend(); ++it) {
        Set(it->cell, it->before);
    }
}

// Returns no changes, so a caller that wants to restore the stitches must keep a copy beforehand.
void Board::Clear() {
    for (size_t i = 0; i < _looks.size(); ++i) {
        _looks[i] = Look{};
    }
    _stitched = 0;
    std::fill(_stitchedOf.begin(), _stitchedOf.end(), 0);
}
