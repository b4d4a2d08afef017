// The menu's tweens: its launch, show and hide moves, the collections drawer and the options
// panel that slide over the tile grid.

#include "menu/MenuPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "core/ScreenState.h"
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
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace menu_rects;

// ---- Animations --------------------------------------------------------------------------------

Sequence MenuPanel::Animate(std::vector<Move> moves, float duration, int curve,
                            std::optional<std::pair<Vec3, Vec3>> titleScale) {
    // Fallback curve for when no animation controller is wired; the block below replaces it with
    // the controller's own. A `curve` value other than EASE_IN or EASE_OUT selects ease in-out.
    AnimationCurve c = curve == EASE_IN    ? AnimationCurve::EaseIn()
                       : curve == EASE_OUT ? AnimationCurve::EaseOut()
                                           : AnimationCurve::EaseInOut();
    if (AnimationController* curves = _animationController.Get()) {
        c = curve == EASE_IN    ? curves->EaseIn()
            : curve == EASE_OUT ? curves->EaseOut()
                                : curves->EaseInOut();
    }
    float elapsed = 0;
    // The first step is applied before the first yield. A duration of zero or less skips the loop,
    // and with it the division, so the moves go straight to their ends below.
    while (elapsed < duration) {
        elapsed += Time().unscaledDeltaTime;
        // The last frame usually overshoots: with a duration of 0.5 and frames of 0.2, the ratio
        // runs 0.4, 0.8, 1.2. The clamp keeps the share within 0 to 1, so neither that nor the
        // curve's shape carries a rectangle past its ends.
        const float t = std::clamp(c.Evaluate(elapsed / duration), 0.0f, 1.0f);
        // `moves` was taken by value, so the list lives as long as the sequence, but its
        // rectangles are plain pointers and must outlive the animation.
        for (const Move& m : moves) {
            SetPosition(m.rect, Lerp(m.from, m.to, t));
        }
        if (titleScale && _tTitle) {
            _tTitle->SetLocalScale(titleScale->first +
                                   (titleScale->second - titleScale->first) * t);
        }
        co_await NextFrame{};
    }
    // Set the exact end values, because the curve need not return exactly 1 on the last step.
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

// Holds the menu in its splash layout for the launch wait, then slides the parts to their default
// places. The root stays off until the end of the first frame.
Sequence MenuPanel::LaunchAnim() {
    SetActive(_tPanel.Get(), false);
    co_await EndOfFrame{};
    SetActive(_tPanel.Get(), true);
    // Input stays shut through the wait and the slide. The matching call is the last step of this
    // sequence, so a launch stopped early does not reach it, and the show and hide moves leave
    // this flag alone.
    if (CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
    }
    // Start places follow the canvas: at a height of 1920 the grid starts at y -1920 and the title
    // at -960. Without a canvas both start at 0.
    const float canvasH = _tCanvas ? _tCanvas->Size().y : 0;
    const Vec2 scrollStart{0, -canvasH};
    const Vec2 barStart{0, Height(_tBar.Get()) * 0.5f};
    const Vec2 titleStart{0, -canvasH * 0.5f};
    const Vec2 drawerStart{0, Height(_tCollectionScrollView.Get()) * 0.5f};
    // Placed before the wait, so the splash layout is what shows meanwhile. The drawer gets its
    // start place with the first step of the move.
    SetPosition(_tLevelScrollView.Get(), scrollStart);
    SetPosition(_tBar.Get(), barStart);
    SetPosition(_tTitle.Get(), titleStart);
    const Vec3 titleScaleStart{1.5f, 1.5f, 1.5f};
    if (_tTitle) {
        _tTitle->SetLocalScale(titleScaleStart);
    }
    // The optional is dereferenced unchecked, so `_waitLaunch` must be set before this sequence
    // gets here.
    co_await *_waitLaunch;
    UpdateTabsOnce();
    // The default places are read after the wait, so a layout or a drawer toggle that changed them
    // meanwhile is respected. Once copied into the list they stay fixed for this move.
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

// UpdateCollections reverses the tabs in right-to-left languages, and a second run would put them
// back in the first order. The flag lets the launch and show paths both ask for it while it runs
// once between them.
void MenuPanel::UpdateTabsOnce() {
    if (!_tabsUpdated) {
        _tabsUpdated = true;
        UpdateCollections();
    }
}

void MenuPanel::PlayShowAnim() {
    UpdateTabsOnce();  // the launch that would have done it was cut short
    // A stopped launch can leave the title at a scale between its start and its default. The show
    // move passes no title scale, so it has to be reset here.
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

// Starts from fixed places outside the layout, not from where the parts stand, so a show that
// interrupts a hide jumps to the start first. A bar 200 high starts at y 100.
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

// The reverse of the show move: it ends exactly where ShowMenuAnim starts. The root stays active
// afterwards; switching it off is left to DisablePanel.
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
    // Scaled to nothing before it is activated, so the card cannot flash at full size or at the
    // scale an interrupted run left.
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
        // Counts back from 1: a quarter of the way through, the scale is 0.75. The card is
        // switched off after the loop, so a run stopped earlier leaves it active.
        const float s = 1 - std::clamp(elapsed / ERROR_GROW, 0.0f, 1.0f);
        text->SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
    text->Object().SetActive(false);
}

// ---- The collections drawer --------------------------------------------------------------------

bool MenuPanel::IsCollectionsOpen() const {
    // The saved flag is the state, not the drawer's position: it changes at the click, before the
    // slide has finished.
    return _modelController && _modelController->Data().IsCollectionsOpened;
}

void MenuPanel::OnClickCollectionsButton() {
    ModelController* model = _modelController.Get();
    if (model == nullptr) {
        return;
    }
    // A reference, so the toggle below writes into the model's own data.
    SaveData& data = model->Data();
    data.IsCollectionsOpened = !data.IsCollectionsOpened;
    if (UiImage* arrow = _imageButtonArrow.Get()) {
        arrow->SetSprite(data.IsCollectionsOpened ? _spriteArrowUp : _spriteArrowDown);
    }
    // A second tap during a slide stops it and starts the opposite one. DrawerAnim begins from the
    // current places, so the drawer turns round without a jump.
    StopSequence(_collectionAnim);
    _collectionAnim =
        StartSequence(data.IsCollectionsOpened ? ShowCollections() : HideCollections());
}

Sequence MenuPanel::ShowCollections() {
    // HideCollections ends by deactivating the drawer, so it must be switched on before it can
    // slide in.
    SetActive(_tCollectionScrollView.Get(), true);
    const float barH = Height(_tBar.Get());
    // The defaults change before the slide starts, so a menu show or hide begun meanwhile uses the
    // new places. With a bar of 200 and a drawer of 300 the grid's y goes from -100 to -250 while
    // its height shrinks by 300: moving the centre by half the lost height keeps the lower edge
    // where it was.
    _posScrollDefault = {0, -barH * 0.5f - _collectionHeight * 0.5f};
    _posCollectionDefault = {0, _collectionDefaultPosY - _topPadding};
    co_await DrawerAnim(_posCollectionDefault, _posScrollDefault,
                        _levelsScaleY - _topPadding - _collectionHeight, false);
}

Sequence MenuPanel::HideCollections() {
    const float barH = Height(_tBar.Get());
    const float drawerH = Height(_tCollectionScrollView.Get());
    _posScrollDefault = {0, -barH * 0.5f};
    // Brings the lower edge of the drawer, measured from its centre, level with the bar's: a
    // drawer of 300 under a bar of 200 gets y -50, so its lower edge is at -200.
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
        // Runs after each height change, the final exact one included, because the distance the
        // grid can scroll depends on the view's height.
        KeepGridInRange();
        co_await NextFrame{};
    }
    SetPosition(drawer, drawerTo);
    SetPosition(scroll, scrollTo);
    SetHeight(scroll, scrollHeight);
    KeepGridInRange();
    // Reached only when the slide ran to its end; a hide cut short by a reopening leaves the
    // drawer active for the show.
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
        // Reverses the tabs in place by sending the first child to an ever earlier slot: A B C
        // becomes B C A, then C B A, and the last pass changes nothing. An empty strip skips the
        // loop.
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
    // The lowest x the strip may take, which brings its far end into view plus a margin. It is 0
    // when all tabs fit, which pins the strip in place.
    const float b = contentW > viewportW ? -STRIP_END_MARGIN - std::fabs(contentW - viewportW) : 0;
    const int k = _modelController ? _modelController->Data().CollectionIndex : 0;
    const bool ltr = !_localizationController || _localizationController->IsLTR();
    // Left to right, tab k lies k steps from the start. Right to left the order is reversed, so
    // tab 0 is at the far end and x counts up from `b`. With `b` -450 and a step of 200, tab 1
    // gives -200 or -250, and tab 3 is clamped to -450 or 0.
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
    // The tint button doubles as the open flag. It flips when a slide starts, so a tap on the
    // options button during the slide reverses it.
    return _tintOptionsButton && _tintOptionsButton->Interactable();
}

void MenuPanel::OnClickOptonsButton() {
    ScreenState* screens = _canvasController.Get();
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
    // The open place moves down by the top padding to stay within the safe area; the closed place
    // needs no such shift.
    co_await OptionsAnim(OPTIONS_OPEN_Y - _topPadding, TINT_ALPHA, false);
}

Sequence MenuPanel::HideOptionsPanelAnim() {
    co_await OptionsAnim(OPTIONS_CLOSED_Y, 0, true);
}

Sequence MenuPanel::OptionsAnim(float toY, float toAlpha, bool deactivateAtEnd) {
    RectTransform* panel = _tOptionsPanel.Get();
    UiImage* tint = _tintOptions.Get();
    // Position and alpha start from their current values, so reversing a half-finished slide
    // continues smoothly. The x goes to `_optionsPanelX` in both directions.
    const Vec2 from = panel ? panel->AnchoredPosition() : Vec2{};
    const Vec2 to{_optionsPanelX, toY};
    const float alphaFrom = tint ? tint->GetColor().a : 0;
    AnimationCurve curve =
        _animationController ? _animationController->EaseInOut() : AnimationCurve::EaseInOut();
    // Changes the alpha alone and keeps the tint's colour.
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
    // The closed panel and tint are switched off only after the fade, so they stay visible while
    // they leave.
    if (deactivateAtEnd) {
        if (tint) {
            tint->Object().SetActive(false);
        }
        SetActive(panel, false);
    }
}

// Tests the objects rather than IsOptionsOpen, so it also holds while the panel is still closing;
// the hide then restarts from where it stands. The screen state is not changed here, unlike in
// OnClickTintOptions.
void MenuPanel::TryCloseOptionsPanel() {
    if (ActiveSelf(_tOptionsPanel.Get()) || (_tintOptions && _tintOptions->Object().ActiveSelf())) {
        HideOptionsPanel();
    }
}

void MenuPanel::OnClickTintOptions() {
    HideOptionsPanel();
    if (ScreenState* screens = _canvasController.Get()) {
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
    // Calling an empty std::function throws, so an unwired hook just closes the panel.
    if (_openMyPictures) {
        _openMyPictures();
    }
}

void MenuPanel::OnClickExit() {
    HideOptionsPanel();
    EventManager::TriggerEvent(Events::CLICK_EXIT);
}
