/*
 * Moves the interface between menu, game, tutorial and dialogs, and fits it to the window. Bus
 * events and button clicks reach the handlers registered in OnActivated; the navigation handlers
 * replace the running transition through StartTransition, trigger a sound event and record the new
 * state in _currentPanel. A second path follows the window: SafeAreaAnchors measures the usable
 * part, FitCardToSafeArea turns it into a card scale, and OnScreenSizeChanged updates the canvas
 * scaler, the board camera and the open cards. OnFrame feeds that second path when the player
 * changes between mouse and touch.
 */
#include "screens/CanvasController.h"

#include <algorithm>

#include "board/ColorsPanel.h"
#include "board/PixelsController.h"
#include "core/AdBreaks.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "input/GameManager.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"
#include "screens/CardRowsLayout.h"
#include "screens/GamePanel.h"
#include "screens/HelpPanel.h"
#include "screens/SettingsPanel.h"
#include "uikit/AnimationController.h"
#include "uikit/MyButton.h"
#include "uikit/ScreenPanel.h"

// Has to run before OnCreated and OnActivated, which read these fields once: a scaler wired later
// would miss the saved match and the first scale floor, and a button wired later would get no
// click listener.
void CanvasController::Wire(Wiring w) {
    _animationController = w.animationController;
    _localizationController = w.localizationController;
    _pixelsController = w.pixelsController;
    _modelController = w.modelController;
    _adsController = w.adsController;
    _colorsPanel = w.colorsPanel;
    _mainCamera = w.mainCamera;
    _gameManager = w.gameManager;
    _canvasScaler = w.canvasScaler;
    _gamePanel = w.gamePanel;
    _menuPanel = w.menuPanel;
    _settingsPanel = w.settingsPanel;
    _morePanel = w.morePanel;
    _tSettingsList = w.tSettingsList;
    _tExitPanel = w.tExitPanel;
    _tCanvas = w.tCanvas;
    _settingsTint = w.settingsTint;
    _exitTint = w.exitTint;
    _moreTint = w.moreTint;
    _templateHelpPanel = std::move(w.templateHelpPanel);
    _exitPanel = w.exitPanel;
    _yesButtonExit = w.yesButtonExit;
    _noButtonExit = w.noButtonExit;
}

void CanvasController::SetSafeArea(RectTransform* rectTransform) const {
    Vec2 min, max;
    if (rectTransform == nullptr || !SafeAreaAnchors(min, max)) {
        return;  // a minimised window: keep the last fit
    }
    rectTransform->SetAnchorMin(min);
    rectTransform->SetAnchorMax(max);
}

// Expresses the usable area as fractions of the screen, with y counted from the bottom. On a 1000
// by 2000 screen whose safe area starts at y 100 and is 1800 high, a 100-pixel banner gives a
// bottom anchor of (100 + 100) / 2000 = 0.1 and a top anchor of 1900 / 2000 = 0.95. A screen
// without size returns false and leaves both outputs untouched, which also keeps zero out of the
// divisions.
bool CanvasController::SafeAreaAnchors(Vec2& anchorMin, Vec2& anchorMax) const {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const ScreenRect& safe = screen.safeArea;
    float bottom = static_cast<float>(safe.y);
    // The banner stands on top of the bottom inset, so its height is added to it; the top edge is
    // worked out from the safe area alone and does not move.
    if (_adsController && _adsController->IsBannerShow()) {
        bottom += AdBreaks::GetBannerHeight(screen);
    }
    anchorMin = {static_cast<float>(safe.x) / w, bottom / h};
    anchorMax = {static_cast<float>(safe.x + safe.width) / w,
                 static_cast<float>(safe.y + safe.height) / h};
    return true;
}

// Centres the card in the safe area and returns the factor that makes it fit, never above 1, so a
// small card is not enlarged. The caller applies the factor; only the anchors and the row layout
// change here. A missing card, a card without a parent rectangle or a screen without size gives 1.
float CanvasController::FitCardToSafeArea(RectTransform* card) const {
    Vec2 min, max;
    RectTransform* parent = card ? card->ParentRect() : nullptr;
    if (parent == nullptr || !SafeAreaAnchors(min, max)) {
        return 1;
    }
    const Vec2 middle = (min + max) * 0.5f;
    // Both anchors on one point tie the card to the middle of the usable area rather than of the
    // canvas, so a banner or a one-sided inset shifts it.
    card->SetAnchorMin(middle);
    card->SetAnchorMax(middle);
    const Vec2 canvas = parent->Size();
    // The margin comes off both sides, so a very small window can make the room negative; the
    // clamps to 0 below keep the scale from going negative and mirroring the card.
    const Vec2 room{canvas.x * (max.x - min.x) - 2 * CARD_SAFE_MARGIN,
                    canvas.y * (max.y - min.y) - 2 * CARD_SAFE_MARGIN};
    // A card with rows takes the columns that let it stand largest in the room.
    if (auto* layout = card->Object().GetComponent<CardRowsLayout>()) {
        // The second argument is true for a right-to-left language; without a localization
        // controller it is false.
        layout->Arrange(room, _localizationController && !_localizationController->IsLTR());
    }
    // Read after Arrange, since another choice of columns can change the card's size and the scale
    // has to suit the final one.
    const Vec2 size = card->Size();
    float scale = 1;
    if (size.x > 0 && room.x < size.x) {
        scale = std::min(scale, std::max(0.0f, room.x / size.x));
    }
    // The tighter side decides: a card of 800 by 1000 in a room of 600 by 900 gets 0.75 from its
    // width and 0.9 from its height, and ends at 0.75.
    if (size.y > 0 && room.y < size.y) {
        scale = std::min(scale, std::max(0.0f, room.y / size.y));
    }
    return scale;
}

void CanvasController::RefitOpenCards() {
    if (IsRunning(_panelAnimation)) {
        return;  // the running transition fits its card in its next step
    }
    // Any of the three may be null or closed and is then passed over. The fit multiplies
    // _defaultScale rather than the card's present scale, so repeated calls do not shrink it step
    // by step.
    for (RectTransform* card :
         {_tSettingsList.Get(), _morePanel ? _morePanel->InsidePanel() : nullptr,
          _tExitPanel.Get()}) {
        if (card && card->Object().ActiveInHierarchy()) {
            card->SetLocalScale(_defaultScale * FitCardToSafeArea(card));
        }
    }
}

void CanvasController::SkipShownTutorial() {
    if (HelpPanel* help = _helpPanel.Get()) {
        help->OnClickSkipButton();
    }
}

void CanvasController::FitBoardToView() {
    if (_mainCamera) {
        _mainCamera->FitToScreen();
    }
}

// Lifecycle -------------------------------------------------------------------------------------

void CanvasController::OnCreated() {
    if (_canvasScaler) {
        // Saved before OnScreenSizeChanged can overwrite the scaler's match; windows that are not
        // narrow get this value back.
        _defaultMatch = _canvasScaler->Match();
        // MinCanvasScale reads _touchTargets, so the kind of input has to be settled before the
        // floor is set.
        _touchTargets = WantsTouchTargets();
        _canvasScaler->SetMinScale(MinCanvasScale());
    }
    if (_gamePanel) {
        _gamePanel->EnablePanel();
    }
    if (_menuPanel) {
        _menuPanel->EnablePanel();
    }
    if (_settingsPanel) {
        _settingsPanel->EnablePanel();
    }
}

void CanvasController::OnFirstFrame() {
    if (_menuPanel) {
        _menuPanel->SetStartPositions();
    }
}

// Each listener added here has its counterpart in OnDeactivated with the same event or button,
// method and object; a new one has to go into both.
void CanvasController::OnActivated() {
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&CanvasController::OnScreenSizeChanged>(this));
    EventManager::AddListener(Events::CLICK_MENU,
                              Callback::Of<&CanvasController::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_SETTINGS,
                              Callback::Of<&CanvasController::OnClickSettings>(this));
    EventManager::AddListener(Events::CLICK_BACK_SETTINGS,
                              Callback::Of<&CanvasController::OnClickBackSettings>(this));
    EventManager::AddListener(Events::CLICK_MORE,
                              Callback::Of<&CanvasController::OnClickMore>(this));
    EventManager::AddListener(Events::CLICK_BACK_MORE,
                              Callback::Of<&CanvasController::OnClickBackMore>(this));
    EventManager::AddListener(Events::CLICK_HELP,
                              Callback::Of<&CanvasController::OnClickHelp>(this));
    EventManager::AddListener(Events::CLICK_HELP_SKIP,
                              Callback::Of<&CanvasController::OnClickHelpSkip>(this));
    EventManager::AddListener(Events::CLICK_EXIT,
                              Callback::Of<&CanvasController::OnClickExit>(this));
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&CanvasController::OnLevelSelected>(this));
    EventManager::AddListener(Events::SAVE_LOADED,
                              Callback::Of<&CanvasController::OnSaveLoaded>(this));
    // A banner raises the bottom edge in SafeAreaAnchors, so cards already open have to be fitted
    // again.
    EventManager::AddListener(Events::BANNER_LOADED,
                              Callback::Of<&CanvasController::RefitOpenCards>(this));
    if (_settingsTint) {
        _settingsTint->onClick.Add<&CanvasController::OnClickSettingsTint>(this);
    }
    if (_exitTint) {
        _exitTint->onClick.Add<&CanvasController::OnClickNoExit>(this);
    }
    // This tint runs the closing handler directly, while the settings tint goes through its bus
    // event.
    if (_moreTint) {
        _moreTint->onClick.Add<&CanvasController::OnClickBackMore>(this);
    }
    if (_noButtonExit) {
        _noButtonExit->onClick.Add<&CanvasController::OnClickNoExit>(this);
    }
    if (_yesButtonExit) {
        _yesButtonExit->onClick.Add<&CanvasController::OnClickYesExit>(this);
    }
}

void CanvasController::OnDeactivated() {
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&CanvasController::OnScreenSizeChanged>(this));
    EventManager::RemoveListener(Events::CLICK_MENU,
                                 Callback::Of<&CanvasController::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_SETTINGS,
                                 Callback::Of<&CanvasController::OnClickSettings>(this));
    EventManager::RemoveListener(Events::CLICK_BACK_SETTINGS,
                                 Callback::Of<&CanvasController::OnClickBackSettings>(this));
    EventManager::RemoveListener(Events::CLICK_MORE,
                                 Callback::Of<&CanvasController::OnClickMore>(this));
    EventManager::RemoveListener(Events::CLICK_BACK_MORE,
                                 Callback::Of<&CanvasController::OnClickBackMore>(this));
    EventManager::RemoveListener(Events::CLICK_HELP,
                                 Callback::Of<&CanvasController::OnClickHelp>(this));
    EventManager::RemoveListener(Events::CLICK_HELP_SKIP,
                                 Callback::Of<&CanvasController::OnClickHelpSkip>(this));
    EventManager::RemoveListener(Events::CLICK_EXIT,
                                 Callback::Of<&CanvasController::OnClickExit>(this));
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&CanvasController::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::SAVE_LOADED,
                                 Callback::Of<&CanvasController::OnSaveLoaded>(this));
    EventManager::RemoveListener(Events::BANNER_LOADED,
                                 Callback::Of<&CanvasController::RefitOpenCards>(this));
    if (_settingsTint) {
        _settingsTint->onClick.Remove<&CanvasController::OnClickSettingsTint>(this);
    }
    if (_exitTint) {
        _exitTint->onClick.Remove<&CanvasController::OnClickNoExit>(this);
    }
    if (_moreTint) {
        _moreTint->onClick.Remove<&CanvasController::OnClickBackMore>(this);
    }
    if (_noButtonExit) {
        _noButtonExit->onClick.Remove<&CanvasController::OnClickNoExit>(this);
    }
    if (_yesButtonExit) {
        _yesButtonExit->onClick.Remove<&CanvasController::OnClickYesExit>(this);
    }
}

// Handlers --------------------------------------------------------------------------------------
// Each one: its own preparation, stop the running transition, start its own, its further steps,
// its sound event, and last the new state.

void CanvasController::StopPanelAnimation() {
    // Cleared here so that the flag is false after this call, wherever in its course the sequence
    // was cut off.
    _isPanelAnimating = false;
    StopSequence(_panelAnimation);
}

// One handle stands for the current transition. The old sequence is stopped before the handle is
// overwritten; otherwise both could go on moving panels and only the newer one could still be
// stopped.
void CanvasController::StartTransition(Transition transition) {
    StopPanelAnimation();
    _panelAnimation = StartSequence(RunTransition(transition));
}

void CanvasController::OnLevelSelected() {
    // A picture opens over the menu: whatever dialog or panel of the menu was open closes for
    // good, so nothing of it stays behind the game screen or waits there to take a tap.
    if (_settingsPanel) {
        _settingsPanel->DisablePanel();
    }
    if (_morePanel) {
        _morePanel->DisablePanel();
    }
    StartTransition(Transition::ShowGamePanel);
    if (_menuPanel) {
        _menuPanel->PlayHideAnim();
    }
    // The exit dialog is switched off at once, without its closing transition, because the one
    // transition slot already belongs to the game panel.
    if (_exitPanel && _exitPanel->Object().ActiveSelf()) {
        _exitPanel->Object().SetActive(false);
    }
    EventManager::TriggerEvent(Events::TRANSITION_IN);
    _currentPanel = PanelStates::Game;
}

// Uses the same ShowGamePanel transition as a chosen picture. The tutorial is made first, so that
// it is there when the transition starts.
void CanvasController::OnClickHelp() {
    CreateHelpPanel();
    StartTransition(Transition::ShowGamePanel);
    if (_menuPanel) {
        _menuPanel->PlayHideAnim();
    }
    EventManager::TriggerEvent(Events::TRANSITION_IN);
    _currentPanel = PanelStates::Help;
}

void CanvasController::CreateHelpPanel() {
    if (!_templateHelpPanel || !_tCanvas) {
        Log::Warning("No tutorial template: the tutorial cannot start");
        return;
    }
    HelpPanel* help = _templateHelpPanel(_tCanvas.Get());
    if (help == nullptr) {
        Log::Warning("The tutorial template made no tutorial");
        return;
    }
    // Kept before Init, which receives this controller: a call back into SkipShownTutorial from
    // there would already find the tutorial.
    _helpPanel = help;
    help->Init(_localizationController.Get(), _animationController.Get(), _colorsPanel.Get(),
               _gamePanel.Get(), _pixelsController.Get(), _modelController.Get(), this);
}

// Differs from OnClickHelpSkip in one step: the settings panel is disabled before the menu comes
// back.
void CanvasController::OnClickMenu() {
    if (_settingsPanel) {
        _settingsPanel->DisablePanel();
    }
    StartTransition(Transition::ShowMenuPanel);
    if (_menuPanel) {
        _menuPanel->PlayShowAnim();
    }
    EventManager::TriggerEvent(Events::TRANSITION_OUT);
    _currentPanel = PanelStates::Menu;
}

void CanvasController::OnClickHelpSkip() {
    StartTransition(Transition::ShowMenuPanel);
    if (_menuPanel) {
        _menuPanel->PlayShowAnim();
    }
    EventManager::TriggerEvent(Events::TRANSITION_OUT);
    _currentPanel = PanelStates::Menu;
}

// The game panel is disabled before the transition starts, as it also is when the settings close
// and when the more-games panel opens or closes.
void CanvasController::OnClickSettings() {
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
    StartTransition(Transition::ShowSettingsPanel);
    EventManager::TriggerEvent(Events::MAXIMIZE);
    _currentPanel = PanelStates::Settings;
}

void CanvasController::OnClickBackSettings() {
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
    StartTransition(Transition::HideSettingsPanel);
    EventManager::TriggerEvent(Events::MINIMIZE);
    _currentPanel = PanelStates::Menu;
}

// Reaches OnClickBackSettings through the listener registered in OnActivated; calling that handler
// here as well would run the closing twice.
void CanvasController::OnClickSettingsTint() {
    // The tint closes the settings the way their back button does, so a changed setting is
    // written at once on this path too.
    EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
}

void CanvasController::OnClickMore() {
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
    StartTransition(Transition::ShowMorePanel);
    EventManager::TriggerEvent(Events::MAXIMIZE);
    _currentPanel = PanelStates::More;
}

void CanvasController::OnClickBackMore() {
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
    StartTransition(Transition::HideMorePanel);
    EventManager::TriggerEvent(Events::MINIMIZE);
    _currentPanel = PanelStates::Menu;
}

void CanvasController::OnClickExit() {
    StartTransition(Transition::ShowExitPanel);
    EventManager::TriggerEvent(Events::MAXIMIZE);
    _currentPanel = PanelStates::Exit;
}

// Serves both the No button and the tint of the exit dialog, so either way of declining gives the
// same transition, sound and state.
void CanvasController::OnClickNoExit() {
    StartTransition(Transition::HideExitPanel);
    EventManager::TriggerEvent(Events::MINIMIZE);
    _currentPanel = PanelStates::Menu;
}

void CanvasController::OnClickYesExit() {
    // The game flow control writes every save file and then quits; the dialog stays as it is.
    EventManager::TriggerEvent(Events::EXIT_GAME);
}

// Chooses what follows the loading of the save: the tutorial when _firstStartTutorial is set and
// the save marks a first start, otherwise the menu's launch animation. A missing model counts as a
// later start. The tutorial is requested by event, which comes back to OnClickHelp.
void CanvasController::OnSaveLoaded() {
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
    if (_settingsPanel) {
        _settingsPanel->DisablePanel();
    }
    if (_firstStartTutorial && _modelController && _modelController->Data().IsFirstStart) {
        EventManager::TriggerEvent(Events::CLICK_HELP);
    } else if (_menuPanel) {
        _menuPanel->PlayLaunchAnim();
    }
}

// Touch sizing applies when no mouse is present or when touch was the last input; a device with
// both follows the one used last.
bool CanvasController::WantsTouchTargets() const {
    const InputState& input = GetScene().GetInput();
    return !input.mousePresent || input.touchLast;
}

// Gives the smallest canvas scale at which a control of SMALLEST_CONTROL units still covers the
// wanted pixels. With a 40-pixel target and an 80-unit control, for instance, the floor would be
// 40 / 80 = 0.5 pixels per unit.
float CanvasController::MinCanvasScale() const {
    return (_touchTargets ? MIN_TOUCH_PX : MIN_MOUSE_PX) / SMALLEST_CONTROL;
}

void CanvasController::OnFrame() {
    // A finger on a screen that had a mouse, or a mouse after fingers: the controls take the
    // other size as soon as the hand is off the screen and the buttons are up, so the tap that
    // brought the change ends on the control it began on.
    const bool touch = WantsTouchTargets();
    if (touch == _touchTargets || !_canvasScaler) {
        return;
    }
    const InputState& input = GetScene().GetInput();
    // _touchTargets is not updated on this way out, so the difference remains and the change is
    // tried again each frame until nothing is held.
    if (!input.touches.empty() ||
        std::any_of(input.mouseHeld.begin(), input.mouseHeld.end(), [](bool b) { return b; })) {
        return;
    }
    // Has to be stored before MinCanvasScale is called below, which picks its pixel target by this
    // flag.
    _touchTargets = touch;
    Log::Info(touch ? "Input: a finger is used; the controls are sized for it"
                    : "Input: a mouse is used; the controls are sized for its pointer");
    const ScreenInfo& screen = GetScene().GetServices().screen;
    const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // The scale for the same window size is taken before and after the new floor, so a difference
    // can come from the floor alone. If the window by itself gives a scale of 1, moving the floor
    // from 0.5 to 0.7 changes nothing and no layout is triggered; if it gives 0.6, the scale
    // becomes 0.7 and the event goes out.
    const float before = _canvasScaler->ScaleFor(size);
    _canvasScaler->SetMinScale(MinCanvasScale());
    // Where the floor changes the canvas's scale (a short or small window), everything laid out
    // for the screen's size is laid out again for the new scale.
    if (_canvasScaler->ScaleFor(size) != before) {
        // This comes back to OnScreenSizeChanged as well, which fits the board and the open cards
        // for the new scale.
        EventManager::TriggerEvent(Events::SCREEN_SIZE_CHANGED);
    }
}

void CanvasController::OnScreenSizeChanged() {
    if (!_mainCamera || !_canvasScaler) {
        return;
    }
    // The match for a narrow window is its aspect plus 0.1, kept within 0 to 1: an aspect of 0.5,
    // if below NARROW_ASPECT, gives 0.6.
    const float aspect = _mainCamera->Aspect();
    // Narrow screens blend towards the width; the others keep the scene's own match, also
    // after a narrow window was widened, so a resize scales as a fresh start does.
    _canvasScaler->SetMatch(aspect < NARROW_ASPECT ? std::clamp(aspect + 0.1f, 0.0f, 1.0f)
                                                   : _defaultMatch);
    // A short or small window makes the canvas taller in its own units rather than the controls
    // smaller than a finger or a pointer can hit; the layout is anchored to the edges and gives
    // way.
    _canvasScaler->SetMinScale(MinCanvasScale());
    // The camera and the cards come last, once the scaler has both its match and its floor for the
    // new window.
    _mainCamera->FitToScreen();
    RefitOpenCards();
}
