#include "board/PixelsController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/LabelContrast.h"
#include "board/PixelCross.h"
#include "board/ProgressBar.h"
#include "board/Utils.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/FillRegion.h"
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
}

int PixelsController::PoolSideForCatalogue() const {
    if (_maxDimension <= _dimension || _modelController == nullptr) {
        return _dimension;
    }
    // The picture's area bounds its cells; the sizes are read without touching the pixels, so
    // a large catalogue costs nothing here.
    // Pictures past the largest pool are not the pool's to hold (see LayOut).
    const int64_t cap = static_cast<int64_t>(_maxDimension) * _maxDimension;
    int64_t largest = 0;
    for (const auto& collection : _modelController->Images()) {
        for (const auto& picture : collection) {
            const int64_t area = static_cast<int64_t>(picture.width) * picture.height;
            if (picture.HasPixels() && area <= cap) {
                largest = std::max(largest, area);
            }
        }
    }
    int side = _dimension;
    while (side < _maxDimension && static_cast<int64_t>(side) * side < largest) {
        side += 1;
    }
    if (side != _dimension) {
        Log::Info(FormatText("The board holds {0} x {0} cells for the largest picture",
                             {std::to_string(side)}));
    }
    return side;
}

void PixelsController::OnCreated() {
    _rawPaletteColors.clear();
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
    return _pixelCount > 0 ? static_cast<float>(_pixelsReady) / _pixelCount : 0.0f;
}

WorldPlacement PixelsController::PoolPlacement() const {
    if (_inLayout) {
        return _poolPlacement;
    }
    return _parentPool ? WorldSpace::Of(*_parentPool) : WorldPlacement{};
}

PixelCross* PixelsController::CellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _widthImage || y >= _heightImage) {
        return nullptr;
    }
    return _imagePixels[static_cast<size_t>(x) * static_cast<size_t>(_heightImage) +
                        static_cast<size_t>(y)];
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
        if (cellCount > static_cast<int>(_pixels.size())) {
            // Here a picture past the sprite pool goes to the large-board path, once the board
            // has one; until then it is refused.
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
    _hasLevel = level != nullptr;
    // Cells past this picture's count go inactive; the ones it reuses stay active and are
    // recoloured and moved in place, which ends in the same state as switching the whole pool
    // off and the used part on again, without two lifecycle passes over thousands of cells.
    // Done before the pool is shown, so a pool coming back from the menu wakes only the cells
    // this picture uses.
    DisablePixelsFrom(cellCount);
    if (_parentPool) {
        _parentPool->SetActive(true);
    }

    std::vector<Run> horizontals;
    std::vector<Run> verticals;
    std::vector<char> verticalOpen(static_cast<size_t>(w), 0);
    std::vector<size_t> verticalAt(static_cast<size_t>(w), 0);
    _imagePixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), nullptr);

    _rawPaletteColors.clear();
    std::vector<Color> firstMet;
    if (_colorsPanel) {
        _colorsPanel->ResetColorsList();
    }
    _pixelsReady = 0;
    int index = 0;

    // Cells take world positions under the pool parent; its placement is read once, not per cell.
    _poolPlacement = _parentPool ? WorldSpace::Of(*_parentPool) : WorldPlacement{};
    _inLayout = true;
    Color previousColor;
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
                if (_colorsPanel) {
                    _colorsPanel->AddToColorList(cell);
                }
                if (level && level->GetPixel(index)) {
                    _pixelsReady += 1;
                    cell->PreFillPixel(c);
                }
                // Neighbouring pixels mostly share their colour; only a change needs the set.
                if (index == 0 || !(c == previousColor)) {
                    if (_rawPaletteColors.insert(c).second) {
                        firstMet.push_back(c);
                    }
                    previousColor = c;
                }
                _imagePixels[static_cast<size_t>(x) * static_cast<size_t>(h) +
                             static_cast<size_t>(y)] = cell;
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
    _pixelCount = static_cast<float>(index);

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

    // Hue alone is the key; colours of equal hue (every grey with pure red, shades of one hue)
    // keep the order in which the picture first shows them.
    _paletteColors = std::move(firstMet);
    std::stable_sort(_paletteColors.begin(), _paletteColors.end(), Utils::ColorHComparer{});
    if (_colorsPanel) {
        _colorsPanel->SetColors(_paletteColors);
    }
    if (_progressBar) {
        _progressBar->OnPixelsLeftChanged();
    }
    if (_showRestart) {
        _showRestart(Progress());
    }
}

PixelCross* PixelsController::GetPixel(Vec3 point) const {
    // Cell centres lie on whole numbers after this shift; a point exactly halfway between two
    // goes to the even one.
    float column = std::nearbyint(point.x + static_cast<float>(_widthImage - 1) * 0.5f);
    float row = std::nearbyint(point.y + static_cast<float>(_heightImage - 1) * 0.5f);
    if (!(column >= 0 && column < static_cast<float>(_widthImage)) ||
        !(row >= 0 && row < static_cast<float>(_heightImage))) {
        return nullptr;  // also NaN and points far outside
    }
    return CellAt(static_cast<int>(column), static_cast<int>(row));
}

void PixelsController::DrawPixel(Vec3 point) {
    if (_colorsPanel == nullptr || _colorsPanel->CurrentColorPalette() == nullptr) {
        return;
    }
    if (PixelCross* cell = GetPixel(point)) {
        Stitch(*cell, _colorsPanel->SelectedColor(), _colorsPanel->SelectedColorGrayscale());
    }
}

int PixelsController::FillAt(Vec3 point) {
    PixelCross* start =
        _colorsPanel && _colorsPanel->CurrentColorPalette() ? GetPixel(point) : nullptr;
    if (start == nullptr) {
        return 0;
    }
    const Color color = _colorsPanel->SelectedColor();
    const float grayscale = _colorsPanel->SelectedColorGrayscale();
    if (!(start->GetColor() == color) || start->Status() == PixelStatus::Filled) {
        Stitch(*start, color, grayscale);  // a wrong colour warns, a stitched cell stays
        return 0;
    }
    const std::vector<FillRegion::Cell> region = FillRegion::Cells(
        start->PixelX(), start->PixelY(), _widthImage, _heightImage, [&](int x, int y) {
            const PixelCross* cell = CellAt(x, y);
            return cell && cell->GetColor() == color && cell->Status() != PixelStatus::Filled;
        });
    _filling = true;
    for (const FillRegion::Cell& c : region) {
        Stitch(*CellAt(c.x, c.y), color, grayscale);
    }
    _filling = false;
    if (_pixelCount > static_cast<float>(_pixelsReady)) {
        EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
    }
    EventManager::TriggerEvent(Events::FILL_CROSS);
    return static_cast<int>(region.size());
}

void PixelsController::Stitch(PixelCross& cell, Color color, float grayscale) {
    const PixelStatus before = cell.Status();
    cell.FillPixel(color, grayscale);
    if (_stitchWatcher && before != PixelStatus::Filled) {
        _stitchWatcher(cell, before, color, grayscale);
    }
}

void PixelsController::UnstitchPixel(int x, int y) {
    PixelCross* cell = CellAt(x, y);
    if (cell == nullptr || cell->Status() != PixelStatus::Filled) {
        return;
    }
    const bool wasComplete = _pixelCount <= static_cast<float>(_pixelsReady);
    _pixelsReady -= 1;
    // Records the cell as unstitched, with the lower progress, and gives it back the
    // unstitched look it had (a highlighted cell stays highlighted).
    cell->SetErased();
    EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
    if (wasComplete && _showRestart) {
        _showRestart(Progress());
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
    if (_widthImage <= 0 || _heightImage <= 0) {
        return;  // nothing laid out
    }
    // In cell units with the picture's lower-left corner at 0: cell (c, r) spans [c, c + 1) x
    // [r, r + 1).
    const float w = static_cast<float>(_widthImage);
    const float h = static_cast<float>(_heightImage);
    double x0 = from.x + (w - 1) * 0.5 + 0.5;
    double y0 = from.y + (h - 1) * 0.5 + 0.5;
    const double dx = to.x + (w - 1) * 0.5 + 0.5 - x0;
    const double dy = to.y + (h - 1) * 0.5 + 0.5 - y0;
    // Only the part inside the picture matters: clip the segment to it first, so a pointer far
    // off the board walks no empty cells.
    double t0 = 0;
    double t1 = 1;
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
    const double deltaX = dx != 0 ? std::fabs(1 / dx) : inf;
    const double deltaY = dy != 0 ? std::fabs(1 / dy) : inf;
    double nextX = dx != 0 ? ((dx > 0 ? column + 1 - x0 : x0 - column) * deltaX) : inf;
    double nextY = dy != 0 ? ((dy > 0 ? row + 1 - y0 : y0 - row) * deltaY) : inf;
    const Color color = _colorsPanel->SelectedColor();
    const float grayscale = _colorsPanel->SelectedColorGrayscale();
    const int steps = std::abs(lastColumn - column) + std::abs(lastRow - row);
    for (int i = 0; i <= steps; ++i) {
        if (PixelCross* cell = CellAt(column, row)) {
            Stitch(*cell, color, grayscale);
            if (_pixelCount <= static_cast<float>(_pixelsReady)) {
                break;  // the picture is complete: its handlers have taken over
            }
        }
        if (nextX < nextY) {
            column += stepX;
            nextX += deltaX;
        } else {
            row += stepY;
            nextY += deltaY;
        }
        if (column < 0 || column >= _widthImage || row < 0 || row >= _heightImage) {
            break;
        }
    }
}

void PixelsController::SetPixel(int index) {
    _pixelsReady += 1;
    if (onCellChanged) {
        onCellChanged(index, true);
    }
    // A fill tells its new count once, when it is done or just before it finishes the picture.
    const bool finished = _pixelCount <= static_cast<float>(_pixelsReady);
    if (!_filling || finished) {
        EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
    }
    if (_hasLevel && _modelController) {
        _modelController->Data().SetPixelInCurrentLevel(index, true, Progress());
    }
    if (_pixelCount <= static_cast<float>(_pixelsReady)) {
        if (_showRestart) {
            _showRestart(1);
        }
        EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    }
}

void PixelsController::ErasePixel(int index) {
    if (onCellChanged) {
        onCellChanged(index, false);
    }
    if (_hasLevel && _modelController) {
        _modelController->Data().SetPixelInCurrentLevel(index, false, Progress());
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
    Color color{label.r, label.g, label.b, 1};
    if (LabelContrast::Ratio(color, look) < LabelContrast::MIN_RATIO) {
        const Color other = color.r > 0.5f ? ColorBlack : ColorWhite;
        if (LabelContrast::Ratio(other, look) > LabelContrast::Ratio(color, look)) {
            color = other;
        }
    }
    const LegibleLabel legible{color, LabelContrast::MinAlpha(color, look)};
    _legible.emplace(key, legible);
    return legible;
}

void PixelsController::SetPixelsAlpha(float alpha) {
    if (!_laidOut) {
        return;
    }
    if (alpha == _numberAlpha) {
        return;  // every label already carries this alpha
    }
    _numberAlpha = alpha;
    for (PixelCross* cell : _imagePixels) {
        if (cell && cell->Object().ActiveSelf()) {
            cell->UpdateAlpha();
        }
    }
}

void PixelsController::OnClickClearYes() {
    _pixelsReady = 0;
    // Column by column, each column bottom to top.
    for (PixelCross* cell : _imagePixels) {
        if (cell) {
            cell->SetErased();
        }
    }
    EventManager::TriggerEvent(Events::PIXELS_LEFT_CHANGED);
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
