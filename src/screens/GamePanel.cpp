/*
 * Runs the interface over the board: button clicks and game events come in, and the code answers
 * by switching controls, animating them and raising events of its own. The chosen tool is
 * remembered by its icon, and a choice passes through SelectTool, which raises the tool's event
 * and fades the colours. The clear dialog opens and closes through one animation that starts from
 * whatever the dialog shows at that moment. When the screen's size or the banner changes, the root
 * is fitted first and the board after it. Restartable animations keep a handle, stopped before a
 * new run starts.
 */
#include "screens/GamePanel.h"

#include <algorithm>

#include "board/ColorsPanel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/AnimationCurve.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "input/ButtonMinus.h"
#include "input/ButtonPlus.h"
#include "localization/LocalizationController.h"
#include "screens/CanvasController.h"
#include "screens/GamePanelLook.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"

using namespace game_panel_look;

// OnCreated reads these values, so they have to be set before it runs.
void GamePanel::Wire(const Wiring& wiring) {
    _w = wiring;
}

// The pen counts as the current tool from the start, without its event being raised.
void GamePanel::OnCreated() {
    FitToSafeArea();
    _currentTool = _w.buttonPenImage;
}

// Each listener added here has its counterpart in OnDeactivated, with the same event and method; a
// new one has to go into both, or it would stay registered or be added twice on the next
// activation. Buttons left null are skipped.
void GamePanel::OnActivated() {
    _isToolsAnim = false;
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&GamePanel::OnLevelSelected>(this));
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&GamePanel::OnScreenSizeChanged>(this));
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&GamePanel::OnClickHelp>(this));
    EventManager::AddListener(Events::BANNER_LOADED,
                              Callback::Of<&GamePanel::OnBannerLoaded>(this));
    if (_w.buttonMenu)
        _w.buttonMenu->onClick.Add<&GamePanel::OnClickMenu>(this);
    if (_w.buttonPen)
        _w.buttonPen->onClick.Add<&GamePanel::OnClickPen>(this);
    if (_w.buttonHand)
        _w.buttonHand->onClick.Add<&GamePanel::OnClickHand>(this);
    if (_w.buttonFill)
        _w.buttonFill->onClick.Add<&GamePanel::OnClickFill>(this);
    EventManager::AddListener(Events::AIDS_CHANGED, Callback::Of<&GamePanel::OnAidsChanged>(this));
    if (_w.buttonClear)
        _w.buttonClear->onClick.Add<&GamePanel::OnClickClear>(this);
    if (_w.buttonClearYes)
        _w.buttonClearYes->onClick.Add<&GamePanel::OnClickClearYes>(this);
    if (_w.buttonClearNo)
        _w.buttonClearNo->onClick.Add<&GamePanel::OnClickClearNo>(this);
    if (_w.buttonClearTint)
        _w.buttonClearTint->onClick.Add<&GamePanel::OnClickClearNo>(this);
}

void GamePanel::OnDeactivated() {
    _isToolsAnim = false;
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&GamePanel::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&GamePanel::OnScreenSizeChanged>(this));
    EventManager::RemoveListener(Events::CLICK_HELP, Callback::Of<&GamePanel::OnClickHelp>(this));
    EventManager::RemoveListener(Events::BANNER_LOADED,
                                 Callback::Of<&GamePanel::OnBannerLoaded>(this));
    if (_w.buttonMenu)
        _w.buttonMenu->onClick.Remove<&GamePanel::OnClickMenu>(this);
    if (_w.buttonPen)
        _w.buttonPen->onClick.Remove<&GamePanel::OnClickPen>(this);
    if (_w.buttonHand)
        _w.buttonHand->onClick.Remove<&GamePanel::OnClickHand>(this);
    if (_w.buttonFill)
        _w.buttonFill->onClick.Remove<&GamePanel::OnClickFill>(this);
    EventManager::RemoveListener(Events::AIDS_CHANGED,
                                 Callback::Of<&GamePanel::OnAidsChanged>(this));
    if (_w.buttonClear)
        _w.buttonClear->onClick.Remove<&GamePanel::OnClickClear>(this);
    if (_w.buttonClearYes)
        _w.buttonClearYes->onClick.Remove<&GamePanel::OnClickClearYes>(this);
    if (_w.buttonClearNo)
        _w.buttonClearNo->onClick.Remove<&GamePanel::OnClickClearNo>(this);
    if (_w.buttonClearTint)
        _w.buttonClearTint->onClick.Remove<&GamePanel::OnClickClearNo>(this);
}

void GamePanel::OnFirstFrame() {
    UpdateAlignment();
}

// Puts the screen in place at once. A glide still running is stopped first, because its next frame
// would write its own anchors over the ones set here.
void GamePanel::FitToSafeArea() {
    StopSequence(_safeAreaEase);
    if (_w.canvasController) {
        _w.canvasController->SetSafeArea(_w.tPanel);
    }
}

// A touch can still be listed in the frame it ends, so its phase decides: Ended and Cancelled
// count as lifted, and a finger resting without moving counts as down.
bool GamePanel::IsPointerDown() const {
    const InputState& input = GetScene().GetInput();
    for (bool held : input.mouseHeld) {
        if (held) {
            return true;
        }
    }
    for (const Touch& touch : input.touches) {
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled) {
            return true;
        }
    }
    return false;
}

Sequence GamePanel::EaseToSafeArea() {
    // The controls never move under a press: a tap aimed at one lands on it, a stroke ends
    // where it began.
    while (IsPointerDown()) {
        co_await NextFrame{};
    }
    RectTransform* panel = _w.tPanel;
    Vec2 toMin, toMax;
    // The target is asked for only after the wait, so a change of the safe area during a long
    // press is taken into account. With no anchors to go to, the screen stays where it is.
    if (panel == nullptr || !_w.canvasController ||
        !_w.canvasController->SafeAreaAnchors(toMin, toMax)) {
        co_return;
    }
    // The glide starts from the anchors as they are now, so one that replaces an unfinished glide
    // carries on from where that one stopped.
    const Vec2 fromMin = panel->AnchorMin();
    const Vec2 fromMax = panel->AnchorMax();
    const AnimationCurve curve =
        _w.animationController ? _w.animationController->EaseOut() : AnimationCurve::EaseOut();
    float elapsed = 0;
    while (elapsed < SAFE_AREA_EASE) {
        // Unscaled time keeps the glide at its own speed if game time is slowed or paused. After
        // 0.05 of the 0.2 seconds the curve is evaluated at 0.25.
        elapsed += GetScene().Time().unscaledDeltaTime;
        const float t = Clamp01(curve.Evaluate(Clamp01(elapsed / SAFE_AREA_EASE)));
        if (RectTransform* rect = _w.tPanel) {
            rect->SetAnchorMin(fromMin + (toMin - fromMin) * t);
            rect->SetAnchorMax(fromMax + (toMax - fromMax) * t);
        }
        FitBoard();
        co_await NextFrame{};
    }
    // Sets the exact target, whatever value the curve ends on, and the board is then framed once
    // more for it.
    if (RectTransform* rect = _w.tPanel) {
        rect->SetAnchorMin(toMin);
        rect->SetAnchorMax(toMax);
    }
    FitBoard();
}

void GamePanel::FitBoard() {
    // The board glides with the controls: its cells stay clear of them.
    if (_w.canvasController) {
        _w.canvasController->FitBoardToView();
    }
}

// Mirrors the top bar by swapping the anchored side and the sign of x. Left to right, the menu
// button sits 64.5 units in from the right edge, the clear button 176.5, and the progress bar
// hangs from the left; right to left, each keeps its distance from the opposite edge. Without a
// localization controller the layout is left to right.
void GamePanel::UpdateAlignment() {
    const bool ltr = !_w.localizationController || _w.localizationController->IsLTR();
    struct Place {
        RectTransform* rect;
        Vec2 anchorLtr, positionLtr, anchorRtl, positionRtl;
    };
    const Place places[] = {
        {_w.tButtonMenu, {1, 1}, {-64.5f, -64.5f}, {0, 1}, {64.5f, -64.5f}},
        {_w.tButtonClear, {1, 1}, {-176.5f, -64.5f}, {0, 1}, {176.5f, -64.5f}},
        {_w.tProgressBar, {0, 1}, {300, -69}, {1, 1}, {-300, -69}},
    };
    for (const Place& p : places) {
        if (p.rect == nullptr) {
            continue;
        }
        p.rect->SetAnchorMin(ltr ? p.anchorLtr : p.anchorRtl);
        p.rect->SetAnchorMax(ltr ? p.anchorLtr : p.anchorRtl);
        p.rect->SetAnchoredPosition(ltr ? p.positionLtr : p.positionRtl);
    }
}

// Puts back the scales, and the zoom icons' colours, that a stopped animation may have left
// halfway. The tool icons' colours are left alone, since they show which tool is selected.
void GamePanel::EnablePanel() {
    _isToolsAnim = false;
    if (_w.tPanel) {
        _w.tPanel->Object().SetActive(true);
    }
    SetScale(_w.buttonPenImage, {1, 1, 1});
    SetScale(_w.buttonHandImage, {1, 1, 1});
    SetScale(_w.buttonFillImage, {1, 1, 1});
    SetScale(_w.buttonPlusImage, {1, 1, 1});
    SetScale(_w.buttonMinusImage, {1, 1, 1});
    SetColor(_w.buttonPlusImage, {1, 1, 1, 1});
    SetColor(_w.buttonMinusImage, {1, 1, 1, 1});
}

void GamePanel::DisablePanel() {
    _isToolsAnim = false;
    if (_w.tPanel) {
        _w.tPanel->Object().SetActive(false);
    }
    StopSequence(_penToolAnim);
    StopSequence(_handToolAnim);
    StopSequence(_loupePlusAnim);
    StopSequence(_loupeMinusAnim);
}

// The progress is kept even when the button stays hidden, so RestartProgress can report it. A
// value of 0.99 hides the button, 1 shows it.
void GamePanel::SetRestartButton(float progress) {
    _restartProgress = progress;
    SetActive(_w.buttonClear, progress >= 1.0f);
}

// The check for an empty current tool matters: without it, no tool in hand would match an icon
// that was never wired, as both would be null.
bool GamePanel::IsCurrentToolPen() const {
    return _currentTool && _currentTool.Get() == _w.buttonPenImage;
}

bool GamePanel::IsCurrentToolHand() const {
    return _currentTool && _currentTool.Get() == _w.buttonHandImage;
}

bool GamePanel::IsCurrentToolFill() const {
    return _currentTool && _currentTool.Get() == _w.buttonFillImage;
}

// Needs both the tools on offer and the player's consent; with no fillToolOn function the consent
// is taken as given. Enabled follows visibility, because OnAidsChanged reads it to learn whether
// the tool is still available.
void GamePanel::ShowFillButton() {
    const bool shown = _toolButtonsShown && (!_w.fillToolOn || _w.fillToolOn());
    SetActive(_w.buttonFill, shown);
    if (MyButton* fill = _w.buttonFill) {
        fill->SetEnabled(shown);
    }
}

void GamePanel::OnAidsChanged() {
    // Has to come first, as the check below relies on the enabled state it sets.
    ShowFillButton();
    // A fill tool the player just put away leaves the pen in hand.
    if (IsCurrentToolFill() && !(_w.buttonFill && _w.buttonFill->Enabled())) {
        OnClickPen();
    }
}

void GamePanel::SetToolButtonsActive(bool active) {
    SetActive(_w.progressBar, active);
    SetActive(_w.buttonMenu, active);
    SetActive(_w.contentColorsPanel, active);
    SetActive(_w.buttonPen, active);
    SetActive(_w.buttonHand, active);
    // Set before ShowFillButton, which reads it. The fill button is left out of the list below
    // because that method enables or disables it itself.
    _toolButtonsShown = active;
    ShowFillButton();
    SetActive(static_cast<Component*>(_w.buttonPlus), active);
    SetActive(static_cast<Component*>(_w.buttonMinus), active);
    // The buttons' own components decide whether they take pointer input.
    for (Component* c :
         {static_cast<Component*>(_w.buttonPen), static_cast<Component*>(_w.buttonHand),
          static_cast<Component*>(_w.buttonPlus), static_cast<Component*>(_w.buttonMinus)}) {
        if (c) {
            c->SetEnabled(active);
        }
    }
}

// Each picture starts with the pen, whatever tool was used last. The colours are set directly and
// CLICK_PEN is not raised here.
void GamePanel::OnLevelSelected() {
    SetToolButtonsActive(true);
    _currentTool = _w.buttonPenImage;
    SetColor(_w.buttonPenImage, _selected);
    SetColor(_w.buttonHandImage, _unselected);
    SetColor(_w.buttonFillImage, _unselected);
}

void GamePanel::OnClickHelp() {
    SetToolButtonsActive(false);
    SetActive(_w.buttonClear, false);
    // With no current tool, all three IsCurrentTool checks answer false, and the next click on any
    // tool, the pen included, counts as a change in SelectTool.
    _currentTool.Reset();
    SetColor(_w.buttonPenImage, _unselected);
    SetColor(_w.buttonHandImage, _unselected);
    SetColor(_w.buttonFillImage, _unselected);
}

void GamePanel::OnScreenSizeChanged() {
    // The banner's height follows the window: the screen stands on it again, as a fresh start
    // at this size puts it.
    FitToSafeArea();
    if (_w.colorsPanel) {
        _w.colorsPanel->CheckSize();
    }
    // Whoever heard the new size first, the board is framed for the controls' final place.
    FitBoard();
    KeepClearCardOnScreen();
}

void GamePanel::KeepClearCardOnScreen() {
    RectTransform* card = _w.tPanelClear;
    RectTransform* panel = _w.tPanel;
    const Canvas* canvas = card ? card->RootCanvas() : nullptr;
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (card == nullptr || panel == nullptr || canvas == nullptr || screen.height <= 0) {
        return;
    }
    // The scene's own height is recorded once, before the first lift. Later calls add their lift
    // to that value, so repeated resizing doesn't push the card ever higher, and a taller window
    // lets it come back down.
    if (!_clearCardPlaced) {
        _clearCardY = card->AnchoredPosition().y;  // below the middle, as the scene put it
        _clearCardPlaced = true;
    }
    // The dialog fills the screen's part above the banner; its height in canvas units at the
    // scale the canvas has now (this frame's layout has not run yet).
    const float scale = canvas->ScaleFactor();
    // The anchors give the share of the window the root covers. A full span of a 600 pixel window
    // at scale 0.5 is 1200 canvas units; a scale of zero or less is replaced by 1 to keep the
    // division valid.
    const float height = (panel->AnchorMax().y - panel->AnchorMin().y) *
                         static_cast<float>(screen.height) / (scale > 0 ? scale : 1);
    const float side = card->SizeDelta().y;
    // On a short window the card rises just far enough to stand whole above the bottom edge.
    const float bottom = height * 0.5f + _clearCardY - side * 0.5f;
    // With height 1200, a card 800 tall and its place at -300, the bottom edge is at 600 - 300 -
    // 400 = -100, so the lift is 24 + 100 = 124 and the edge ends at 24. The inner max keeps the
    // upper bound from falling below zero: a card too tall for the room and both margins is not
    // lifted.
    const float lift = std::clamp(CLEAR_CARD_MARGIN - bottom, 0.0f,
                                  std::max(0.0f, height - side - 2 * CLEAR_CARD_MARGIN));
    card->SetAnchoredPosition({card->AnchoredPosition().x, _clearCardY + lift});
}

void GamePanel::OnBannerLoaded() {
    // Off screen the screen just takes its place; on screen its controls glide there.
    if (!_w.tPanel || !_w.tPanel->Object().ActiveInHierarchy()) {
        FitToSafeArea();
        FitBoard();
        return;
    }
    // A second banner during a glide replaces it, so two sequences don't write the same anchors.
    StopSequence(_safeAreaEase);
    _safeAreaEase = StartSequence(EaseToSafeArea());
}

void GamePanel::OnClickMenu() {
    EventManager::TriggerEvent(Events::CLICK_MENU);
}

void GamePanel::OnClickPen() {
    SelectTool(_w.buttonPenImage, Events::CLICK_PEN);
}

void GamePanel::OnClickHand() {
    SelectTool(_w.buttonHandImage, Events::CLICK_HAND);
}

void GamePanel::OnClickFill() {
    SelectTool(_w.buttonFillImage, Events::CLICK_FILL);
}

// A click on the tool already in hand is ignored, so it neither raises the event again nor
// restarts the fade. After the tutorial has emptied the current tool, the previous one is null and
// just the new icon fades in.
void GamePanel::SelectTool(UiImage* tool, std::string_view event) {
    if (tool == nullptr || (_currentTool && _currentTool.Get() == tool)) {
        return;
    }
    // Raised before the current tool changes: a listener that asks IsCurrentToolPen during this
    // call still gets the answer for the old tool.
    EventManager::TriggerEvent(event);
    StopSequence(_selectToolAnim);
    Ref<UiImage> previous = _currentTool;
    _selectToolAnim = StartSequence(SelectToolAnim(Ref<UiImage>(tool), previous));
    _currentTool = tool;
}

Sequence GamePanel::SelectToolAnim(Ref<UiImage> selectedTool, Ref<UiImage> previousTool) {
    // Both colours are read before the icons are dimmed below, so a fade that interrupts another
    // continues from the shown colours. Dimming all three settles a third icon that the
    // interrupted fade left partly bright.
    const Color selectedStart = selectedTool ? selectedTool->GetColor() : _selected;
    const Color previousStart = previousTool ? previousTool->GetColor() : _unselected;
    SetColor(_w.buttonPenImage, _unselected);
    SetColor(_w.buttonHandImage, _unselected);
    SetColor(_w.buttonFillImage, _unselected);
    // The elapsed time is a member shared by all runs, so two fades at once would advance each
    // other's clock; SelectTool stops the old one first.
    _elapsedTimeToolAnim = 0;
    while (_elapsedTimeToolAnim < _durationToolAnim) {
        _elapsedTimeToolAnim += GetScene().Time().unscaledDeltaTime;
        _timeToolAnim = Clamp01(_elapsedTimeToolAnim / _durationToolAnim);
        SetColor(selectedTool.Get(), Lerp(selectedStart, _selected, _timeToolAnim));
        if (previousTool) {
            SetColor(previousTool.Get(), Lerp(previousStart, _unselected, _timeToolAnim));
        }
        co_await NextFrame{};
    }
    SetColor(selectedTool.Get(), _selected);
    if (previousTool) {
        SetColor(previousTool.Get(), _unselected);
    }
}

void GamePanel::OnClickClear() {
    // Done on opening too, so the card is placed for the current window before it shows.
    KeepClearCardOnScreen();
    SetActive(_w.panelClear, true);
    // Scale and alpha are set to their starting values here because ClearPanelAnim begins from
    // what it finds: the card grows from 0.75 to 1 while it fades in from 0.
    if (_w.tPanelClear) {
        _w.tPanelClear->SetLocalScale(_minScale);
    }
    if (_w.canvasGroupClear) {
        _w.canvasGroupClear->SetAlpha(0);
    }
    // Also cancels a closing run, whose last step would otherwise switch the reopened dialog off.
    StopSequence(_clearPanelAnim);
    _clearPanelAnim = StartSequence(ClearPanelAnim(_defaultScale, 1, false));
    EventManager::TriggerEvent(Events::CLICK_CLEAR);
    EventManager::TriggerEvent(Events::MAXIMIZE);
    if (_w.canvasController) {
        _w.canvasController->SetPanelState(PanelStates::Clear);
    }
}

void GamePanel::OnClickClearYes() {
    StopSequence(_clearPanelAnim);
    _clearPanelAnim = StartSequence(ClearPanelAnim(_minScale, 0, true));
    EventManager::TriggerEvent(Events::CLICK_CLEAR_YES);
    // The button goes at once on a yes; declining leaves it as it was, so the player can ask
    // again.
    SetActive(_w.buttonClear, false);
    EventManager::TriggerEvent(Events::MINIMIZE);
    if (_w.canvasController) {
        _w.canvasController->SetPanelState(PanelStates::Game);
    }
}

void GamePanel::OnClickClearNo() {
    StopSequence(_clearPanelAnim);
    _clearPanelAnim = StartSequence(ClearPanelAnim(_minScale, 0, true));
    EventManager::TriggerEvent(Events::CLICK_CLEAR_NO);
    EventManager::TriggerEvent(Events::MINIMIZE);
    if (_w.canvasController) {
        _w.canvasController->SetPanelState(PanelStates::Game);
    }
}

// Moves scale and alpha together from their present values to the targets. Halfway through
// opening, at 0.125 of 0.25 seconds, the scale is 0.875 and the alpha 0.5. The clock is a member,
// so the callers stop an earlier run before starting this one.
Sequence GamePanel::ClearPanelAnim(Vec3 targetScale, float targetAlpha, bool switchOffAfter) {
    const Vec3 startScale = _w.tPanelClear ? _w.tPanelClear->LocalScale() : targetScale;
    const float startAlpha = _w.canvasGroupClear ? _w.canvasGroupClear->Alpha() : targetAlpha;
    _elapsedTimePanelAnim = 0;
    while (_elapsedTimePanelAnim < _durationPanelAnim) {
        _elapsedTimePanelAnim += GetScene().Time().unscaledDeltaTime;
        _timePanelAnim = Clamp01(_elapsedTimePanelAnim / _durationPanelAnim);
        if (_w.tPanelClear) {
            _w.tPanelClear->SetLocalScale(Lerp(startScale, targetScale, _timePanelAnim));
        }
        if (_w.canvasGroupClear) {
            _w.canvasGroupClear->SetAlpha(startAlpha + (targetAlpha - startAlpha) * _timePanelAnim);
        }
        co_await NextFrame{};
    }
    if (_w.tPanelClear) {
        _w.tPanelClear->SetLocalScale(targetScale);
    }
    if (_w.canvasGroupClear) {
        _w.canvasGroupClear->SetAlpha(targetAlpha);
    }
    // Switched off last, so the dialog stays visible while it shrinks and fades.
    if (switchOffAfter) {
        SetActive(_w.panelClear, false);
    }
}
