#include "menu/MenuPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/ButtonMore.h"
#include "menu/CollectionPanel.h"
#include "menu/LevelPanel.h"
#include "menu/LevelThumbnails.h"
#include "menu/MorePanel.h"
#include "screens/CanvasController.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

namespace {

enum Curve { EASE_IN = 0, EASE_OUT = 1, EASE_IN_OUT = 2 };

void SetActive(RectTransform* rect, bool active) {
    if (rect) {
        rect->Object().SetActive(active);
    }
}

bool ActiveSelf(const RectTransform* rect) {
    return rect && rect->Object().ActiveSelf();
}

float Height(const RectTransform* rect) {
    return rect ? rect->SizeDelta().y : 0;
}

void SetPosition(RectTransform* rect, Vec2 position) {
    if (rect) {
        rect->SetAnchoredPosition(position);
    }
}

void SetHeight(RectTransform* rect, float height) {
    if (rect) {
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    }
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

MenuPanel::MenuPanel() = default;
MenuPanel::~MenuPanel() = default;

void MenuPanel::Wire(const Wiring& w) {
    _scrollViewTBPadding = w.scrollViewTBPadding;
    _modelController = Ref<ModelController>(w.modelController);
    _adsController = Ref<AdsController>(w.adsController);
    _localizationController = Ref<LocalizationController>(w.localizationController);
    _animationController = Ref<AnimationController>(w.animationController);
    _canvasController = Ref<CanvasController>(w.canvasController);
    _tPanel = Ref<RectTransform>(w.tPanel);
    _imageMenu = Ref<UiImage>(w.imageMenu);
    _tintOptions = Ref<UiImage>(w.tintOptions);
    _imageButtonArrow = Ref<UiImage>(w.imageButtonArrow);
    _errorText = Ref<RectTransform>(w.errorText);
    _errorMessage = Ref<UiText>(w.errorMessage);
    _templateButtonMore = w.templateButtonMore;
    _templateLevelPanel = w.templateLevelPanel;
    _tContent = Ref<RectTransform>(w.tContent);
    _tCanvas = Ref<RectTransform>(w.tCanvas);
    _canvasGroup = Ref<CanvasGroup>(w.canvasGroup);
    _inputGate = Ref<CanvasGroup>(w.inputGate);
    _tintOptionsButton = Ref<UiButton>(w.tintOptionsButton);
    _buttonCollections = Ref<MyButton>(w.buttonCollections);
    _buttonOptions = Ref<MyButton>(w.buttonOptions);
    _buttonSettings = Ref<MyButton>(w.buttonSettings);
    _buttonHelp = Ref<MyButton>(w.buttonHelp);
    _buttonExit = Ref<MyButton>(w.buttonExit);
    _buttonMyPictures = Ref<MyButton>(w.buttonMyPictures);
    _openMyPictures = w.openMyPictures;
    _gridLayout = Ref<GridLayout>(w.gridLayout);
    _tBar = Ref<RectTransform>(w.tBar);
    _tTitle = Ref<RectTransform>(w.tTitle);
    _tLevelScrollView = Ref<RectTransform>(w.tLevelScrollView);
    _levelScroll = Ref<ScrollView>(w.levelScroll);
    _tCollectionScrollView = Ref<RectTransform>(w.tCollectionScrollView);
    _tOptionsPanel = Ref<RectTransform>(w.tOptionsPanel);
    _morePanel = Ref<MorePanel>(w.morePanel);
    _spriteArrowUp = w.spriteArrowUp;
    _spriteArrowDown = w.spriteArrowDown;
    _collections.clear();
    for (CollectionPanel* tab : w.collections) {
        _collections.emplace_back(tab);
    }
    _collectionsScroll = Ref<RectTransform>(w.collectionsScroll);
    _collectionsContent = Ref<RectTransform>(w.collectionsContent);
}

// ---- Creation, layout and start-up -------------------------------------------------------------

void MenuPanel::OnCreated() {
    _colorEnabledPanel = {1, 1, 1, 1};
    _colorDisabledPanel = {1, 1, 1, 0.5f};
    _scaleTitleDefault = {1, 1, 1};
    _waitLaunch.emplace(LAUNCH_WAIT);
    _thumbnails = std::make_unique<LevelThumbnails>(GetScene().GetServices().renderer);
    if (UiImage* cover = _imageMenu.Get()) {
        cover->Object().SetActive(true);
    }
    StartSequence(LayoutAfterFrame());
}

Sequence MenuPanel::LayoutAfterFrame() {
    co_await EndOfFrame{};
    SetSafeArea();
    if (UiImage* cover = _imageMenu.Get()) {
        cover->Object().SetActive(false);
    }
}

void MenuPanel::OnFirstFrame() {
    // The options panel starts closed.
    SetActive(_tOptionsPanel.Get(), false);
    if (UiImage* tint = _tintOptions.Get()) {
        tint->Object().SetActive(false);
        Color c = tint->GetColor();
        c.a = 0;
        tint->SetColor(c);
    }
    if (UiButton* tintButton = _tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    if (RectTransform* panel = _tOptionsPanel.Get()) {
        _optionsPanelX = panel->AnchoredPosition().x;
        panel->SetAnchoredPosition({_optionsPanelX, 0});
    }
    // Right to left, the options row reads from the right: help first, exit last.
    if (_localizationController && !_localizationController->IsLTR()) {
        for (const Ref<MyButton>& button :
             {_buttonMyPictures, _buttonHelp, _buttonSettings, _buttonExit}) {
            RectTransform* r = button ? RectTransform::Find(button->Object()) : nullptr;
            if (r == nullptr) {
                continue;
            }
            const Vec2 min = r->AnchorMin();
            const Vec2 max = r->AnchorMax();
            r->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
            r->SetPivot({1 - r->Pivot().x, r->Pivot().y});
            r->SetAnchoredPosition({-r->AnchoredPosition().x, r->AnchoredPosition().y});
        }
    }
}

void MenuPanel::SetSafeArea() {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (screen.width <= 0 || screen.height <= 0) {
        return;  // a minimised window: nothing to lay out against
    }
    const ScreenRect& s = screen.safeArea;
    const bool opened = _modelController && _modelController->Data().IsCollectionsOpened;
    const float c = opened ? _collectionHeight : 0;

    SetGridPadding(_bannerPaddingPx);
    _tilesRefitted = FitTiles() || _tilesRefitted;
    _laidOutWidth = screen.width;
    _laidOutHeight = screen.height;

    if (RectTransform* canvas = _tCanvas.Get()) {
        Vec2 top{}, bottom{};
        const float hs = static_cast<float>(screen.height);
        if (canvas->ScreenPointToLocal({0, hs - static_cast<float>(s.y + s.height)}, top) &&
            canvas->ScreenPointToLocal({0, 0}, bottom)) {
            _topPadding = std::fabs(top.y - bottom.y);
        }
    }
    if (RectTransform* scroll = _tLevelScrollView.Get()) {
        if (!_layoutDone) {
            _levelsScaleY = scroll->SizeDelta().y;  // the grid's height as the scene made it
        }
        const float height = _levelsScaleY - _topPadding - c;
        SetHeight(scroll, height);
    }
    SetHeight(_tBar.Get(), _topPadding + BAR_HEIGHT);
    const float barH = Height(_tBar.Get());
    SetPosition(_tBar.Get(), {0, -barH * 0.5f});
    const float drawerH = Height(_tCollectionScrollView.Get());
    SetPosition(_tCollectionScrollView.Get(), {0, drawerH * 0.5f});
    const float titleH = Height(_tTitle.Get());
    _posBarDefault = {0, -barH * 0.5f};
    _posScrollDefault = {0, -barH * 0.5f - c * 0.5f};
    _posTitleDefault = {0, titleH * 0.5f - barH + TITLE_ABOVE_BAR_BOTTOM};
    _posCollectionDefault =
        opened ? Vec2{0, _collectionDefaultPosY - _topPadding} : Vec2{0, drawerH * 0.5f - barH};
    // The scroll view rests where the launch and show animations bring it; a move that runs
    // (the launch, the menu coming or going) takes it there itself.
    if (!IsRunning(_panelAnimation)) {
        SetPosition(_tLevelScrollView.Get(), _posScrollDefault);
    }
    _layoutDone = true;
}

float MenuPanel::CanvasScale() const {
    // The scale as it is now: a resize's new one, before this frame's layout has run.
    if (RectTransform* rect = _tCanvas.Get()) {
        if (const Canvas* canvas = rect->Object().GetComponent<Canvas>()) {
            return canvas->ScaleFactor();
        }
        return std::fabs(rect->ScreenTransform().scale.y);
    }
    return 0;
}

bool MenuPanel::FitTiles() {
    GridLayout* grid = _gridLayout.Get();
    if (grid == nullptr) {
        return false;
    }
    ScrollView* scroll = _levelScroll.Get();
    if (!_tileSizeRead) {
        _tileCell = grid->CellSize();
        _tileSpacing = grid->Spacing();
        _tileWheelStep = scroll ? scroll->WheelStep() : 0;
        _tileSizeRead = true;
    }
    const ScreenInfo& screen = GetScene().GetServices().screen;
    const float scale = CanvasScale();
    // A phone keeps the grid as the scene made it; a wide window grows the tiles (the grid
    // then fits as many columns as its width holds).
    const bool wide = static_cast<float>(screen.width) >=
                      CanvasController::NARROW_ASPECT * static_cast<float>(screen.height);
    float grow = 1;
    if (wide && scale > 0 && _tileCell.x > 0) {
        grow = std::max(1.0f, WIDE_TILE_PX / (_tileCell.x * scale));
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

void MenuPanel::OnScreenSizeChanged() {
    if (!_layoutDone) {
        return;  // the first layout, after the first frame, sees the size already
    }
    // Lay out as a fresh start at this size: the insets and the banner's height in canvas
    // units of the new scale, the grid's scroll position where it was between its top and its
    // bottom, the selected collection's tab in sight.
    const float kept = _keptScroll;
    if (_bannerPaddingPx > 0) {
        _bannerPaddingPx = AdsController::GetBannerHeight(GetScene().GetServices().screen);
    }
    StopSequence(_collectionAnim);
    SetSafeArea();
    if (!IsRunning(_panelAnimation)) {
        SetPosition(_tBar.Get(), _posBarDefault);
        SetPosition(_tTitle.Get(), _posTitleDefault);
        SetPosition(_tCollectionScrollView.Get(), _posCollectionDefault);
    }
    StopSequence(_keepScroll);
    _keepScroll = StartSequence(KeepScrollAfterLayout(kept));
}

void MenuPanel::OnFrame() {
    // Where the grid stands while the window keeps the size it was laid out for: a resize is
    // seen by the screen watcher only a little later, after frames that already use the new
    // size, and the grid keeps this position through it.
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (_layoutDone && screen.width == _laidOutWidth && screen.height == _laidOutHeight &&
        !IsRunning(_keepScroll)) {
        if (const ScrollView* scroll = _levelScroll.Get()) {
            _keptScroll = scroll->VerticalNormalizedPosition();
        }
    }
}

Sequence MenuPanel::KeepScrollAfterLayout(float kept) {
    // The canvas takes its new size in this frame's layout; the grid and the strip are measured
    // after it.
    co_await NextFrame{};
    // The padding and the tiles again, for the scale every handler of the resize has set by now;
    // new tiles take the grid's layout one more frame.
    SetGridPadding(_bannerPaddingPx);
    if (FitTiles() || _tilesRefitted) {
        co_await NextFrame{};
    }
    _tilesRefitted = false;
    if (ScrollView* scroll = _levelScroll.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(kept);
        scroll->ClampContent();  // a grid that now fits stands at its top
    }
    ScrollTabs();
}

void MenuPanel::KeepGridInRange() {
    // A grid that grew or shrank under the tiles leaves no blank band below them.
    if (ScrollView* scroll = _levelScroll.Get()) {
        scroll->ClampContent();
    }
}

void MenuPanel::SetGridPadding(float bottomExtraPx) {
    GridLayout* grid = _gridLayout.Get();
    if (grid == nullptr) {
        return;
    }
    const ScreenInfo& screen = GetScene().GetServices().screen;
    // The bottom inset and the banner are pixels; the padding is in canvas units.
    float scale = CanvasScale();
    if (scale <= 0) {
        scale = 1;
    }
    const float px = std::trunc(static_cast<float>(screen.safeArea.y)) + std::trunc(bottomExtraPx);
    GridLayout::Padding padding;
    padding.left = 0;
    padding.right = 0;
    padding.top = static_cast<float>(_scrollViewTBPadding);
    padding.bottom = static_cast<float>(_scrollViewTBPadding) + px / scale;
    grid->SetPadding(padding);
}

void MenuPanel::OnActivated() {
    EventManager::AddListener(Events::SAVE_LOADED, Callback::Of<&MenuPanel::OnSaveLoaded>(this));
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&MenuPanel::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&MenuPanel::OnClickHelp2>(this));
    EventManager::AddListener(Events::HIDE_OPTIONS,
                              Callback::Of<&MenuPanel::HideOptionsPanel>(this));
    EventManager::AddListener(Events::ERROR_REWARDED,
                              Callback::Of<&MenuPanel::OnErrorRewarded>(this));
    EventManager::AddListener(Events::REWARDED_SKIPPED,
                              Callback::Of<&MenuPanel::OnRewardedSkipped>(this));
    EventManager::AddListener(Events::BANNER_LOADED,
                              Callback::Of<&MenuPanel::OnBannerLoaded>(this));
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&MenuPanel::OnScreenSizeChanged>(this));
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&MenuPanel::OnLevelSelected>(this));
    if (MyButton* b = _buttonCollections.Get()) {
        b->onClick.Add<&MenuPanel::OnClickCollectionsButton>(this);
    }
    if (MyButton* b = _buttonOptions.Get()) {
        b->onClick.Add<&MenuPanel::OnClickOptonsButton>(this);
    }
    if (UiButton* b = _tintOptionsButton.Get()) {
        b->onClick.Add<&MenuPanel::OnClickTintOptions>(this);
    }
    if (MyButton* b = _buttonHelp.Get()) {
        b->onClick.Add<&MenuPanel::OnClickHelp>(this);
    }
    if (MyButton* b = _buttonSettings.Get()) {
        b->onClick.Add<&MenuPanel::OnClickSettings>(this);
    }
    if (MyButton* b = _buttonExit.Get()) {
        b->onClick.Add<&MenuPanel::OnClickExit>(this);
    }
    if (MyButton* b = _buttonMyPictures.Get()) {
        b->onClick.Add<&MenuPanel::OnClickMyPictures>(this);
    }
}

void MenuPanel::OnDeactivated() {
    EventManager::RemoveListener(Events::SAVE_LOADED, Callback::Of<&MenuPanel::OnSaveLoaded>(this));
    EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&MenuPanel::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_HELP, Callback::Of<&MenuPanel::OnClickHelp2>(this));
    EventManager::RemoveListener(Events::HIDE_OPTIONS,
                                 Callback::Of<&MenuPanel::HideOptionsPanel>(this));
    EventManager::RemoveListener(Events::ERROR_REWARDED,
                                 Callback::Of<&MenuPanel::OnErrorRewarded>(this));
    EventManager::RemoveListener(Events::REWARDED_SKIPPED,
                                 Callback::Of<&MenuPanel::OnRewardedSkipped>(this));
    EventManager::RemoveListener(Events::BANNER_LOADED,
                                 Callback::Of<&MenuPanel::OnBannerLoaded>(this));
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&MenuPanel::OnScreenSizeChanged>(this));
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&MenuPanel::OnLevelSelected>(this));
    if (MyButton* b = _buttonCollections.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickCollectionsButton>(this);
    }
    if (MyButton* b = _buttonOptions.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickOptonsButton>(this);
    }
    if (UiButton* b = _tintOptionsButton.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickTintOptions>(this);
    }
    if (MyButton* b = _buttonHelp.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickHelp>(this);
    }
    if (MyButton* b = _buttonSettings.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickSettings>(this);
    }
    if (MyButton* b = _buttonExit.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickExit>(this);
    }
    if (MyButton* b = _buttonMyPictures.Get()) {
        b->onClick.Remove<&MenuPanel::OnClickMyPictures>(this);
    }
}

void MenuPanel::EnablePanel() {
    SetActive(_tPanel.Get(), true);
}

void MenuPanel::DisablePanel() {
    SetActive(_tPanel.Get(), false);
}

void MenuPanel::SetStartPositions() {
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    const float canvasH = _tCanvas ? _tCanvas->Size().y : 0;
    SetPosition(_tLevelScrollView.Get(), {0, -canvasH});
    SetPosition(_tBar.Get(), {0, Height(_tBar.Get()) * 0.5f});
    SetPosition(_tTitle.Get(), {0, -canvasH * 0.5f});
    if (RectTransform* title = _tTitle.Get()) {
        title->SetLocalScale({1.5f, 1.5f, 1.5f});
    }
}

void MenuPanel::OnSaveLoaded() {
    if (MorePanel* more = _morePanel.Get()) {
        more->Init();
    }
    const bool opened = _modelController && _modelController->Data().IsCollectionsOpened;
    SetActive(_tCollectionScrollView.Get(), opened);
    if (UiImage* arrow = _imageButtonArrow.Get()) {
        arrow->SetSprite(opened ? _spriteArrowUp : _spriteArrowDown);
    }
    SelectCollection(_modelController ? _modelController->Data().CollectionIndex : 0);
}

// ---- The tile grid -----------------------------------------------------------------------------

void MenuPanel::SelectCollection(int index) {
    ModelController* model = _modelController.Get();
    if (model == nullptr) {
        return;
    }
    const int count = static_cast<int>(model->Images().size());
    if (index < 0 || index >= count) {
        Log::Warning(FormatText("No collection ({0}) to show; the menu shows collection 0",
                                {std::to_string(index)}));
        index = 0;
    }
    ShowTabs();
    for (size_t i = 0; i < _collections.size(); ++i) {
        if (CollectionPanel* tab = _collections[i].Get()) {
            tab->SetSelect(static_cast<int>(i) == index);
        }
    }
    model->Data().CollectionIndex = index;
    PopulateLevels();
    if (RectTransform* content = _tContent.Get()) {
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    if (ScrollView* scroll = _levelScroll.Get()) {
        scroll->StopMovement();
    }
}

void MenuPanel::ShowTabs() {
    const int count = _modelController ? static_cast<int>(_modelController->Images().size()) : 0;
    for (size_t i = 0; i < _collections.size(); ++i) {
        if (CollectionPanel* tab = _collections[i].Get()) {
            tab->Object().SetActive(static_cast<int>(i) < count);
        }
    }
}

int MenuPanel::CollectionIndex() const {
    return _modelController ? _modelController->Data().CollectionIndex : 0;
}

bool MenuPanel::IsUsable(int index) const {
    const ModelController* model = _modelController.Get();
    return model && model->IsPictureUsable(model->Data().CollectionIndex, index);
}

float MenuPanel::ProgressOf(int index) {
    LevelImage* level = _modelController ? _modelController->Data().TryGetLevel(index) : nullptr;
    return level ? level->Percentage : 0;
}

SpritePtr MenuPanel::ThumbnailOf(int index) {
    ModelController* model = _modelController.Get();
    if (model == nullptr || !_thumbnails || !IsUsable(index)) {
        return nullptr;
    }
    const int c = model->Data().CollectionIndex;
    ModelController::Picture picture = model->GetPicture(c, index);
    if (!picture) {
        return nullptr;
    }
    return _thumbnails->Get(c, index, std::move(picture), model->Data().TryGetLevel(index));
}

void MenuPanel::PopulateLevels() {
    ModelController* model = _modelController.Get();
    RectTransform* content = _tContent.Get();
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
        GetScene().Destroy(child);
    }
    _panels.assign(static_cast<size_t>(n), Ref<LevelPanel>());
    _buttonMore = Ref<ButtonMore>();
    if (_thumbnails) {
        _thumbnails->UseCollection(c);
    }
    SaveData& data = model->Data();
    // A picture is read from its file for its thumbnail: only the tiles of the first screen get
    // theirs now, so a collection change costs what the player sees.
    StopSequence(_fillThumbnails);
    const int eager = TilesInFirstScreen(n);
    if (GridLayout* grid = _gridLayout.Get()) {
        // Tiles run in reading order: from the right in a right-to-left language.
        const bool ltr = !_localizationController || _localizationController->IsLTR();
        grid->SetStartCorner(ltr ? GridLayout::Corner::UpperLeft : GridLayout::Corner::UpperRight);
    }
    for (int i = 0; i < n; ++i) {
        LevelPanel* tile = _templateLevelPanel ? _templateLevelPanel(content) : nullptr;
        if (tile == nullptr) {
            continue;
        }
        _panels[static_cast<size_t>(i)] = Ref<LevelPanel>(tile);
        const bool usable = IsUsable(i);
        tile->SetLevelPanel(this, i, i < eager ? ThumbnailOf(i) : nullptr, usable ? ProgressOf(i) : 0);
        tile->SetLock(data.IsImageLocked(i));
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
    _thumbnailsShown = static_cast<size_t>(std::min(eager, n));
    if (_thumbnailsShown < _panels.size()) {
        _fillThumbnails = StartSequence(FillThumbnails());
    }
    SetMorePanelLocal();
}

int MenuPanel::TilesInFirstScreen(int tileCount) const {
    const GridLayout* grid = _gridLayout.Get();
    const RectTransform* content = _tContent.Get();
    const RectTransform* view = _tLevelScrollView.Get();
    if (grid == nullptr || content == nullptr || view == nullptr) {
        return tileCount;
    }
    int columns = 1;
    int rows = 1;
    grid->GridShape(tileCount + 1, content->Size().x, columns, rows);
    const float rowHeight = grid->CellSize().y + grid->Spacing().y;
    // The scroll view's full height (before the bar and the drawer take their share), and one
    // row more for a grid that is partly scrolled.
    const float height = std::max(view->Size().y, _levelsScaleY);
    if (rowHeight <= 0 || height <= 0 || columns < 1) {
        return tileCount;
    }
    const int visibleRows = static_cast<int>(std::ceil(height / rowHeight)) + 1;
    return std::min(tileCount, std::max(1, columns * visibleRows));
}

Sequence MenuPanel::FillThumbnails() {
    while (_thumbnailsShown < _panels.size()) {
        co_await NextFrame{};
        for (int made = 0; made < THUMBNAILS_PER_FRAME && _thumbnailsShown < _panels.size(); ++made) {
            const int index = static_cast<int>(_thumbnailsShown++);
            if (LevelPanel* tile = _panels[static_cast<size_t>(index)].Get(); tile && IsUsable(index)) {
                tile->SetSprite(ThumbnailOf(index));
            }
        }
    }
}

void MenuPanel::SetMorePanelLocal() {
    // An empty more-games panel helps nobody: without games there is no tile for it.
    if (!_templateButtonMore || !_morePanel || !_morePanel->HasGames() || !_tContent) {
        return;
    }
    ButtonMore* more = _templateButtonMore(_tContent.Get());
    if (more == nullptr) {
        return;
    }
    _buttonMore = Ref<ButtonMore>(more);
    more->Init(this);
    more->SetText(_localizationController ? _localizationController->GetMoreText()
                                          : std::string("More games"));
}

// ---- Choosing a level --------------------------------------------------------------------------

void MenuPanel::SelectLevel(int index, bool isLocked) {
    ModelController* model = _modelController.Get();
    if (model == nullptr || _waitingForLevel) {
        return;  // a second tap while the first choice waits for its advertisement
    }
    if (!IsUsable(index)) {
        Log::Warning(FormatText("Level {0} cannot be opened: its picture is unusable",
                                {std::to_string(index)}));
        return;
    }
    const int collection = model->Data().CollectionIndex;
    // From here until the action runs (or the rewarded advertisement fails) the menu takes no
    // pointer input: a second choice, a collection switch or a panel opened now would be left
    // behind when the picture opens.
    _waitingForLevel = true;
    _waitingLevel = index;
    _redirectCollection = -1;
    if (CanvasGroup* gate = _inputGate.Get()) {
        gate->SetBlocksRaycasts(false);
    }
    if (index >= 0 && static_cast<size_t>(index) < _panels.size()) {
        if (LevelPanel* tile = _panels[static_cast<size_t>(index)].Get()) {
            tile->ShowBusy();
        }
    }
    Ref<MenuPanel> self(this);
    AdsController* ads = _adsController.Get();
    if (isLocked) {
        AdsController::Action reward = [self, collection, index]() {
            if (MenuPanel* menu = self.Get()) {
                menu->RunLevelAction(collection, index, true);
            }
        };
        if (ads) {
            ads->ShowRewarded(std::move(reward));
        } else {
            reward();
        }
    } else {
        AdsController::Action select = [self, collection, index]() {
            if (MenuPanel* menu = self.Get()) {
                menu->RunLevelAction(collection, index, false);
            }
        };
        if (ads) {
            ads->ShowInterstitial(std::move(select));
        } else {
            select();
        }
    }
}

void MenuPanel::LocalizeUnavailable(LevelPanel& tile) {
    LocalizationController* localization = _localizationController.Get();
    UiText* mark = tile.UnavailableMark();
    if (localization && mark && tile.IsUnavailable()) {
        localization->Localize(mark, std::string(Texts::MENU_UNAVAILABLE));
    }
    if (UiText* words = tile.LockedText(); localization && words) {
        words->SetLanguage(localization->Code());
        words->SetText(localization->Text(Texts::MENU_LOCKED));
    }
}

void MenuPanel::RunLevelAction(int collection, int index, bool unlock) {
    EndWait();
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    ModelController* model = _modelController.Get();
    if (model == nullptr) {
        return;
    }
    if (model->IsTutorial) {
        // The tutorial's picture is on the board; opening a level over it would lose its
        // stitches.
        Log::Warning(
            "A chosen level waited for its advertisement while the tutorial ran; "
            "it stays closed");
        return;
    }
    SaveData& data = model->Data();
    if (_canvasController && _canvasController->CurrentPanel() != PanelStates::Menu) {
        // A panel or dialog opened while the choice waited: the picture would open behind it
        // (or under the exit question). A watched reward still opens the level for later.
        Log::Warning(FormatText("Level {0} waited for its advertisement while another screen "
                                "opened; it stays closed",
                                {std::to_string(index)}));
        if (unlock && data.CollectionIndex == collection) {
            data.SetImageUnlocked(index);
            RefreshTiles();
        }
        return;
    }
    if (data.CollectionIndex != collection) {
        Log::Warning(
            FormatText("The collection changed while level {0} waited; back to "
                       "collection ({1})",
                       {std::to_string(index), std::to_string(collection)}));
        SelectCollection(collection);
    }
    if (unlock) {
        data.SetImageUnlocked(index);
    }
    if (redirect >= 0) {
        // The advertisement's card was chosen over the level: its collection shows instead.
        OpenCollectionFromAd(redirect);
        return;
    }
    model->LoadLevelImage(index);
    EventManager::TriggerEvent(Events::LEVEL_SELECTED);
}

void MenuPanel::OnLevelSelected() {
    // Whatever is open on the menu closes completely when a picture opens.
    CloseOptionsAtOnce();
}

void MenuPanel::OnClickMenu() {
    RefreshTiles();
    CloseOptionsAtOnce();
}

void MenuPanel::RefreshTiles() {
    for (size_t i = 0; i < _panels.size(); ++i) {
        LevelPanel* tile = _panels[i].Get();
        if (tile == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        const bool usable = IsUsable(index);
        const float progress = usable ? ProgressOf(index) : 0;
        tile->SetLock(_modelController && _modelController->Data().IsImageLocked(index));
        // A tile still waiting for its thumbnail gets it, as it stands now, from FillThumbnails.
        if (usable && i < _thumbnailsShown) {
            tile->SetSprite(ThumbnailOf(index));
        }
        tile->SetProgress(progress);
        tile->SetUnavailable(!usable);
        LocalizeUnavailable(*tile);
    }
}

void MenuPanel::CloseOptionsAtOnce() {
    StopSequence(_optionsPanelAnim);
    if (UiButton* tintButton = _tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    if (UiImage* tint = _tintOptions.Get()) {
        Color c = tint->GetColor();
        c.a = 0;
        tint->SetColor(c);
        tint->Object().SetActive(false);
    }
    if (RectTransform* panel = _tOptionsPanel.Get()) {
        panel->SetAnchoredPosition({_optionsPanelX, OPTIONS_CLOSED_Y});
        panel->Object().SetActive(false);
    }
}

void MenuPanel::OnClickHelp2() {
    if (UiImage* cover = _imageMenu.Get()) {
        cover->Object().SetActive(false);
    }
}

int MenuPanel::EndWait() {
    if (!_waitingForLevel) {
        return -1;
    }
    _waitingForLevel = false;
    if (CanvasGroup* gate = _inputGate.Get()) {
        gate->SetBlocksRaycasts(true);
    }
    const int level = _waitingLevel;
    _waitingLevel = -1;
    return level;
}

void MenuPanel::OnRewardedSkipped() {
    // The watched-for level stays locked; the menu takes taps again, so a retry is possible.
    const int level = EndWait();
    const int redirect = _redirectCollection;
    _redirectCollection = -1;
    if (redirect >= 0) {
        OpenCollectionFromAd(redirect);
        return;
    }
    ShowMessage(Texts::MENU_REWARDED_SKIPPED, level);
}

void MenuPanel::OnErrorRewarded() {
    const int level = EndWait();
    _redirectCollection = -1;
    ShowMessage(Texts::MENU_ERROR_REWARDED, level);
}

void MenuPanel::OpenCollectionFromAd(int collection) {
    ModelController* model = _modelController.Get();
    if (model == nullptr || collection < 0 ||
        collection >= static_cast<int>(model->Images().size())) {
        return;
    }
    if (_waitingForLevel) {
        _redirectCollection = collection;  // the wait's end shows it
        return;
    }
    Log::Info(FormatText("The advertisement's card opens collection ({0})",
                         {std::to_string(collection)}));
    if (collection != model->Data().CollectionIndex) {
        SelectCollection(collection);
    }
    ScrollTabs();
}

void MenuPanel::ShowMessage(std::string_view key, int tile) {
    if (UiText* text = _errorMessage.Get()) {
        if (LocalizationController* localization = _localizationController.Get()) {
            text->SetLanguage(localization->Code());
            text->SetText(localization->Text(key));
        }
    }
    PlaceMessageOver(tile);
    StopSequence(_errorTextAnim);
    _errorTextAnim = StartSequence(ErrorTextAnim());
}

void MenuPanel::PlaceMessageOver(int tile) {
    RectTransform* card = _errorText.Get();
    RectTransform* parent = card ? card->ParentRect() : nullptr;
    if (card == nullptr || parent == nullptr) {
        return;
    }
    card->SetAnchoredPosition({0, 0});
    LevelPanel* panel = tile >= 0 && static_cast<size_t>(tile) < _panels.size()
                            ? _panels[static_cast<size_t>(tile)].Get()
                            : nullptr;
    RectTransform* tileRect = panel ? panel->Panel() : nullptr;
    RectTransform* view = _tLevelScrollView.Get();
    if (tileRect == nullptr || view == nullptr) {
        return;
    }
    // Where the player looks: over the tile they tapped, kept inside the visible grid.
    const UiRect shown = view->ScreenRect();
    const UiRect at = tileRect->ScreenRect();
    Vec2 centre{at.x + at.width * 0.5f, at.y + at.height * 0.5f};
    centre.x = std::clamp(centre.x, shown.x, shown.x + shown.width);
    centre.y = std::clamp(centre.y, shown.y, shown.y + shown.height);
    Vec2 local;
    if (!parent->ScreenPointToLocal(centre, local)) {
        return;
    }
    const UiRect area = parent->Rect();
    const Vec2 size = card->Size();
    const float margin = 40;
    const float halfW = std::max(0.0f, area.width * 0.5f - size.x * 0.5f - margin);
    const float halfH = std::max(0.0f, area.height * 0.5f - size.y * 0.5f - margin);
    const Vec2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    card->SetAnchoredPosition({std::clamp(local.x - middle.x, -halfW, halfW),
                               std::clamp(local.y - middle.y, -halfH, halfH)});
}

void MenuPanel::OnBannerLoaded() {
    _bannerPaddingPx = AdsController::GetBannerHeight(GetScene().GetServices().screen);
    SetGridPadding(_bannerPaddingPx);
    if (RectTransform* content = _tContent.Get()) {
        LayoutPass::Run(*content);
    }
    KeepGridInRange();
}

// ---- Animations --------------------------------------------------------------------------------

Sequence MenuPanel::Animate(std::vector<Move> moves, float duration, int curve,
                            std::optional<std::pair<Vec3, Vec3>> titleScale) {
    AnimationCurve c = curve == EASE_IN    ? AnimationCurve::EaseIn()
                       : curve == EASE_OUT ? AnimationCurve::EaseOut()
                                           : AnimationCurve::EaseInOut();
    if (AnimationController* curves = _animationController.Get()) {
        c = curve == EASE_IN    ? curves->EaseIn()
            : curve == EASE_OUT ? curves->EaseOut()
                                : curves->EaseInOut();
    }
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time().unscaledDeltaTime;
        const float t = std::clamp(c.Evaluate(elapsed / duration), 0.0f, 1.0f);
        for (const Move& m : moves) {
            SetPosition(m.rect, Lerp(m.from, m.to, t));
        }
        if (titleScale && _tTitle) {
            _tTitle->SetLocalScale(titleScale->first +
                                   (titleScale->second - titleScale->first) * t);
        }
        co_await NextFrame{};
    }
    for (const Move& m : moves) {
        SetPosition(m.rect, m.to);
    }
    if (titleScale && _tTitle) {
        _tTitle->SetLocalScale(titleScale->second);
    }
}

void MenuPanel::PlayLaunchAnim() {
    // One handle for the launch, show and hide moves: a later one stops the launch, so the
    // menu never snaps back to its splash layout under a show.
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(LaunchAnim());
}

Sequence MenuPanel::LaunchAnim() {
    SetActive(_tPanel.Get(), false);
    co_await EndOfFrame{};
    SetActive(_tPanel.Get(), true);
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    const float canvasH = _tCanvas ? _tCanvas->Size().y : 0;
    const Vec2 scrollStart{0, -canvasH};
    const Vec2 barStart{0, Height(_tBar.Get()) * 0.5f};
    const Vec2 titleStart{0, -canvasH * 0.5f};
    const Vec2 drawerStart{0, Height(_tCollectionScrollView.Get()) * 0.5f};
    SetPosition(_tLevelScrollView.Get(), scrollStart);
    SetPosition(_tBar.Get(), barStart);
    SetPosition(_tTitle.Get(), titleStart);
    const Vec3 titleScaleStart{1.5f, 1.5f, 1.5f};
    if (_tTitle) {
        _tTitle->SetLocalScale(titleScaleStart);
    }
    co_await *_waitLaunch;
    UpdateTabsOnce();
    std::vector<Move> moves = {{_tLevelScrollView.Get(), scrollStart, _posScrollDefault},
                               {_tBar.Get(), barStart, _posBarDefault},
                               {_tTitle.Get(), titleStart, _posTitleDefault},
                               {_tCollectionScrollView.Get(), drawerStart, _posCollectionDefault}};
    co_await Animate(std::move(moves), MENU_ANIM_DURATION, EASE_IN,
                     std::make_pair(titleScaleStart, _scaleTitleDefault));
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(true);
    }
}

void MenuPanel::UpdateTabsOnce() {
    if (!_tabsUpdated) {
        _tabsUpdated = true;
        UpdateCollections();
    }
}

void MenuPanel::PlayShowAnim() {
    UpdateTabsOnce();  // the launch that would have done it was cut short
    if (_tTitle) {
        _tTitle->SetLocalScale({1, 1, 1});
    }
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(ShowMenuAnim());
}

void MenuPanel::PlayHideAnim() {
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(HideMenuAnim());
}

Sequence MenuPanel::ShowMenuAnim() {
    const float canvasH = _tCanvas ? _tCanvas->Size().y : 0;
    std::vector<Move> moves = {{_tLevelScrollView.Get(), {0, -canvasH}, _posScrollDefault},
                               {_tBar.Get(), {0, Height(_tBar.Get()) * 0.5f}, _posBarDefault},
                               {_tTitle.Get(), {0, Height(_tTitle.Get()) * 0.5f}, _posTitleDefault},
                               {_tCollectionScrollView.Get(),
                                {0, Height(_tCollectionScrollView.Get()) * 0.5f},
                                _posCollectionDefault}};
    co_await Animate(std::move(moves), MENU_ANIM_DURATION, EASE_IN, std::nullopt);
}

Sequence MenuPanel::HideMenuAnim() {
    const float canvasH = _tCanvas ? _tCanvas->Size().y : 0;
    std::vector<Move> moves = {{_tLevelScrollView.Get(), _posScrollDefault, {0, -canvasH}},
                               {_tBar.Get(), _posBarDefault, {0, Height(_tBar.Get()) * 0.5f}},
                               {_tTitle.Get(), _posTitleDefault, {0, Height(_tTitle.Get()) * 0.5f}},
                               {_tCollectionScrollView.Get(),
                                _posCollectionDefault,
                                {0, Height(_tCollectionScrollView.Get()) * 0.5f}}};
    co_await Animate(std::move(moves), MENU_ANIM_DURATION, EASE_OUT, std::nullopt);
}

Sequence MenuPanel::ErrorTextAnim() {
    RectTransform* text = _errorText.Get();
    if (text == nullptr) {
        co_return;
    }
    text->SetLocalScale({0, 0, 0});
    text->Object().SetActive(true);
    float elapsed = 0;
    while (elapsed < ERROR_GROW) {
        elapsed += Time().unscaledDeltaTime;
        const float s = std::clamp(elapsed / ERROR_GROW, 0.0f, 1.0f);
        text->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
    elapsed = 0;
    while (elapsed < ERROR_HOLD) {
        elapsed += Time().unscaledDeltaTime;
        co_await NextFrame{};
    }
    elapsed = 0;
    while (elapsed < ERROR_GROW) {
        elapsed += Time().unscaledDeltaTime;
        const float s = 1 - std::clamp(elapsed / ERROR_GROW, 0.0f, 1.0f);
        text->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
    text->Object().SetActive(false);
}

// ---- The collections drawer --------------------------------------------------------------------

bool MenuPanel::IsCollectionsOpen() const {
    return _modelController && _modelController->Data().IsCollectionsOpened;
}

void MenuPanel::OnClickCollectionsButton() {
    ModelController* model = _modelController.Get();
    if (model == nullptr) {
        return;
    }
    SaveData& data = model->Data();
    data.IsCollectionsOpened = !data.IsCollectionsOpened;
    if (UiImage* arrow = _imageButtonArrow.Get()) {
        arrow->SetSprite(data.IsCollectionsOpened ? _spriteArrowUp : _spriteArrowDown);
    }
    StopSequence(_collectionAnim);
    _collectionAnim =
        StartSequence(data.IsCollectionsOpened ? ShowCollections() : HideCollections());
}

Sequence MenuPanel::ShowCollections() {
    SetActive(_tCollectionScrollView.Get(), true);
    const float barH = Height(_tBar.Get());
    _posScrollDefault = {0, -barH * 0.5f - _collectionHeight * 0.5f};
    _posCollectionDefault = {0, _collectionDefaultPosY - _topPadding};
    co_await DrawerAnim(_posCollectionDefault, _posScrollDefault,
                        _levelsScaleY - _topPadding - _collectionHeight, false);
}

Sequence MenuPanel::HideCollections() {
    const float barH = Height(_tBar.Get());
    const float drawerH = Height(_tCollectionScrollView.Get());
    _posScrollDefault = {0, -barH * 0.5f};
    _posCollectionDefault = {0, drawerH * 0.5f - barH};
    co_await DrawerAnim(_posCollectionDefault, _posScrollDefault, _levelsScaleY - _topPadding,
                        true);
}

Sequence MenuPanel::DrawerAnim(Vec2 drawerTo, Vec2 scrollTo, float scrollHeight,
                               bool deactivateAtEnd) {
    RectTransform* drawer = _tCollectionScrollView.Get();
    RectTransform* scroll = _tLevelScrollView.Get();
    const Vec2 drawerFrom = drawer ? drawer->AnchoredPosition() : Vec2{};
    const Vec2 scrollFrom = scroll ? scroll->AnchoredPosition() : Vec2{};
    const float heightFrom = Height(scroll);
    AnimationCurve curve =
        _animationController ? _animationController->EaseInOut() : AnimationCurve::EaseInOut();
    float elapsed = 0;
    while (elapsed < DRAWER_ANIM_DURATION) {
        elapsed += Time().unscaledDeltaTime;
        const float t = std::clamp(curve.Evaluate(elapsed / DRAWER_ANIM_DURATION), 0.0f, 1.0f);
        SetPosition(drawer, Lerp(drawerFrom, drawerTo, t));
        SetPosition(scroll, Lerp(scrollFrom, scrollTo, t));
        SetHeight(scroll, heightFrom + (scrollHeight - heightFrom) * t);
        KeepGridInRange();
        co_await NextFrame{};
    }
    SetPosition(drawer, drawerTo);
    SetPosition(scroll, scrollTo);
    SetHeight(scroll, scrollHeight);
    KeepGridInRange();
    if (deactivateAtEnd) {
        SetActive(drawer, false);
    }
}

void MenuPanel::UpdateCollections() {
    ScrollTabs();
    RectTransform* content = _collectionsContent.Get();
    const bool ltr = !_localizationController || _localizationController->IsLTR();
    if (content && _collectionsScroll && !ltr) {
        SceneObject& strip = content->Object();
        const size_t count = strip.ChildCount();
        for (size_t i = 0; i < count; ++i) {
            strip.Child(0)->SetSiblingIndex(count - 1 - i);
        }
    }
}

void MenuPanel::ScrollTabs() {
    RectTransform* content = _collectionsContent.Get();
    RectTransform* viewport = _collectionsScroll.Get();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    const float contentW = content->Size().x;
    const float viewportW = viewport->Size().x;
    const float b = contentW > viewportW ? -STRIP_END_MARGIN - std::fabs(contentW - viewportW) : 0;
    const int k = _modelController ? _modelController->Data().CollectionIndex : 0;
    const bool ltr = !_localizationController || _localizationController->IsLTR();
    if (ltr) {
        const float x = std::clamp(-TAB_STEP * static_cast<float>(k), b, 0.0f);
        content->SetAnchoredPosition({x, 0});
    } else {
        const float x = std::clamp(b + TAB_STEP * static_cast<float>(k), b, 0.0f);
        content->SetAnchoredPosition({x, 0});
    }
}

// ---- The options panel -------------------------------------------------------------------------

bool MenuPanel::IsOptionsOpen() const {
    return _tintOptionsButton && _tintOptionsButton->Interactable();
}

void MenuPanel::OnClickOptonsButton() {
    CanvasController* screens = _canvasController.Get();
    if (IsOptionsOpen()) {
        if (screens) {
            screens->SetPanelState(PanelStates::Menu);
        }
        HideOptionsPanel();
    } else {
        if (screens) {
            screens->SetPanelState(PanelStates::Options);
        }
        ShowOptionsPanel();
    }
}

void MenuPanel::ShowOptionsPanel() {
    if (UiButton* tintButton = _tintOptionsButton.Get()) {
        tintButton->SetInteractable(true);
    }
    StopSequence(_optionsPanelAnim);
    _optionsPanelAnim = StartSequence(ShowOptionsPanelAnim());
}

void MenuPanel::HideOptionsPanel() {
    if (UiButton* tintButton = _tintOptionsButton.Get()) {
        tintButton->SetInteractable(false);
    }
    StopSequence(_optionsPanelAnim);
    _optionsPanelAnim = StartSequence(HideOptionsPanelAnim());
}

Sequence MenuPanel::ShowOptionsPanelAnim() {
    if (UiImage* tint = _tintOptions.Get()) {
        tint->Object().SetActive(true);
    }
    SetActive(_tOptionsPanel.Get(), true);
    co_await OptionsAnim(OPTIONS_OPEN_Y - _topPadding, TINT_ALPHA, false);
}

Sequence MenuPanel::HideOptionsPanelAnim() {
    co_await OptionsAnim(OPTIONS_CLOSED_Y, 0, true);
}

Sequence MenuPanel::OptionsAnim(float toY, float toAlpha, bool deactivateAtEnd) {
    RectTransform* panel = _tOptionsPanel.Get();
    UiImage* tint = _tintOptions.Get();
    const Vec2 from = panel ? panel->AnchoredPosition() : Vec2{};
    const Vec2 to{_optionsPanelX, toY};
    const float alphaFrom = tint ? tint->GetColor().a : 0;
    AnimationCurve curve =
        _animationController ? _animationController->EaseInOut() : AnimationCurve::EaseInOut();
    auto setAlpha = [tint](float a) {
        if (tint) {
            Color c = tint->GetColor();
            c.a = a;
            tint->SetColor(c);
        }
    };
    float elapsed = 0;
    while (elapsed < OPTIONS_ANIM_DURATION) {
        elapsed += Time().unscaledDeltaTime;
        const float t = std::clamp(curve.Evaluate(elapsed / OPTIONS_ANIM_DURATION), 0.0f, 1.0f);
        SetPosition(panel, Lerp(from, to, t));
        setAlpha(alphaFrom + (toAlpha - alphaFrom) * t);
        co_await NextFrame{};
    }
    SetPosition(panel, to);
    setAlpha(toAlpha);
    if (deactivateAtEnd) {
        if (tint) {
            tint->Object().SetActive(false);
        }
        SetActive(panel, false);
    }
}

void MenuPanel::TryCloseOptionsPanel() {
    if (ActiveSelf(_tOptionsPanel.Get()) || (_tintOptions && _tintOptions->Object().ActiveSelf())) {
        HideOptionsPanel();
    }
}

void MenuPanel::OnClickTintOptions() {
    HideOptionsPanel();
    if (CanvasController* screens = _canvasController.Get()) {
        screens->SetPanelState(PanelStates::Menu);
    }
}

void MenuPanel::OnClickHelp() {
    EventManager::TriggerEvent(Events::CLICK_HELP);
    TryCloseOptionsPanel();
}

void MenuPanel::OnClickSettings() {
    EventManager::TriggerEvent(Events::CLICK_SETTINGS);
    TryCloseOptionsPanel();
}

void MenuPanel::OnClickMyPictures() {
    OnClickTintOptions();  // the options panel closes; the import opens over the menu
    if (_openMyPictures) {
        _openMyPictures();
    }
}

void MenuPanel::OnClickExit() {
    HideOptionsPanel();
    EventManager::TriggerEvent(Events::CLICK_EXIT);
}
