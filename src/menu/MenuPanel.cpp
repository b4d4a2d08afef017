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
#include "menu/MenuRects.h"
#include "menu/MorePanel.h"
#include "screens/CanvasController.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace menu_rects;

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
    _boardPicture = w.boardPicture;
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
