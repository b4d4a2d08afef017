#include "input/KeyboardInputController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ScreenState.h"
#include "engine/Scene.h"

void KeyboardInputController::Wire(const Wiring& wiring) {
    _screenState = wiring.screenState;
    _noButtonExit = wiring.noButtonExit;
    _buttonClearNo = wiring.buttonClearNo;
    _dialogBack = wiring.dialogBack;
    _holdBack = wiring.holdBack;
}

void KeyboardInputController::OnFrame() {
    if (GetScene().GetInput().IsKeyDown(Key::Escape)) {
        OnBack();
    }
}

void KeyboardInputController::OnBack() {
    if (!_screenState || _screenState->IsPanelAnimating() || (_holdBack && _holdBack())) {
        return;
    }
    if (_dialogBack && _dialogBack()) {
        return;
    }
    // The dialogs' no buttons are clicked directly, without the press sound.
    switch (_screenState->CurrentPanel()) {
        case PanelStates::Menu:
            EventManager::TriggerEvent(Events::CLICK_EXIT);
            break;
        case PanelStates::Settings:
            EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
            break;
        case PanelStates::Exit:
            _noButtonExit.Click();
            break;
        case PanelStates::More:
            EventManager::TriggerEvent(Events::CLICK_BACK_MORE);
            break;
        case PanelStates::Options:
            EventManager::TriggerEvent(Events::HIDE_OPTIONS);
            _screenState->SetPanelState(PanelStates::Menu);
            break;
        case PanelStates::Game:
            EventManager::TriggerEvent(Events::CLICK_MENU);
            break;
        case PanelStates::Clear:
            _buttonClearNo.Click();
            break;
        case PanelStates::Help:
            // The back key is the tutorial's skip, the first time and replayed from help alike.
            _screenState->SkipShownTutorial();
            break;
    }
}
