#include "menu/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LevelImage.h"
#include "core/ModelController.h"
#include "core/ScreenState.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/ButtonMore.h"
#include "menu/LevelPanel.h"
#include "menu/LevelThumbnails.h"
#include "menu/MenuPanel.h"
#include "menu/MenuParts.h"
#include "menu/MorePanel.h"

TileGrid::TileGrid(MenuPanel& menu, MenuParts& parts) : _menu(menu), _p(parts) {}

TileGrid::~TileGrid() = default;

void TileGrid::MakeThumbnails(Renderer* renderer) {
    _thumbnails = std::make_unique<LevelThumbnails>(renderer);
}

LevelPanel* TileGrid::Panel(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _panels.size()
               ? _panels[static_cast<size_t>(index)].Get()
               : nullptr;
}

bool TileGrid::FitTiles() {
    GridLayout* grid = _p.gridLayout.Get();
    if (grid == nullptr) {
        return false;
    }
    ScrollView* scroll = _p.levelScroll.Get();
    if (!_tileSizeRead) {
        _tileCell = grid->CellSize();
        _tileSpacing = grid->Spacing();
        _tileWheelStep = scroll ? scroll->WheelStep() : 0;
        _tileSizeRead = true;
    }
    const ScreenInfo& screen = _menu.GetScene().GetServices().screen;
    const float scale = CanvasScale();
    // A phone keeps the grid as the scene made it; a wide window grows the tiles (the grid
    // then fits as many columns as its width holds).
    const bool wide = static_cast<float>(screen.width) >=
                      ScreenState::NARROW_ASPECT * static_cast<float>(screen.height);
    float grow = 1;
    if (wide && scale > 0 && _tileCell.x > 0) {
        grow = std::max(1.0f, MenuLayout::WIDE_TILE_PX / (_tileCell.x * scale));
    }
    const Vec2 cell{_tileCell.x * grow, _tileCell.y * grow};
    const bool changed = cell.x != grid->CellSize().x || cell.y != grid->CellSize().y;
    grid->SetCellSize(cell);
    grid->SetSpacing({_tileSpacing.x * grow, _tileSpacing.y * grow});
    if (scroll) {
        scroll->SetWheelStep(_tileWheelStep * grow);
    }
    return changed;
}

void TileGrid::SetPadding(float bottomExtraPx) {
    GridLayout* grid = _p.gridLayout.Get();
    if (grid == nullptr) {
        return;
    }
    const ScreenInfo& screen = _menu.GetScene().GetServices().screen;
    // The bottom inset and the banner are pixels; the padding is in canvas units.
    float scale = CanvasScale();
    if (scale <= 0) {
        scale = 1;
    }
    const float px = std::trunc(static_cast<float>(screen.safeArea.y)) + std::trunc(bottomExtraPx);
    GridLayout::Padding padding;
    padding.left = 0;
    padding.right = 0;
    padding.top = static_cast<float>(_p.scrollViewTBPadding);
    padding.bottom = static_cast<float>(_p.scrollViewTBPadding) + px / scale;
    grid->SetPadding(padding);
}

void TileGrid::KeepInRange() {
    // A grid that grew or shrank under the tiles leaves no blank band below them.
    if (ScrollView* scroll = _p.levelScroll.Get()) {
        scroll->ClampContent();
    }
}

bool TileGrid::IsUsable(int index) const {
    const ModelController* model = _p.modelController.Get();
    return model && model->IsPictureUsable(model->Data().CollectionIndex, index);
}

float TileGrid::ProgressOf(int index) {
    LevelImage* level =
        _p.modelController ? _p.modelController->Data().TryGetLevel(index) : nullptr;
    return level ? level->Percentage : 0;
}

SpritePtr TileGrid::ThumbnailOf(int index) {
    ModelController* model = _p.modelController.Get();
    if (model == nullptr || !_thumbnails || !IsUsable(index)) {
        return nullptr;
    }
    const int c = model->Data().CollectionIndex;
    ModelController::Picture picture = model->GetPicture(c, index);
    if (!picture) {
        return nullptr;
    }
    const LevelImage* fill = model->Data().TryGetLevel(index);
    if (const Texture* kept = _p.boardPicture ? _p.boardPicture(c, index) : nullptr) {
        std::vector<bool> stitched;
        if (fill && fill->Pixels) {
            stitched = *fill->Pixels;
        }
        if (SpritePtr adopted = _thumbnails->Adopt(c, index, picture, std::move(stitched), *kept)) {
            return adopted;
        }
    }
    return _thumbnails->Get(c, index, std::move(picture), fill);
}

void TileGrid::Populate() {
    ModelController* model = _p.modelController.Get();
    RectTransform* content = _p.tContent.Get();
    if (model == nullptr || content == nullptr) {
        return;
    }
    const int c = model->Data().CollectionIndex;
    const auto& images = model->Images();
    const int n = (c >= 0 && c < static_cast<int>(images.size()))
                      ? static_cast<int>(images[static_cast<size_t>(c)].size())
                      : 0;
    // The previous tiles go at the end of the frame; switched off now, so they neither draw
    // nor take taps meanwhile (their thumbnails may be released below).
    SceneObject& contentObject = content->Object();
    for (size_t i = 0; i < contentObject.ChildCount(); ++i) {
        SceneObject* child = contentObject.Child(i);
        child->SetActive(false);
        _menu.GetScene().Destroy(child);
    }
    _panels.assign(static_cast<size_t>(n), Ref<LevelPanel>());
    _buttonMore = Ref<ButtonMore>();
    if (_thumbnails) {
        _thumbnails->UseCollection(c);
    }
    SaveData& data = model->Data();
    // A picture is read from its file for its thumbnail: only the tiles of the first screen get
    // theirs now, so a collection change costs what the player sees.
    _menu.StopSequence(_fillThumbnails);
    const int eager = TilesInFirstScreen(n);
    if (GridLayout* grid = _p.gridLayout.Get()) {
        // Tiles run in reading order: from the right in a right-to-left language.
        const bool ltr = !_p.localizationController || _p.localizationController->IsLTR();
        grid->SetStartCorner(ltr ? GridLayout::Corner::UpperLeft : GridLayout::Corner::UpperRight);
    }
    for (int i = 0; i < n; ++i) {
        LevelPanel* tile = _p.templateLevelPanel ? _p.templateLevelPanel(content) : nullptr;
        if (tile == nullptr) {
            continue;
        }
        _panels[static_cast<size_t>(i)] = Ref<LevelPanel>(tile);
        const bool usable = IsUsable(i);
        tile->SetLevelPanel(&_menu, i, i < eager ? ThumbnailOf(i) : nullptr,
                            usable ? ProgressOf(i) : 0);
        tile->SetLock(data.IsImageLocked(i));
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
    _thumbnailsShown = static_cast<size_t>(std::min(eager, n));
    if (_thumbnailsShown < _panels.size()) {
        _fillThumbnails = _menu.StartSequence(FillThumbnails());
    }
    SetMorePanelLocal();
}

int TileGrid::TilesInFirstScreen(int tileCount) const {
    const GridLayout* grid = _p.gridLayout.Get();
    const RectTransform* content = _p.tContent.Get();
    const RectTransform* view = _p.tLevelScrollView.Get();
    if (grid == nullptr || content == nullptr || view == nullptr) {
        return tileCount;
    }
    int columns = 1;
    int rows = 1;
    grid->GridShape(tileCount + 1, content->Size().x, columns, rows);
    const float rowHeight = grid->CellSize().y + grid->Spacing().y;
    // The scroll view's full height (before the bar and the drawer take their share), and one
    // row more for a grid that is partly scrolled.
    const float height = std::max(view->Size().y, _p.levelsScaleY);
    if (rowHeight <= 0 || height <= 0 || columns < 1) {
        return tileCount;
    }
    const int visibleRows = static_cast<int>(std::ceil(height / rowHeight)) + 1;
    return std::min(tileCount, std::max(1, columns * visibleRows));
}

Sequence TileGrid::FillThumbnails() {
    while (_thumbnailsShown < _panels.size()) {
        co_await NextFrame{};
        for (int made = 0;
             made < MenuLayout::THUMBNAILS_PER_FRAME && _thumbnailsShown < _panels.size(); ++made) {
            const int index = static_cast<int>(_thumbnailsShown++);
            if (LevelPanel* tile = _panels[static_cast<size_t>(index)].Get();
                tile && IsUsable(index)) {
                tile->SetSprite(ThumbnailOf(index));
            }
        }
    }
}

void TileGrid::SetMorePanelLocal() {
    // An empty more-games panel helps nobody: without games there is no tile for it.
    if (!_p.templateButtonMore || !_p.morePanel || !_p.morePanel->HasGames() || !_p.tContent) {
        return;
    }
    ButtonMore* more = _p.templateButtonMore(_p.tContent.Get());
    if (more == nullptr) {
        return;
    }
    _buttonMore = Ref<ButtonMore>(more);
    more->Init(&_menu);
    more->SetText(_p.localizationController ? _p.localizationController->GetMoreText()
                                            : std::string("More games"));
}

void TileGrid::Refresh() {
    for (size_t i = 0; i < _panels.size(); ++i) {
        LevelPanel* tile = _panels[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        const bool usable = IsUsable(index);
        const float progress = usable ? ProgressOf(index) : 0;
        tile->SetLock(_p.modelController && _p.modelController->Data().IsImageLocked(index));
        // A tile still waiting for its thumbnail gets it, as it stands now, from FillThumbnails.
        if (usable && i < _thumbnailsShown) {
            tile->SetSprite(ThumbnailOf(index));
        }
        tile->SetProgress(progress);
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
}

void TileGrid::LocalizeUnavailable(LevelPanel& tile) {
    LocalizationController* localization = _p.localizationController.Get();
    UiText* mark = tile.UnavailableMark();
    if (localization && mark && tile.IsUnavailable()) {
        localization->Localize(mark, std::string(Texts::MENU_UNAVAILABLE));
    }
    if (UiText* words = tile.LockedText(); localization && words) {
        words->SetLanguage(localization->Code());
        words->SetText(localization->Text(Texts::MENU_LOCKED));
    }
}

float TileGrid::CanvasScale() const {
    // The scale as it is now: a resize's new one, before this frame's layout has run.
    if (RectTransform* rect = _p.tCanvas.Get()) {
        if (const Canvas* canvas = rect->Object().GetComponent<Canvas>()) {
            return canvas->ScaleFactor();
        }
        return std::fabs(rect->ScreenTransform().scale.y);
    }
    return 0;
}
