// The player aids that change how the board and its palette look: the highlight of where the
// selected colour goes, the number of cells each colour has left (with a check mark once a
// colour is finished), and symbol mode (a distinct symbol per colour on the cells and the
// palette entries, and a stronger grid) for players who cannot rely on colour. It follows the
// board through its two change points: the palette bar tells it of every new palette and every
// change of selection, the board of every cell that becomes stitched or is erased; the counts
// are the board's own (Board::LeftOf), so they stay right whatever stitches or unstitches a cell.
// Switching colour touches only the cells of the old and the new colour. With the highlight and
// symbols off the board looks as without it. One per scene, on the model; the scene owns it and
// wires it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"

class AidsController;
class BoardArt;
class ColorsPanel;
class GridMesh;
class PixelsController;

class BoardAids : public Component {
public:
    struct Wiring {
        AidsController* aidsController = nullptr;  // the switches
        PixelsController* pixelsController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        GridMesh* gridMesh = nullptr;
        BoardArt* art = nullptr;  // the symbols and the check mark (none: letters only)
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // Cells of palette position `position` not yet stitched with their own colour (0 for a
    // position the palette does not have).
    int LeftOf(size_t position) const;
    // The palette position whose cells are highlighted, or -1.
    int HighlightedPosition() const { return _highlighted; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnPaletteChanged(bool rebuilt);
    void OnCellChanged(int index, bool stitched);
    void OnAidsChanged();

    bool HighlightOn() const;
    bool SymbolsOn() const;
    // The palette position of the selected entry, or -1.
    int SelectedPosition() const;
    // Every entry shows its count again.
    void Recount();
    // The cells of palette position `position` (none without a board or that entry).
    const std::vector<int32_t>& CellsOf(size_t position) const;
    void ShowCount(size_t position);
    // Marks the cells of `position` as selected or dimmed (or plain, with `plain`).
    void MarkCells(size_t position, bool selected, bool plain);
    void ApplyHighlight();
    void ApplySymbols();

    AidsController* _aidsController = nullptr;
    PixelsController* _pixelsController = nullptr;
    ColorsPanel* _colorsPanel = nullptr;
    GridMesh* _gridMesh = nullptr;
    BoardArt* _art = nullptr;
    // The same two, checked: at shutdown they may go first.
    Ref<PixelsController> _boardRef;
    Ref<ColorsPanel> _paletteRef;

    // -1 with no selection; whether the other colours are dimmed (highlight applied).
    int _highlighted = -1;
    bool _dimmed = false;
    bool _symbolsShown = false;
};
