/*
 * Runs the level menu: it keeps the wired parts, lays them out against the screen's safe area and
 * moves them in and out. SetSafeArea works out the rest places that the launch, show and hide
 * moves travel to or from, so it must run before those are read. The grid, tabs, drawer, options
 * and level choice are separate helpers, which this class connects to events and buttons while it
 * is active. A loaded save leads through SelectCollection to the tabs and the grid; a resize leads
 * through a new layout to a delayed restore of the scroll position.
 */
#include "menu/MenuPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AdBreaks.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/ScreenState.h"
#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/LocalizationController.h"
#include "menu/CollectionPanel.h"
#include "menu/MenuRects.h"
#include "menu/MorePanel.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace menu_rects;

MenuPanel::MenuPanel() = default;
MenuPanel::~MenuPanel() = default;

// ---- Wiring, creation, layout and start-up -----------------------------------------------------

void MenuPanel::Wire(const Wiring& w) {
    // The helpers work on this same struct (MenuOptions holds a reference to it), so it is filled
    // in place, field by field.
    MenuParts& p = _parts;
    p.scrollViewTBPadding = w.scrollViewTBPadding;
    p.modelController = Ref<ModelController>(w.modelController);
    p.adsController = Ref<AdBreaks>(w.adsController);
    p.localizationController = Ref<LocalizationController>(w.localizationController);
    p.animationController = Ref<AnimationController>(w.animationController);
    p.canvasController = Ref<ScreenState>(w.canvasController);
    p.tPanel = Ref<RectTransform>(w.tPanel);
    p.imageMenu = Ref<UiImage>(w.imageMenu);
    p.tintOptions = Ref<UiImage>(w.tintOptions);
    p.imageButtonArrow = Ref<UiImage>(w.imageButtonArrow);
    p.errorText = Ref<RectTransform>(w.errorText);
    p.errorMessage = Ref<UiText>(w.errorMessage);
    p.templateButtonMore = w.templateButtonMore;
    p.templateLevelPanel = w.templateLevelPanel;
    p.tContent = Ref<RectTransform>(w.tContent);
    p.tCanvas = Ref<RectTransform>(w.tCanvas);
    p.canvasGroup = Ref<CanvasGroup>(w.canvasGroup);
    p.inputGate = Ref<CanvasGroup>(w.inputGate);
    p.tintOptionsButton = Ref<UiButton>(w.tintOptionsButton);
    p.buttonCollections = Ref<MyButton>(w.buttonCollections);
    p.buttonOptions = Ref<MyButton>(w.buttonOptions);
    p.buttonSettings = Ref<MyButton>(w.buttonSettings);
    p.buttonHelp = Ref<MyButton>(w.buttonHelp);
    p.buttonExit = Ref<MyButton>(w.buttonExit);
    p.buttonMyPictures = Ref<MyButton>(w.buttonMyPictures);
    p.openMyPictures = w.openMyPictures;
    p.boardPicture = w.boardPicture;
    p.gridLayout = Ref<GridLayout>(w.gridLayout);
    p.tBar = Ref<RectTransform>(w.tBar);
    p.tTitle = Ref<RectTransform>(w.tTitle);
    p.tLevelScrollView = Ref<RectTransform>(w.tLevelScrollView);
    p.levelScroll = Ref<ScrollView>(w.levelScroll);
    p.tCollectionScrollView = Ref<RectTransform>(w.tCollectionScrollView);
    p.tOptionsPanel = Ref<RectTransform>(w.tOptionsPanel);
    p.morePanel = Ref<MorePanel>(w.morePanel);
    p.spriteArrowUp = w.spriteArrowUp;
    p.spriteArrowDown = w.spriteArrowDown;
    // Emptied first, so that wiring again replaces the tabs instead of adding to them.
    p.collections.clear();
    for (CollectionPanel* tab : w.collections) {
        p.collections.emplace_back(tab);
    }
    p.collectionsScroll = Ref<RectTransform>(w.collectionsScroll);
    p.collectionsContent = Ref<RectTransform>(w.collectionsContent);
}

void MenuPanel::OnCreated() {
    _colorEnabledPanel = {1, 1, 1, 1};
    _colorDisabledPanel = {1, 1, 1, 0.5f};
    _scaleTitleDefault = {1, 1, 1};
    // LaunchAnim dereferences this optional, so the panel must have been created before the launch
    // is played.
    _waitLaunch.emplace(MenuLayout::LAUNCH_WAIT);
    _grid.MakeThumbnails(GetScene().GetServices().renderer);
    // The cover hides the parts until LayoutAfterFrame has put them in place.
    if (UiImage* cover = _parts.imageMenu.Get()) {
        cover->Object().SetActive(true);
    }
    StartSequence(LayoutAfterFrame());
}

// Waits for the end of the first frame before SetSafeArea measures anything, and lifts the cover
// only after that layout.
Sequence MenuPanel::LayoutAfterFrame() {
    co_await EndOfFrame{};
    SetSafeArea();
    if (UiImage* cover = _parts.imageMenu.Get()) {
        cover->Object().SetActive(false);
    }
}

void MenuPanel::OnFirstFrame() {
    _options.Start();
}

void MenuPanel::SetSafeArea() {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (screen.width <= 0 || screen.height <= 0) {
        return;  // a minimised window: nothing to lay out against
    }
    const ScreenRect& s = screen.safeArea;
    const bool opened = _drawer.IsOpen();
    const float c = opened ? MenuLayout::COLLECTION_HEIGHT : 0;

    _grid.SetPadding(_bannerPaddingPx);
    // FitTiles stands on the left so that it runs even when the flag is already set. The flag
    // stays up until KeepScrollAfterLayout has given the new tiles a frame to settle.
    _tilesRefitted = _grid.FitTiles() || _tilesRefitted;
    // OnFrame compares the window with this size to tell whether the scroll position it sees
    // belongs to the current layout.
    _laidOutWidth = screen.width;
    _laidOutHeight = screen.height;

    if (RectTransform* canvas = _parts.tCanvas.Get()) {
        Vec2 top{}, bottom{};
        const float hs = static_cast<float>(screen.height);
        // Turns the top inset from pixels into canvas units by measuring between two converted
        // points. On a screen 2000 pixels high with a safe area from 60 to 1900, the inset is 100
        // pixels, which is 50 units at two pixels per unit. If either point fails to convert, the
        // previous inset stays.
        if (canvas->ScreenPointToLocal({0, hs - static_cast<float>(s.y + s.height)}, top) &&
            canvas->ScreenPointToLocal({0, 0}, bottom)) {
            _parts.topPadding = std::fabs(top.y - bottom.y);
        }
    }
    if (RectTransform* scroll = _parts.tLevelScrollView.Get()) {
        // Taken once only, because the height is overwritten below. Reading it again would
        // subtract the inset twice: 1000 less 50 gives 950, and the next layout would make it 900.
        if (!_layoutDone) {
            _parts.levelsScaleY = scroll->SizeDelta().y;  // the grid's height as the scene made it
        }
        const float height = _parts.levelsScaleY - _parts.topPadding - c;
        SetHeight(scroll, height);
    }
    SetHeight(_parts.tBar.Get(), _parts.topPadding + MenuLayout::BAR_HEIGHT);
    const float barH = Height(_parts.tBar.Get());
    SetPosition(_parts.tBar.Get(), {0, -barH * 0.5f});
    const float drawerH = Height(_parts.tCollectionScrollView.Get());
    // The same place from which the launch and show moves bring the drawer in; OnScreenSizeChanged
    // sets it back to its rest place afterwards when no such move runs.
    SetPosition(_parts.tCollectionScrollView.Get(), {0, drawerH * 0.5f});
    const float titleH = Height(_parts.tTitle.Get());
    _parts.posBarDefault = {0, -barH * 0.5f};
    // An open drawer takes 225 units from the grid's height and lowers its position by 112.5, so
    // with a centred pivot the bottom edge stays put and only the top edge makes room.
    _parts.posScrollDefault = {0, -barH * 0.5f - c * 0.5f};
    _parts.posTitleDefault = {0, titleH * 0.5f - barH + MenuLayout::TITLE_ABOVE_BAR_BOTTOM};
    // With no inset the bar is 129 high. For a drawer 225 high with a centred pivot, closed gives
    // 112.5 - 129 = -16.5, its bottom level with the bar's; open gives -241.5, its top edge at
    // -129, just under the bar.
    _parts.posCollectionDefault =
        opened ? Vec2{0, MenuLayout::COLLECTION_DEFAULT_POS_Y - _parts.topPadding}
               : Vec2{0, drawerH * 0.5f - barH};
    // The scroll view rests where the launch and show animations bring it; a move that runs
    // (the launch, the menu coming or going) takes it there itself.
    if (!IsRunning(_panelAnimation)) {
        SetPosition(_parts.tLevelScrollView.Get(), _parts.posScrollDefault);
    }
    _layoutDone = true;
}

void MenuPanel::OnScreenSizeChanged() {
    if (!_layoutDone) {
        return;  // the first layout, after the first frame, sees the size already
    }
    // Lay out as a fresh start at this size: the insets and the banner's height in canvas
    // units of the new scale, the grid's scroll position where it was between its top and its
    // bottom, the selected collection's tab in sight.
    const float kept = _keptScroll;
    // Zero means that no banner has loaded yet, and a resize must not reserve space for one.
    if (_bannerPaddingPx > 0) {
        _bannerPaddingPx = AdBreaks::GetBannerHeight(GetScene().GetServices().screen);
    }
    // Stopped before the rest places are worked out again, since the drawer's position is then set
    // directly.
    _drawer.Stop();
    SetSafeArea();
    if (!IsRunning(_panelAnimation)) {
        SetPosition(_parts.tBar.Get(), _parts.posBarDefault);
        SetPosition(_parts.tTitle.Get(), _parts.posTitleDefault);
        SetPosition(_parts.tCollectionScrollView.Get(), _parts.posCollectionDefault);
    }
    // A second resize can arrive while the first restore is still waiting; only the latest may set
    // the scroll position.
    StopSequence(_keepScroll);
    _keepScroll = StartSequence(KeepScrollAfterLayout(kept));
}

void MenuPanel::OnFrame() {
    // Where the grid stands while the window keeps the size it was laid out for: a resize is
    // seen by the screen watcher only a little later, after frames that already use the new
    // size, and the grid keeps this position through it.
    const ScreenInfo& screen = GetScene().GetServices().screen;
    // During a restore the grid may still stand where the new layout left it. Recording that would
    // hand a further resize the wrong position to return to.
    if (_layoutDone && screen.width == _laidOutWidth && screen.height == _laidOutHeight &&
        !IsRunning(_keepScroll)) {
        if (const ScrollView* scroll = _parts.levelScroll.Get()) {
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
    _grid.SetPadding(_bannerPaddingPx);
    // FitTiles again comes first so that it always runs; the flag adds the case where SetSafeArea
    // had already changed the tiles. Either way the grid needs another frame before a normalised
    // position means the right place.
    if (_grid.FitTiles() || _tilesRefitted) {
        co_await NextFrame{};
    }
    _tilesRefitted = false;
    if (ScrollView* scroll = _parts.levelScroll.Get()) {
        // Leftover momentum would carry the grid away from the position set next.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(kept);
        scroll->ClampContent();  // a grid that now fits stands at its top
    }
    _tabs.ScrollTabs();
}

// Each listener added here, to an event or a button, has its counterpart in OnDeactivated with the
// same method and target. Change the two together: the callbacks point to this panel and its
// helpers, so one left behind would still be called while the menu is inactive.
void MenuPanel::OnActivated() {
    EventManager::AddListener(Events::SAVE_LOADED, Callback::Of<&MenuPanel::OnSaveLoaded>(this));
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&MenuPanel::OnClickMenu>(this));
    // This event comes from MenuOptions::OnClickHelp among the panel's own buttons, so the help
    // button reaches both that method and OnClickHelp2.
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&MenuPanel::OnClickHelp2>(this));
    EventManager::AddListener(Events::HIDE_OPTIONS, Callback::Of<&MenuOptions::Hide>(&_options));
    EventManager::AddListener(Events::ERROR_REWARDED,
                              Callback::Of<&LevelChoice::OnErrorRewarded>(&_choice));
    EventManager::AddListener(Events::REWARDED_SKIPPED,
                              Callback::Of<&LevelChoice::OnRewardedSkipped>(&_choice));
    EventManager::AddListener(Events::BANNER_LOADED,
                              Callback::Of<&MenuPanel::OnBannerLoaded>(this));
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&MenuPanel::OnScreenSizeChanged>(this));
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&MenuPanel::OnLevelSelected>(this));
    if (MyButton* b = _parts.buttonCollections.Get()) {
        b->onClick.Add<&CollectionDrawer::OnClickCollectionsButton>(&_drawer);
    }
    if (MyButton* b = _parts.buttonOptions.Get()) {
        b->onClick.Add<&MenuOptions::OnClickOptionsButton>(&_options);
    }
    if (UiButton* b = _parts.tintOptionsButton.Get()) {
        b->onClick.Add<&MenuOptions::OnClickTint>(&_options);
    }
    if (MyButton* b = _parts.buttonHelp.Get()) {
        b->onClick.Add<&MenuOptions::OnClickHelp>(&_options);
    }
    if (MyButton* b = _parts.buttonSettings.Get()) {
        b->onClick.Add<&MenuOptions::OnClickSettings>(&_options);
    }
    if (MyButton* b = _parts.buttonExit.Get()) {
        b->onClick.Add<&MenuOptions::OnClickExit>(&_options);
    }
    if (MyButton* b = _parts.buttonMyPictures.Get()) {
        b->onClick.Add<&MenuOptions::OnClickMyPictures>(&_options);
    }
}

void MenuPanel::OnDeactivated() {
    EventManager::RemoveListener(Events::SAVE_LOADED, Callback::Of<&MenuPanel::OnSaveLoaded>(this));
    EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&MenuPanel::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_HELP, Callback::Of<&MenuPanel::OnClickHelp2>(this));
    EventManager::RemoveListener(Events::HIDE_OPTIONS, Callback::Of<&MenuOptions::Hide>(&_options));
    EventManager::RemoveListener(Events::ERROR_REWARDED,
                                 Callback::Of<&LevelChoice::OnErrorRewarded>(&_choice));
    EventManager::RemoveListener(Events::REWARDED_SKIPPED,
                                 Callback::Of<&LevelChoice::OnRewardedSkipped>(&_choice));
    EventManager::RemoveListener(Events::BANNER_LOADED,
                                 Callback::Of<&MenuPanel::OnBannerLoaded>(this));
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&MenuPanel::OnScreenSizeChanged>(this));
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&MenuPanel::OnLevelSelected>(this));
    if (MyButton* b = _parts.buttonCollections.Get()) {
        b->onClick.Remove<&CollectionDrawer::OnClickCollectionsButton>(&_drawer);
    }
    if (MyButton* b = _parts.buttonOptions.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickOptionsButton>(&_options);
    }
    if (UiButton* b = _parts.tintOptionsButton.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickTint>(&_options);
    }
    if (MyButton* b = _parts.buttonHelp.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickHelp>(&_options);
    }
    if (MyButton* b = _parts.buttonSettings.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickSettings>(&_options);
    }
    if (MyButton* b = _parts.buttonExit.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickExit>(&_options);
    }
    if (MyButton* b = _parts.buttonMyPictures.Get()) {
        b->onClick.Remove<&MenuOptions::OnClickMyPictures>(&_options);
    }
}

void MenuPanel::EnablePanel() {
    SetActive(_parts.tPanel.Get(), true);
}

void MenuPanel::DisablePanel() {
    SetActive(_parts.tPanel.Get(), false);
}

// Puts the grid, bar and title where LaunchAnim starts them, with the title enlarged, without
// playing anything. Raycasts stay off until LaunchAnim turns them on at its end.
void MenuPanel::SetStartPositions() {
    if (CanvasGroup* group = _parts.canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    const float canvasH = _parts.tCanvas ? _parts.tCanvas->Size().y : 0;
    SetPosition(_parts.tLevelScrollView.Get(), {0, -canvasH});
    SetPosition(_parts.tBar.Get(), {0, Height(_parts.tBar.Get()) * 0.5f});
    SetPosition(_parts.tTitle.Get(), {0, -canvasH * 0.5f});
    if (RectTransform* title = _parts.tTitle.Get()) {
        title->SetLocalScale({1.5f, 1.5f, 1.5f});
    }
}

void MenuPanel::OnSaveLoaded() {
    if (MorePanel* more = _parts.morePanel.Get()) {
        more->Init();
    }
    // The drawer takes its saved state before the collection is selected and its grid is filled.
    // Without a model the index passed on is 0, and SelectCollection returns at once.
    _drawer.SetFromSave();
    SelectCollection(_parts.modelController ? _parts.modelController->Data().CollectionIndex : 0);
}

// Shows the collection and stores its index in the model's data. Nothing happens without a model;
// an index outside the list, such as 5 among 5 collections or -1, falls back to 0 with a warning.
void MenuPanel::SelectCollection(int index) {
    ModelController* model = _parts.modelController.Get();
    if (model == nullptr) {
        return;
    }
    const int count = static_cast<int>(model->Images().size());
    if (index < 0 || index >= count) {
        Log::Warning(FormatText("No collection ({0}) to show; the menu shows collection 0",
                                {std::to_string(index)}));
        index = 0;
    }
    _tabs.ShowTabs();
    _tabs.Select(index);
    // Written before the grid is filled, so that CollectionIndex already answers with the new
    // collection during the build.
    model->Data().CollectionIndex = index;
    _grid.Populate();
    if (RectTransform* content = _parts.tContent.Get()) {
        // A new collection starts at its top; only the vertical offset is reset.
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    if (ScrollView* scroll = _parts.levelScroll.Get()) {
        // A fling begun on the old collection would otherwise scroll the new one.
        scroll->StopMovement();
    }
}

int MenuPanel::CollectionIndex() const {
    return _parts.modelController ? _parts.modelController->Data().CollectionIndex : 0;
}

void MenuPanel::OnLevelSelected() {
    // Whatever is open on the menu closes completely when a picture opens.
    _options.CloseAtOnce();
}

// The grid is refreshed on the way back to the menu, as tiles may be out of date after time spent
// on a picture.
void MenuPanel::OnClickMenu() {
    _grid.Refresh();
    _options.CloseAtOnce();
}

void MenuPanel::OnClickHelp2() {
    if (UiImage* cover = _parts.imageMenu.Get()) {
        cover->Object().SetActive(false);
    }
}

void MenuPanel::OnBannerLoaded() {
    _bannerPaddingPx = AdBreaks::GetBannerHeight(GetScene().GetServices().screen);
    _grid.SetPadding(_bannerPaddingPx);
    if (RectTransform* content = _parts.tContent.Get()) {
        // The layout runs right away because KeepInRange needs the content's height with the new
        // padding, not the one from the last frame.
        LayoutPass::Run(*content);
    }
    _grid.KeepInRange();
}

// ---- The menu's launch, show and hide moves ----------------------------------------------------

Sequence MenuPanel::Animate(std::vector<Move> moves, float duration, int curve,
                            std::optional<std::pair<Vec3, Vec3>> titleScale) {
    // Built-in curves serve as the fallback; the animation controller's own replace them when
    // there is one. Any value other than EASE_IN or EASE_OUT means ease in and out.
    AnimationCurve c = curve == EASE_IN    ? AnimationCurve::EaseIn()
                       : curve == EASE_OUT ? AnimationCurve::EaseOut()
                                           : AnimationCurve::EaseInOut();
    if (AnimationController* curves = _parts.animationController.Get()) {
        c = curve == EASE_IN    ? curves->EaseIn()
            : curve == EASE_OUT ? curves->EaseOut()
                                : curves->EaseInOut();
    }
    float elapsed = 0;
    while (elapsed < duration) {
        // Time is added before the first step, so the parts move in the very first frame. With
        // frames of 0.125 seconds and a duration of 0.5, the curve is read at 0.25, 0.5, 0.75 and
        // 1.
        elapsed += Time().unscaledDeltaTime;
        // The last frame usually overshoots, for example 0.6 / 0.5 = 1.2, and a curve may leave
        // the range too; the clamp keeps the parts between their two ends.
        const float t = std::clamp(c.Evaluate(elapsed / duration), 0.0f, 1.0f);
        for (const Move& m : moves) {
            SetPosition(m.rect, Lerp(m.from, m.to, t));
        }
        if (titleScale && _parts.tTitle) {
            _parts.tTitle->SetLocalScale(titleScale->first +
                                         (titleScale->second - titleScale->first) * t);
        }
        co_await NextFrame{};
    }
    // Sets the exact ends, since a curve need not give 1 at its last reading. With a duration of
    // zero this is the whole move.
    for (const Move& m : moves) {
        SetPosition(m.rect, m.to);
    }
    if (titleScale && _parts.tTitle) {
        _parts.tTitle->SetLocalScale(titleScale->second);
    }
}

void MenuPanel::PlayLaunchAnim() {
    // One handle for the launch, show and hide moves: a later one stops the launch, so the
    // menu never snaps back to its splash layout under a show.
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(LaunchAnim());
}

// Holds the splash layout for the launch wait, then brings all four parts to rest. Stopped early,
// it leaves the title enlarged and the tabs not yet updated, which PlayShowAnim makes up for.
Sequence MenuPanel::LaunchAnim() {
    SetActive(_parts.tPanel.Get(), false);
    co_await EndOfFrame{};
    // The panel is active again before its sizes are read, and the start places are set before the
    // wait, so the splash already shows them.
    SetActive(_parts.tPanel.Get(), true);
    if (CanvasGroup* group = _parts.canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    const float canvasH = _parts.tCanvas ? _parts.tCanvas->Size().y : 0;
    const Vec2 scrollStart{0, -canvasH};
    // Half its height above the anchor, a bar with a centred pivot lies just outside the top edge:
    // 129 units high, it travels from 64.5 to -64.5.
    const Vec2 barStart{0, Height(_parts.tBar.Get()) * 0.5f};
    const Vec2 titleStart{0, -canvasH * 0.5f};
    const Vec2 drawerStart{0, Height(_parts.tCollectionScrollView.Get()) * 0.5f};
    SetPosition(_parts.tLevelScrollView.Get(), scrollStart);
    SetPosition(_parts.tBar.Get(), barStart);
    SetPosition(_parts.tTitle.Get(), titleStart);
    const Vec3 titleScaleStart{1.5f, 1.5f, 1.5f};
    if (_parts.tTitle) {
        _parts.tTitle->SetLocalScale(titleScaleStart);
    }
    co_await *_waitLaunch;
    _tabs.UpdateTabsOnce();
    // Built only after the wait, so the rest places include any layout done while the splash
    // stood.
    std::vector<Move> moves = {
        {_parts.tLevelScrollView.Get(), scrollStart, _parts.posScrollDefault},
        {_parts.tBar.Get(), barStart, _parts.posBarDefault},
        {_parts.tTitle.Get(), titleStart, _parts.posTitleDefault},
        {_parts.tCollectionScrollView.Get(), drawerStart, _parts.posCollectionDefault}};
    // The title shrinks along with the move: half way along the curve its scale is 1.25.
    co_await Animate(std::move(moves), MenuLayout::MENU_ANIM_DURATION, EASE_IN,
                     std::make_pair(titleScaleStart, _scaleTitleDefault));
    // Taps are accepted only once every part has arrived.
    if (CanvasGroup* group = _parts.canvasGroup.Get()) {
        group->SetBlocksRaycasts(true);
    }
}

void MenuPanel::PlayShowAnim() {
    _tabs.UpdateTabsOnce();  // the launch that would have done it was cut short
    if (_parts.tTitle) {
        // ShowMenuAnim passes no title scale, so an enlargement left by the launch would otherwise
        // stay.
        _parts.tTitle->SetLocalScale({1, 1, 1});
    }
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(ShowMenuAnim());
}

void MenuPanel::PlayHideAnim() {
    // Stopped first, or a launch or show still running would go on setting the same positions as
    // the hide.
    StopSequence(_panelAnimation);
    _panelAnimation = StartSequence(HideMenuAnim());
}

// Every part starts from a fixed place outside, not from where it stands, so the move looks the
// same whatever came before it. The rest places are read when the sequence is built, after the
// latest layout.
Sequence MenuPanel::ShowMenuAnim() {
    const float canvasH = _parts.tCanvas ? _parts.tCanvas->Size().y : 0;
    std::vector<Move> moves = {
        {_parts.tLevelScrollView.Get(), {0, -canvasH}, _parts.posScrollDefault},
        {_parts.tBar.Get(), {0, Height(_parts.tBar.Get()) * 0.5f}, _parts.posBarDefault},
        {_parts.tTitle.Get(), {0, Height(_parts.tTitle.Get()) * 0.5f}, _parts.posTitleDefault},
        {_parts.tCollectionScrollView.Get(),
         {0, Height(_parts.tCollectionScrollView.Get()) * 0.5f},
         _parts.posCollectionDefault}};
    co_await Animate(std::move(moves), MenuLayout::MENU_ANIM_DURATION, EASE_IN, std::nullopt);
}

// The reverse of ShowMenuAnim, with the same outside places as targets and easing out instead of
// in: the grid drops by the canvas height while the bar, title and drawer rise. It does not
// deactivate the panel; DisablePanel does that separately.
Sequence MenuPanel::HideMenuAnim() {
    const float canvasH = _parts.tCanvas ? _parts.tCanvas->Size().y : 0;
    std::vector<Move> moves = {
        {_parts.tLevelScrollView.Get(), _parts.posScrollDefault, {0, -canvasH}},
        {_parts.tBar.Get(), _parts.posBarDefault, {0, Height(_parts.tBar.Get()) * 0.5f}},
        {_parts.tTitle.Get(), _parts.posTitleDefault, {0, Height(_parts.tTitle.Get()) * 0.5f}},
        {_parts.tCollectionScrollView.Get(),
         _parts.posCollectionDefault,
         {0, Height(_parts.tCollectionScrollView.Get()) * 0.5f}}};
    co_await Animate(std::move(moves), MenuLayout::MENU_ANIM_DURATION, EASE_OUT, std::nullopt);
}
