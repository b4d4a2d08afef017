#include "board/PixelsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/BoardSurface.h"
#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/LabelContrast.h"
#include "board/PixelCross.h"
#include "board/ProgressBar.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldSpace.h"

void PixelsController::Wire(Wiring wiring) {
    _dimension = std::max(0, wiring.dimension);
    _maxDimension = std::max(0, wiring.maxDimension);
    _modelController = wiring.modelController;
    _showRestart = std::move(wiring.showRestart);
    _progressBar = wiring.progressBar;
    _colorsPanel = wiring.colorsPanel;
    _templatePixel = std::move(wiring.templatePixel);
    _parentPool = wiring.parentPool;
    _gridMesh = wiring.gridMesh;
    _cross = std::move(wiring.cross);
    _square = std::move(wiring.square);
    _surface = wiring.surface;
}

int PixelsController::PoolSideForCatalogue() const {
    if (_maxDimension <= _dimension || _modelController == nullptr) {
        return _dimension;
    }
    // The picture's area bounds its cells; the sizes are read without touching the pixels, so
    // a large catalogue costs nothing here. Pictures above the pool's largest side go to the
    // surface and need no cells.
    const int cap = std::min(_maxDimension, MAX_CELL_POOL_SIDE);
    int64_t largest = 0;
    for (const auto& collection : _modelController->Images()) {
        for (const auto& picture : collection) {
            if (picture.HasPixels() && picture.width <= cap && picture.height <= cap) {
                largest = std::max(largest, static_cast<int64_t>(picture.width) * picture.height);
            }
        }
    }
    int side = _dimension;
    while (side < cap && static_cast<int64_t>(side) * side < largest) {
        side += 1;
    }
    if (side != _dimension) {
        Log::Info(FormatText("The board holds {0} x {0} cells for the largest picture",
                             {std::to_string(side)}));
    }
    return side;
}

void PixelsController::OnCreated() {
    if (!_templatePixel) {
        Log::Error("The board has no cell template; no picture can be laid out");
        return;
    }
    _dimension = PoolSideForCatalogue();
    const size_t poolSize = static_cast<size_t>(_dimension) * static_cast<size_t>(_dimension);
    _pixels.reserve(poolSize);
    for (size_t i = 0; i < poolSize; ++i) {
        PixelCross* cell = _templatePixel(_parentPool);
        if (cell == nullptr) {
            Log::Error("The cell template made no cell; the pool stays smaller");
            break;
        }
        cell->Init(this);
        cell->DisablePixel();
        if (_imageGroup == nullptr) {
            // The groups live on the pool parent, so they come and go with the cells; each
            // draws at the order its kind of renderer was given by the template.
            SceneObject* home = _parentPool ? _parentPool : &Object();
            _imageGroup = home->AddComponent<SpriteGroup>(
                cell->PixelImage() ? cell->PixelImage()->SortingOrder() : 0);
            _labelGroup = home->AddComponent<SpriteGroup>(
                cell->Number() ? cell->Number()->SortingOrder() : 0);
        }
        _imageGroup->Add(cell->PixelImage());
        _labelGroup->Add(cell->Number());
        _pixels.push_back(cell);
    }
    _enabledCount = 0;
}

void PixelsController::OnActivated() {
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&PixelsController::OnLevelSelected>(this));
    EventManager::AddListener(Events::CLICK_CLEAR_YES,
                              Callback::Of<&PixelsController::OnClickClearYes>(this));
    EventManager::AddListener(Events::CLICK_HELP,
                              Callback::Of<&PixelsController::OnClickHelp>(this));
    EventManager::AddListener(Events::REACH_MENU,
                              Callback::Of<&PixelsController::OnReachMenu>(this));
}

void PixelsController::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&PixelsController::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::CLICK_CLEAR_YES,
                                 Callback::Of<&PixelsController::OnClickClearYes>(this));
    EventManager::RemoveListener(Events::CLICK_HELP,
                                 Callback::Of<&PixelsController::OnClickHelp>(this));
    EventManager::RemoveListener(Events::REACH_MENU,
                                 Callback::Of<&PixelsController::OnReachMenu>(this));
}

float PixelsController::Progress() const {
    // A picture without cells has nothing left to stitch and nothing stitched: 0, not 0 / 0.
    return _board.Progress();
}

WorldPlacement PixelsController::PoolPlacement() const {
    if (_inLayout) {
        return _poolPlacement;
    }
    return _parentPool ? WorldSpace::Of(*_parentPool) : WorldPlacement{};
}

void PixelsController::DisablePixels() {
    DisablePixelsFrom(0);
}

void PixelsController::DisablePixelsFrom(int count) {
    count = std::max(0, count);
    for (int i = count; i < _enabledCount; ++i) {
        _pixels[static_cast<size_t>(i)]->DisablePixel();
    }
    _enabledCount = std::min(_enabledCount, count);
}

void PixelsController::OnLevelSelected() {
    // Every cell's look is written while the layout has the cell at hand, not in a second walk
    // over thousands of cells when the frame is drawn.
    for (SpriteGroup* group : {_imageGroup, _labelGroup}) {
        if (group) {
            group->SetImmediate(true);
        }
    }
    LayOut();
    for (SpriteGroup* group : {_imageGroup, _labelGroup}) {
        if (group) {
            group->SetImmediate(false);
        }
    }
}

void PixelsController::LayOut() {
    LevelImage* level = _modelController ? _modelController->GetCurrentLevel() : nullptr;
    const Texture* picture = _modelController && _modelController->ImageCurrent()
                                 ? _modelController->ImageCurrent().get()
                                 : nullptr;
    int w = picture ? picture->width : 0;
    int h = picture ? picture->height : 0;
    int cellCount = 0;
    bool onSurface = false;
    if (picture == nullptr) {
        Log::Error("There is no current picture to lay out; the board stays empty");
    } else if (w <= 0 || h <= 0 || picture->pixels.size() != static_cast<size_t>(w) * h) {
        Log::Error(FormatText("Picture '{0}' has no usable pixels; the board stays empty",
                              {picture->name}));
        w = h = 0;
    } else {
        // The pool is made once; a picture with more cells than it holds is refused whole
        // rather than read past the pool's end.
        for (const Color& c : picture->pixels) {
            cellCount += c.a != 0 ? 1 : 0;
        }
        const bool large = cellCount > static_cast<int>(_pixels.size()) || w > MAX_CELL_POOL_SIDE ||
                           h > MAX_CELL_POOL_SIDE;
        if (large && _surface) {
            onSurface = true;
        } else if (cellCount > static_cast<int>(_pixels.size())) {
            Log::Error(FormatText(
                "Picture '{0}' has {1} cells; the board holds at most {2}",
                {picture->name, std::to_string(cellCount), std::to_string(_pixels.size())}));
            w = h = 0;
            cellCount = 0;
        }
    }

    _widthImage = w;
    _heightImage = h;
    _laidOut = true;
    _onSurface = onSurface;
    _hasLevel = level != nullptr;
    // Cells past this picture's count go inactive; the ones it reuses stay active and are
    // recoloured and moved in place, which ends in the same state as switching the whole pool
    // off and the used part on again, without two lifecycle passes over thousands of cells.
    // Done before the pool is shown, so a pool coming back from the menu wakes only the cells
    // this picture uses.
    DisablePixelsFrom(onSurface ? 0 : cellCount);
    if (_surface && !onSurface) {
        _surface->SetBoard(nullptr);
    }
    if (_parentPool) {
        _parentPool->SetActive(true);
    }

    // The state first: the cells, the hue-sorted palette and the saved stitches.
    if (w > 0 && h > 0) {
        std::vector<bool> stitched;
        if (level) {
            stitched.resize(static_cast<size_t>(cellCount));
            for (int i = 0; i < cellCount; ++i) {
                stitched[static_cast<size_t>(i)] = level->GetPixel(i);
            }
        }
        _board = Board::FromPixels(w, h, picture->pixels, level ? &stitched : nullptr);
    } else {
        _board = Board{};
    }
    _countAnnounced = true;
    if (onSurface) {
        LayOutOnSurface();
        return;
    }

    std::vector<Run> horizontals;
    std::vector<Run> verticals;
    std::vector<char> verticalOpen(static_cast<size_t>(w), 0);
    std::vector<size_t> verticalAt(static_cast<size_t>(w), 0);

    // Each palette position's label sprite, given to the cells as they are laid out.
    std::vector<SpritePtr> labels(_board.Palette().size());
    if (_colorsPanel) {
        labels = _colorsPanel->LabelSprites(labels.size());
    }
    int index = 0;

    // Cells take world positions under the pool parent; its placement is read once, not per cell.
    _poolPlacement = _parentPool ? WorldSpace::Of(*_parentPool) : WorldPlacement{};
    _inLayout = true;
    const float halfW = static_cast<float>(w - 1) * 0.5f;
    const float halfH = static_cast<float>(h - 1) * 0.5f;
    for (int y = 0; y < h; ++y) {
        bool horizontalOpen = false;
        for (int x = 0; x < w; ++x) {
            const Color& c = picture->GetPixel(x, y);
            if (c.a != 0) {
                if (!horizontalOpen) {
                    horizontals.push_back({x, w, y});
                    horizontalOpen = true;
                }
                if (!verticalOpen[static_cast<size_t>(x)]) {
                    verticals.push_back({y, h, x});
                    verticalAt[static_cast<size_t>(x)] = verticals.size() - 1;
                    verticalOpen[static_cast<size_t>(x)] = 1;
                }
                // Thousands of cells, each spread over a few objects: the loop waits on
                // memory, so the cells a few steps ahead are asked for early.
                const size_t ahead = static_cast<size_t>(index) + PREFETCH_AHEAD;
                if (ahead < _pixels.size()) {
                    __builtin_prefetch(_pixels[ahead]);
                }
                if (ahead - PREFETCH_AHEAD / 2 < _pixels.size()) {
                    _pixels[ahead - PREFETCH_AHEAD / 2]->PrefetchParts();
                }
                PixelCross* cell = _pixels[static_cast<size_t>(index)];
                cell->SetPosition(
                    {static_cast<float>(x) - halfW, static_cast<float>(y) - halfH, 0});
                cell->SetColor(c);
                cell->EnablePixel();
                cell->SetPixelXY(x, y);
                cell->SetPixelIndex(index);
                cell->SetNumber(labels[static_cast<size_t>(_board.PaletteIndexOf(index))]);
                if (_board.IsStitched(index)) {
                    cell->ShowLook(_board.LookOf(index), false);
                }
                index += 1;
            } else {
                if (horizontalOpen) {
                    horizontals.back()[1] = x;
                    horizontalOpen = false;
                }
                if (verticalOpen[static_cast<size_t>(x)]) {
                    verticals[verticalAt[static_cast<size_t>(x)]][1] = y;
                    verticalOpen[static_cast<size_t>(x)] = 0;
                }
            }
        }
    }
    _inLayout = false;
    _enabledCount = std::max(_enabledCount, index);

    std::stable_sort(verticals.begin(), verticals.end(),
                     [](const Run& a, const Run& b) { return a[2] < b[2]; });
    // Edge copies mark the top and right borders; they come after every ordinary run.
    const size_t ordinaryHorizontals = horizontals.size();
    for (size_t i = 0; i < ordinaryHorizontals; ++i) {
        if (horizontals[i][2] == h - 1) {
            Run copy = horizontals[i];
            copy[2] = h;
            horizontals.push_back(copy);
        }
    }
    const size_t ordinaryVerticals = verticals.size();
    for (size_t i = 0; i < ordinaryVerticals; ++i) {
        if (verticals[i][2] == w - 1) {
            Run copy = verticals[i];
            copy[2] = w;
            verticals.push_back(copy);
        }
    }
    _horizontals = std::move(horizontals);
    _verticals = std::move(verticals);
    if (_gridMesh) {
        _gridMesh->SetGrid(_horizontals, _verticals, static_cast<float>(w), static_cast<float>(h));
    }

    // The board's palette is in hue order (colours of equal hue keep the order in which the
    // picture first shows them).
    if (_colorsPanel) {
        _colorsPanel->SetColors(_board.Palette());
    }
    if (_progressBar) {
        _progressBar->OnPixelsLeftChanged();
    }
    if (_showRestart) {
        _showRestart(Progress());
    }
}

PixelsController::LegibleLabel PixelsController::Legible(Color label, Color look) {
    // Cells are mostly visited colour by colour: the pair asked for last comes again.
    if (_lastLegible && label == _lastLegibleLabel && look == _lastLegibleLook) {
        return *_lastLegible;
    }
    _lastLegibleLabel = label;
    _lastLegibleLook = look;
    _lastLegible = LegibleOf(label, look);
    return *_lastLegible;
}

PixelsController::LegibleLabel PixelsController::LegibleOf(Color label, Color look) {
    auto byte = [](float v) {
        return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const uint64_t key = byte(label.r) << 40 | byte(label.g) << 32 | byte(label.b) << 24 |
                         byte(look.r) << 16 | byte(look.g) << 8 | byte(look.b);
    if (auto it = _legible.find(key); it != _legible.end()) {
        return it->second;
    }
    if (_legible.size() >= MAX_LEGIBLE_PAIRS) {
        _legible.clear();  // the looks of earlier pictures
    }
    const LabelContrast::Legible chosen = LabelContrast::LegibleOn(label, look);
    const LegibleLabel legible{chosen.color, chosen.floor};
    _legible.emplace(key, legible);
    return legible;
}

void PixelsController::LayOutOnSurface() {
    // No cell objects: the surface draws the Board value, its own grid lines and labels.
    _horizontals.clear();
    _verticals.clear();
    if (_gridMesh) {
        _gridMesh->SetGrid({}, {}, static_cast<float>(_widthImage),
                           static_cast<float>(_heightImage));
    }
    Log::Info(FormatText("Picture of {0} x {1} cells drawn by the board surface",
                         {std::to_string(_widthImage), std::to_string(_heightImage)}));
    _surface->SetBoard(&_board);
    if (_colorsPanel) {
        // The labels first (the pairs past the letters drawn for this palette), then the
        // palette: its change lets the player aids put their symbols over the labels.
        _surface->SetLabelSprites(_colorsPanel->LabelSprites(_board.Palette().size()));
        _colorsPanel->SetColors(_board.Palette());
    }
    _surface->SetLabelAlpha(_numberAlpha);
    if (_progressBar) {
        _progressBar->OnPixelsLeftChanged();
    }
    if (_showRestart) {
        _showRestart(Progress());
    }
}

void PixelsController::SetPixelsAlpha(float alpha) {
    if (!_laidOut) {
        return;
    }
    if (alpha == _numberAlpha) {
        return;  // every label already carries this alpha
    }
    _numberAlpha = alpha;
    if (_onSurface) {
        _surface->SetLabelAlpha(alpha);
        return;
    }
    const size_t cells = std::min(_pixels.size(), static_cast<size_t>(_board.CellCount()));
    for (size_t i = 0; i < cells; ++i) {
        PixelCross* cell = _pixels[i];
        if (cell->Object().ActiveSelf()) {
            cell->UpdateAlpha();
        }
    }
}

void PixelsController::OnClickHelp() {
    if (_modelController) {
        _modelController->SelectTutorialLevel();
    }
    OnLevelSelected();
    if (_colorsPanel) {
        _colorsPanel->SetTutorial();
    }
}

void PixelsController::OnReachMenu() {
    if (_parentPool) {
        _parentPool->SetActive(false);
    }
}
