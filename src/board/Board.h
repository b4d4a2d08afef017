// The picture on the board as plain data: its cells (the opaque pixels), each cell's own colour
// and its place in the palette, what each cell shows as far as stitching goes (unstitched,
// stitched right, or a wrong colour), and the counts that follow from it (right stitches in all
// and per palette colour). Every change goes through a few pure operations (stitch, unstitch,
// fill, set a look back) that return what they changed, so a stroke is simply the list of its
// changes and undoing it is applying their `before` looks in reverse. The components that show
// the board (the cell pool, the large-board surface, the overview) draw from it; the save reads
// its right stitches. No scene, no widget, no event: a value to copy, compare and test.
//
// Cells are numbered row by row from the picture's bottom row, left to right, skipping
// transparent pixels: the order of the save records. The palette is in the palette bar's order
// (colours as first met in that walk, then by hue; equal hues keep their order).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"

// The state of a cell (saved and compared as a 32-bit value).
enum class PixelStatus : int32_t {
    Empty = 0,    // not stitched
    Warning = 1,  // stitched with a colour that is not its own
    Filled = 2,   // stitched with its own colour
};

class Board {
public:
    static constexpr int NO_CELL = -1;

    // How a cell looks as far as stitching goes: unstitched, stitched right, or showing a wrong
    // colour (with that colour's luminance, which chooses its label's colour).
    struct Look {
        PixelStatus status = PixelStatus::Empty;
        Color wrong{0, 0, 0, 0};
        float wrongGrayscale = 0;

        bool operator==(const Look&) const = default;
    };
    // One cell's change; `before == after` when the operation changed nothing.
    struct Change {
        int cell = NO_CELL;
        Look before;
        Look after;

        bool Changed() const { return cell != NO_CELL && !(before == after); }
        bool operator==(const Change&) const = default;
    };
    // The changes of one stroke, in the order they were made.
    using Stroke = std::vector<Change>;

    // The grey v of a colour that an unstitched cell shows, (v, v, v): luminance scaled into
    // 0.1 .. 0.9, so that an unstitched picture is a dimmed grey version of itself (single
    // precision in a fixed order, so every platform shows the same greys).
    static float GreyOf(const Color& c);

    // An empty board: no cells.
    Board() = default;
    // The board of a width x height picture whose pixels are row by row from the bottom
    // (pixels[y * width + x], as a texture keeps them); a pixel with alpha 0 is no cell. A size
    // that does not match the pixels gives an empty board. `stitched`, when given, restores the
    // right stitches of a save record by cell index (entries past the cell count are ignored).
    static Board FromPixels(int width, int height, const std::vector<Color>& pixels,
                            const std::vector<bool>* stitched = nullptr);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    // The cell of column x, row y (row 0 = bottom), or NO_CELL outside or over a transparent
    // pixel.
    int CellAt(int x, int y) const;
    int CellX(int cell) const { return _cells[Index(cell)].x; }
    int CellY(int cell) const { return _cells[Index(cell)].y; }
    // The cell's own colour and its position in Palette().
    Color ColorOf(int cell) const { return _palette[_cells[Index(cell)].colour]; }
    int PaletteIndexOf(int cell) const { return _cells[Index(cell)].colour; }
    // The picture's colours in the palette bar's order.
    const std::vector<Color>& Palette() const { return _palette; }
    // The position of `colour` in Palette(), or -1.
    int PaletteIndexOf(Color colour) const;

    const Look& LookOf(int cell) const { return _looks[Index(cell)]; }
    PixelStatus StatusOf(int cell) const { return _looks[Index(cell)].status; }
    bool IsStitched(int cell) const { return StatusOf(cell) == PixelStatus::Filled; }

    // Cells stitched with their own colour, in all and of one palette position.
    int StitchedCount() const { return _stitched; }
    int StitchedOf(int paletteIndex) const;
    // Cells of one palette position, and those of them not yet stitched right.
    int CellsOf(int paletteIndex) const;
    // The cells of one palette position, by cell index in increasing order (empty for a
    // position the palette does not have).
    const std::vector<int32_t>& CellListOf(int paletteIndex) const;
    int LeftOf(int paletteIndex) const { return CellsOf(paletteIndex) - StitchedOf(paletteIndex); }
    // Stitched / cells; 0 for a board without cells.
    float Progress() const;
    // Every cell stitched right (a board without cells is never complete).
    bool IsComplete() const { return !_cells.empty() && _stitched == CellCount(); }
    // Right stitches by cell index, as the save keeps them.
    std::vector<bool> StitchedMarks() const;

    // A stitch of `colour` (luminance `grayscale`) on a cell: its own colour stitches it right,
    // another shows as a wrong stitch (replacing an earlier wrong colour), and a cell stitched
    // right takes neither. Out of range: no change.
    Change Stitch(int cell, Color colour, float grayscale);
    // Takes a cell's stitch away, right or wrong.
    Change Unstitch(int cell);
    // Gives a cell a look outright (undo and redo).
    Change SetLook(int cell, const Look& look);
    // The fill tool: `colour` on a cell of that colour stitches the whole region of that colour
    // connected to it through its four neighbours (stitched cells of the colour join the region
    // but are not changed again), nearest cells first; on a cell of another colour it is one
    // stitch, as the pen's. The changes that happened, in order.
    Stroke Fill(int cell, Color colour, float grayscale);
    // Applies a stroke's `after` looks in order / its `before` looks in reverse (undo).
    void Redo(const Stroke& stroke);
    void Undo(const Stroke& stroke);
    // Every cell unstitched.
    void Clear();

    bool operator==(const Board&) const = default;

private:
    struct Cell {
        int16_t x = 0;
        int16_t y = 0;
        int32_t colour = 0;  // position in _palette

        bool operator==(const Cell&) const = default;
    };
    static size_t Index(int cell) { return static_cast<size_t>(cell); }
    bool Valid(int cell) const { return cell >= 0 && cell < CellCount(); }
    // Changes a cell's look and keeps the counts.
    Change Set(int cell, const Look& look);

    int _width = 0;
    int _height = 0;
    std::vector<Cell> _cells;
    std::vector<Look> _looks;
    // _cellAt[y * _width + x]: the cell there, or NO_CELL.
    std::vector<int32_t> _cellAt;
    std::vector<Color> _palette;
    std::vector<int32_t> _cellsOf;                  // by palette position
    std::vector<std::vector<int32_t>> _cellListOf;  // by palette position
    std::vector<int32_t> _stitchedOf;               // by palette position
    int _stitched = 0;
};
