#include "aids/BoardAids.h"

#include <algorithm>

#include "aids/AidsController.h"
#include "aids/HighlightLook.h"
#include "board/BoardArt.h"
#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"

void BoardAids::Wire(Wiring wiring) {
    _w = std::move(wiring);
    _boardRef = _w.pixelsController;
    _paletteRef = _w.colorsPanel;
}

void BoardAids::OnActivated() {
    if (_w.colorsPanel) {
        _w.colorsPanel->onPaletteChanged = [this](bool rebuilt) { OnPaletteChanged(rebuilt); };
    }
    if (_w.pixelsController) {
        _w.pixelsController->onCellChanged = [this](int index, bool stitched) {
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
    return position < _left.size() ? _left[position] : 0;
}

bool BoardAids::HighlightOn() const {
    return _w.aidsController ? _w.aidsController->Highlight() : AidsSettings{}.highlight;
}

bool BoardAids::SymbolsOn() const {
    return _w.aidsController ? _w.aidsController->Symbols() : AidsSettings{}.symbols;
}

int BoardAids::SelectedPosition() const {
    ColorPalette* current = _w.colorsPanel ? _w.colorsPanel->CurrentColorPalette() : nullptr;
    if (current == nullptr) {
        return -1;
    }
    for (size_t k = 0; k < _w.colorsPanel->EntryCount(); ++k) {
        if (_w.colorsPanel->Entry(k) == current) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void BoardAids::OnPaletteChanged(bool rebuilt) {
    if (rebuilt) {
        // The layout gave every cell its plain look and its letter.
        _highlighted = -1;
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
    if (!_dimmed || target < 0 || _highlighted < 0) {
        ApplyHighlight();
        return;
    }
    // Only the old and the new colour change.
    MarkCells(static_cast<size_t>(_highlighted), false, false);
    MarkCells(static_cast<size_t>(target), true, false);
    _highlighted = target;
}

void BoardAids::OnCellChanged(int index, bool stitched) {
    if (index < 0 || static_cast<size_t>(index) >= _positionOfCell.size()) {
        return;
    }
    const int position = _positionOfCell[static_cast<size_t>(index)];
    if (position < 0) {
        return;
    }
    int& left = _left[static_cast<size_t>(position)];
    left = std::max(0, left + (stitched ? -1 : 1));
    ShowCount(static_cast<size_t>(position));
}

void BoardAids::OnAidsChanged() {
    ApplyHighlight();
    ApplySymbols();
}

void BoardAids::Recount() {
    const size_t entries = _w.colorsPanel ? _w.colorsPanel->EntryCount() : 0;
    const size_t cells =
        _w.pixelsController ? static_cast<size_t>(std::max(0.0f, _w.pixelsController->PixelCount()))
                            : 0;
    _left.assign(entries, 0);
    _positionOfCell.assign(cells, -1);
    for (size_t k = 0; k < entries; ++k) {
        ColorPalette* entry = _w.colorsPanel->Entry(k);
        if (entry == nullptr) {
            continue;
        }
        for (PixelCross* cell : _w.colorsPanel->CellsOf(entry->GetColor())) {
            const int index = cell->PixelIndex();
            if (index >= 0 && static_cast<size_t>(index) < cells) {
                _positionOfCell[static_cast<size_t>(index)] = static_cast<int>(k);
            }
            _left[k] += cell->Status() == PixelStatus::Filled ? 0 : 1;
        }
        ShowCount(k);
    }
}

void BoardAids::ShowCount(size_t position) {
    if (ColorPalette* entry = _w.colorsPanel ? _w.colorsPanel->Entry(position) : nullptr) {
        static const SpritePtr none;
        entry->SetCount(_left[position], _w.art ? _w.art->Check() : none);
    }
}

void BoardAids::MarkCells(size_t position, bool selected, bool plain) {
    ColorPalette* entry = _w.colorsPanel ? _w.colorsPanel->Entry(position) : nullptr;
    if (entry == nullptr) {
        return;
    }
    for (PixelCross* cell : _w.colorsPanel->CellsOf(entry->GetColor())) {
        if (plain) {
            cell->ResetUnstitchedLook();
        } else if (selected) {
            cell->SetUnstitchedLook(HighlightLook::Selected(cell->Grayscale()), 1);
        } else {
            cell->SetUnstitchedLook(HighlightLook::Dimmed(cell->Grayscale()),
                                    HighlightLook::DIM_LABEL);
        }
    }
}

void BoardAids::ApplyHighlight() {
    const size_t entries = _w.colorsPanel ? _w.colorsPanel->EntryCount() : 0;
    const int target = HighlightOn() ? SelectedPosition() : -1;
    if (target < 0) {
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
    const bool on = SymbolsOn() && _w.art != nullptr;
    if (_w.gridMesh) {
        _w.gridMesh->SetHighContrast(on);
    }
    if (on == _symbolsShown || _w.colorsPanel == nullptr) {
        return;
    }
    const size_t entries = _w.colorsPanel->EntryCount();
    const std::vector<SpritePtr> symbols =
        on ? _w.art->SymbolsFor(entries) : std::vector<SpritePtr>{};
    const std::vector<SpritePtr>& letters = _w.colorsPanel->Numbers();
    for (size_t k = 0; k < entries; ++k) {
        ColorPalette* entry = _w.colorsPanel->Entry(k);
        if (entry == nullptr) {
            continue;
        }
        static const SpritePtr none;
        const SpritePtr& sprite =
            on ? symbols[k] : (letters.empty() ? none : letters[k % letters.size()]);
        for (PixelCross* cell : _w.colorsPanel->CellsOf(entry->GetColor())) {
            cell->SetNumber(sprite);
        }
        entry->SetSymbol(on ? symbols[k] : nullptr);
    }
    _symbolsShown = on;
}
