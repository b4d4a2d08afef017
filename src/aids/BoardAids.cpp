/*
 * Turns changes of palette, cells and switches into cell looks, cell labels and entry counts.
 * ColorsPanel and PixelsController call in through the callbacks set in OnActivated, and
 * AIDS_CHANGED arrives as an event. Three fields record what is currently drawn: _highlighted,
 * _dimmed and _symbolsShown. They let the code skip or shorten a repaint, so they must change
 * together with the cells they describe. A rebuilt palette resets them before everything is
 * applied again.
 */
#include "aids/BoardAids.h"

#include <algorithm>

#include "aids/AidsController.h"
#include "aids/HighlightLook.h"
#include "board/Board.h"
#include "board/BoardArt.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"

void BoardAids::Wire(Wiring wiring) {
    _aidsController = wiring.aidsController;
    _pixelsController = wiring.pixelsController;
    _colorsPanel = wiring.colorsPanel;
    _gridMesh = wiring.gridMesh;
    _art = wiring.art;
    // OnDeactivated goes through these references instead of the raw pointers, since either object
    // may be gone by then.
    _boardRef = _pixelsController;
    _paletteRef = _colorsPanel;
}

void BoardAids::OnActivated() {
    if (_colorsPanel) {
        // The callbacks capture this component, so OnDeactivated has to clear them before it goes
        // away.
        _colorsPanel->onPaletteChanged = [this](bool rebuilt) { OnPaletteChanged(rebuilt); };
    }
    if (_pixelsController) {
        _pixelsController->onCellChanged = [this](int index, bool stitched) {
            OnCellChanged(index, stitched);
        };
    }
    EventManager::AddListener(Events::AIDS_CHANGED, Callback::Of<&BoardAids::OnAidsChanged>(this));
}

void BoardAids::OnDeactivated() {
    if (ColorsPanel* palette = _paletteRef.Get()) {
        palette->onPaletteChanged = nullptr;
    }
    if (PixelsController* board = _boardRef.Get()) {
        board->onCellChanged = nullptr;
    }
    EventManager::RemoveListener(Events::AIDS_CHANGED,
                                 Callback::Of<&BoardAids::OnAidsChanged>(this));
}

int BoardAids::LeftOf(size_t position) const {
    if (_pixelsController == nullptr || _colorsPanel == nullptr ||
        position >= _colorsPanel->EntryCount()) {
        return 0;
    }
    return _pixelsController->GetBoard().LeftOf(static_cast<int>(position));
}

bool BoardAids::HighlightOn() const {
    return _aidsController ? _aidsController->Highlight() : AidsSettings{}.highlight;
}

bool BoardAids::SymbolsOn() const {
    return _aidsController ? _aidsController->Symbols() : AidsSettings{}.symbols;
}

// Entries are compared by address, so the result is an index into the panel's current entries and
// holds only until the palette is rebuilt.
int BoardAids::SelectedPosition() const {
    ColorPalette* current = _colorsPanel ? _colorsPanel->CurrentColorPalette() : nullptr;
    if (current == nullptr) {
        return -1;
    }
    for (size_t k = 0; k < _colorsPanel->EntryCount(); ++k) {
        if (_colorsPanel->Entry(k) == current) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void BoardAids::OnPaletteChanged(bool rebuilt) {
    if (rebuilt) {
        // The layout gave every cell its plain look and its letter.
        _highlighted = -1;
        // With both flags cleared, the calls below do only what is needed: ApplySymbols returns
        // early when symbols are off, as the letters are already there, and ApplyHighlight has no
        // looks to undo when nothing is selected.
        _dimmed = false;
        _symbolsShown = false;
        Recount();
        ApplySymbols();
        ApplyHighlight();
        return;
    }
    if (!HighlightOn()) {
        return;
    }
    const int target = SelectedPosition();
    if (target == _highlighted) {
        return;
    }
    // The short path relies on every other colour being dimmed already. When the highlight first
    // appears, or the selection goes away, all the colours need repainting.
    if (!_dimmed || target < 0 || _highlighted < 0) {
        ApplyHighlight();
        return;
    }
    // Only the old and the new colour change.
    MarkCells(static_cast<size_t>(_highlighted), false, false);
    MarkCells(static_cast<size_t>(target), true, false);
    _highlighted = target;
}

// Runs only as the callback set on _pixelsController, which is why that pointer is used here
// without a check.
void BoardAids::OnCellChanged(int index, bool) {
    const Board& board = _pixelsController->GetBoard();
    if (index < 0 || index >= board.CellCount()) {
        return;
    }
    // A cell counts towards its own palette colour whatever it was stitched with, so one entry is
    // refreshed and not the whole bar.
    ShowCount(static_cast<size_t>(board.PaletteIndexOf(index)));
}

void BoardAids::OnAidsChanged() {
    // The callback is not told which switch changed, so both aids are applied. ApplySymbols
    // returns early if its state is unchanged.
    ApplyHighlight();
    ApplySymbols();
}

void BoardAids::Recount() {
    const size_t entries = _colorsPanel ? _colorsPanel->EntryCount() : 0;
    for (size_t k = 0; k < entries; ++k) {
        ShowCount(k);
    }
}

void BoardAids::ShowCount(size_t position) {
    if (ColorPalette* entry = _colorsPanel ? _colorsPanel->Entry(position) : nullptr) {
        static const SpritePtr none;
        entry->SetCount(LeftOf(position), _art ? _art->Check() : none);
    }
}

const std::vector<int32_t>& BoardAids::CellsOf(size_t position) const {
    static const std::vector<int32_t> none;
    if (_pixelsController == nullptr || _colorsPanel == nullptr ||
        position >= _colorsPanel->EntryCount()) {
        return none;
    }
    return _pixelsController->GetBoard().CellListOf(static_cast<int>(position));
}

// `plain` wins over `selected`. Only the looks of unstitched cells are set here, and a null look
// with a label value of 1 stands for the plain state.
void BoardAids::MarkCells(size_t position, bool selected, bool plain) {
    ColorPalette* entry = _colorsPanel ? _colorsPanel->Entry(position) : nullptr;
    if (entry == nullptr) {
        return;
    }
    if (plain) {
        _pixelsController->SetUnstitchedLooks(CellsOf(position), nullptr, 1);
    } else if (selected) {
        _pixelsController->SetUnstitchedLooks(CellsOf(position), &HighlightLook::Selected, 1);
    } else {
        _pixelsController->SetUnstitchedLooks(CellsOf(position), &HighlightLook::Dimmed,
                                              HighlightLook::DIM_LABEL);
    }
}

void BoardAids::ApplyHighlight() {
    const size_t entries = _colorsPanel ? _colorsPanel->EntryCount() : 0;
    const int target = HighlightOn() ? SelectedPosition() : -1;
    if (target < 0) {
        // Plain looks are put back only if a highlight was applied, which spares a pass over the
        // whole board when there is nothing to undo.
        if (_dimmed) {
            for (size_t k = 0; k < entries; ++k) {
                MarkCells(k, false, true);
            }
        }
        _highlighted = -1;
        _dimmed = false;
        return;
    }
    for (size_t k = 0; k < entries; ++k) {
        MarkCells(k, static_cast<int>(k) == target, false);
    }
    _highlighted = target;
    _dimmed = true;
}

void BoardAids::ApplySymbols() {
    // Symbol mode needs the art as well as the switch; without it the letters stay and the grid
    // keeps its normal contrast.
    const bool on = SymbolsOn() && _art != nullptr;
    if (_gridMesh) {
        // The grid is set before the early return, so it gets its contrast even when the labels
        // need no change.
        _gridMesh->SetHighContrast(on);
    }
    if (on == _symbolsShown || _colorsPanel == nullptr) {
        return;
    }
    const size_t entries = _colorsPanel->EntryCount();
    const std::vector<SpritePtr> symbols =
        on ? _art->SymbolsFor(entries) : std::vector<SpritePtr>{};
    const std::vector<SpritePtr>& letters = _colorsPanel->Numbers();
    for (size_t k = 0; k < entries; ++k) {
        ColorPalette* entry = _colorsPanel->Entry(k);
        if (entry == nullptr) {
            continue;
        }
        static const SpritePtr none;
        // Symbols are indexed directly, so SymbolsFor must give one sprite per entry. Letters wrap
        // round: with 10 letter sprites, entry 12 takes sprite 2. The static empty sprite lets all
        // the branches yield a reference, with no copy.
        const SpritePtr& sprite =
            on ? symbols[k] : (letters.empty() ? none : letters[k % letters.size()]);
        for (const int32_t cell : CellsOf(k)) {
            _pixelsController->SetCellLabel(cell, sprite);
        }
        entry->SetSymbol(on ? symbols[k] : nullptr);
    }
    _symbolsShown = on;
}
