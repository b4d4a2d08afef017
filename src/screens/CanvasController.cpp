#include "screens/CanvasController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/AnimationCurve.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "input/GameManager.h"
#include "input/MainCamera.h"
#include "screens/AnimationController.h"
#include "screens/GamePanel.h"

void CanvasController::Wire(const Wiring& wiring) {
    _animationController = wiring.animationController;
    _gameManager = wiring.gameManager;
    _gamePanel = wiring.gamePanel;
    _canvasScaler = wiring.canvasScaler;
    _mainCamera = wiring.mainCamera;
}

void CanvasController::SetSafeArea(RectTransform* rectTransform) const {
    if (rectTransform == nullptr) {
        return;
    }
    const ScreenInfo& screen = GetScene().GetServices().screen;
    if (screen.width <= 0 || screen.height <= 0) {
        return;  // a minimised window: keep the last fit
    }
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const ScreenRect& safe = screen.safeArea;
    const float bottom = static_cast<float>(safe.y);  // the banner raises this once ads show
    rectTransform->SetAnchorMin({static_cast<float>(safe.x) / w, bottom / h});
    rectTransform->SetAnchorMax({static_cast<float>(safe.x + safe.width) / w,
                                 static_cast<float>(safe.y + safe.height) / h});
}

void CanvasController::OnCreated() {
    if (_canvasScaler) {
        _defaultMatch = _canvasScaler->Match();
    }
    if (_gamePanel) {
        _gamePanel->EnablePanel();
    }
}

void CanvasController::OnActivated() {
    EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                              Callback::Of<&CanvasController::OnScreenSizeChanged>(this));
    EventManager::AddListener(Events::CLICK_MENU,
                              Callback::Of<&CanvasController::OnClickMenu>(this));
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&CanvasController::OnLevelSelected>(this));
    EventManager::AddListener(Events::SAVE_LOADED,
                              Callback::Of<&CanvasController::OnSaveLoaded>(this));
}

void CanvasController::OnDeactivated() {
    EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                 Callback::Of<&CanvasController::OnScreenSizeChanged>(this));
    EventManager::RemoveListener(Events::CLICK_MENU,
                                 Callback::Of<&CanvasController::OnClickMenu>(this));
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&CanvasController::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::SAVE_LOADED,
                                 Callback::Of<&CanvasController::OnSaveLoaded>(this));
}

void CanvasController::StopPanelAnimation() {
    _isPanelAnimating = false;
    StopSequence(_panelAnimation);
}

void CanvasController::OnSaveLoaded() {
    // The first screen is the menu; the game screen waits for a picture.
    if (_gamePanel) {
        _gamePanel->DisablePanel();
    }
}

void CanvasController::OnLevelSelected() {
    StopPanelAnimation();
    _panelAnimation = StartSequence(CrossFadeGamePanel(true));
    EventManager::TriggerEvent(Events::TRANSITION_IN);
    _currentPanel = PanelStates::Game;
}

void CanvasController::OnClickMenu() {
    StopPanelAnimation();
    _panelAnimation = StartSequence(CrossFadeGamePanel(false));
    EventManager::TriggerEvent(Events::TRANSITION_OUT);
    _currentPanel = PanelStates::Menu;
}

void CanvasController::OnScreenSizeChanged() {
    if (!_mainCamera || !_canvasScaler) {
        return;
    }
    const float aspect = _mainCamera->Aspect();
    // Narrow screens blend towards the width; the others keep the scene's own match, also
    // after a narrow window was widened, so a resize scales as a fresh start does.
    _canvasScaler->SetMatch(aspect < 0.8f ? std::clamp(aspect + 0.1f, 0.0f, 1.0f) : _defaultMatch);
    _mainCamera->FitToScreen();
}

// The cross-fade between the menu and the game screen, in (ease-out, then board input goes on) or
// out (ease-in, then the game screen goes off and the board hides on "REACH_MENU").
Sequence CanvasController::CrossFadeGamePanel(bool gameIn) {
    _isPanelAnimating = true;
    Ref<CanvasGroup> group(_gamePanel ? _gamePanel->Group() : nullptr);
    AnimationCurve curve = gameIn ? AnimationCurve::EaseOut() : AnimationCurve::EaseIn();
    if (_animationController) {
        curve = gameIn ? _animationController->EaseOut() : _animationController->EaseIn();
    }
    if (gameIn && _gamePanel) {
        _gamePanel->EnablePanel();
    }
    if (group) {
        group->SetBlocksRaycasts(false);
    }
    _elapsedTimePanel = 0;
    while (_elapsedTimePanel < _durationPanel2) {
        _elapsedTimePanel += GetScene().Time().unscaledDeltaTime;
        _timePanel = curve.Evaluate(_elapsedTimePanel / _durationPanel2);
        const float c = std::clamp(_timePanel, 0.0f, 1.0f);
        if (group) {
            group->SetAlpha(gameIn ? c : 1 - c);
        }
        co_await NextFrame{};
    }
    if (group) {
        group->SetAlpha(gameIn ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(true);
    }
    if (gameIn) {
        if (_gameManager) {
            _gameManager->EnableInput();
        }
    } else {
        if (_gamePanel) {
            _gamePanel->DisablePanel();
        }
        EventManager::TriggerEvent(Events::REACH_MENU);
    }
    _isPanelAnimating = false;
}
