/*
 * Translates game events into switching the board's input off and on, with EnableInput and
 * DisableInput as the gate in front of the input controller. Two things live between frames: the
 * running wait after a completion, and `_heldByDialog`, which records that input is owed to the
 * board once a dialog closes. OnFrame compares that flag with the dialog query and settles the
 * debt. Handlers that leave the board stop the wait before switching input off, since a wait left
 * running would switch it on again later.
 */
#include "input/GameManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/services/Platform.h"
#include "engine/services/QuitRequest.h"
#include "input/InputController.h"

void GameManager::Wire(const Wiring& wiring) {
    _w = wiring;
}

void GameManager::OnCreated() {
    if (Platform* platform = GetScene().GetServices().platform) {
        platform->SetVSyncCount(VSYNC_COUNT);
        platform->SetTargetFrameRate(TARGET_FRAME_RATE);
    } else {
        Log::Warning("No platform to pace the frames; the backend's pacing stays");
    }
}

void GameManager::OnActivated() {
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&GameManager::OnLevelSelected>(this));
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&GameManager::OnLevelCompleted>(this));
    EventManager::AddListener(Events::CLICK_MENU, Callback::Of<&GameManager::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_HELP_SKIP,
                              Callback::Of<&GameManager::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_CLEAR, Callback::Of<&GameManager::OnClickClear>(this));
    EventManager::AddListener(Events::CLICK_CLEAR_YES,
                              Callback::Of<&GameManager::OnClickClearYes>(this));
    EventManager::AddListener(Events::CLICK_CLEAR_NO,
                              Callback::Of<&GameManager::OnClickClearNo>(this));
    EventManager::AddListener(Events::EXIT_GAME, Callback::Of<&GameManager::OnExitGame>(this));
}

void GameManager::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&GameManager::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&GameManager::OnLevelCompleted>(this));
    EventManager::RemoveListener(Events::CLICK_MENU, Callback::Of<&GameManager::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_HELP_SKIP,
                                 Callback::Of<&GameManager::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_CLEAR,
                                 Callback::Of<&GameManager::OnClickClear>(this));
    EventManager::RemoveListener(Events::CLICK_CLEAR_YES,
                                 Callback::Of<&GameManager::OnClickClearYes>(this));
    EventManager::RemoveListener(Events::CLICK_CLEAR_NO,
                                 Callback::Of<&GameManager::OnClickClearNo>(this));
    EventManager::RemoveListener(Events::EXIT_GAME, Callback::Of<&GameManager::OnExitGame>(this));
}

void GameManager::OnFirstFrame() {
    // Nothing on the board until the game screen is first shown.
    DisableInput();
}

void GameManager::EnableInput() {
    if (IsDialogOpen()) {
        _heldByDialog = true;  // the board takes input once the dialog has closed
        return;
    }
    if (_w.inputController) {
        _w.inputController->EnableInput();
    }
}

void GameManager::DisableInput() {
    // An explicit switch-off outranks a dialog's hold: with the flag cleared, the dialog's closing
    // no longer hands input back, for example after the menu was chosen.
    _heldByDialog = false;
    if (_w.inputController) {
        _w.inputController->DisableInput();
    }
}

void GameManager::OnFrame() {
    // Dialogs that are not screens of the state machine hold the board's input while they
    // are open: no key, wheel or stroke reaches the board under them.
    const bool open = IsDialogOpen();
    // The hold is taken only from input that was on. If a completion pause had already switched it
    // off, the flag stays false and closing the dialog enables nothing; the pause does that itself
    // when it ends.
    if (open && !_heldByDialog && _w.inputController && _w.inputController->Enabled()) {
        DisableInput();
        // Set after DisableInput, which clears the flag; in the other order the dialog's closing
        // would leave the board without input.
        _heldByDialog = true;
    } else if (!open && _heldByDialog) {
        _heldByDialog = false;
        EnableInput();
    }
}

void GameManager::OnLevelSelected() {
    if (_w.inputController) {
        _w.inputController->OnLevelSelected();
    }
}

void GameManager::OnLevelCompleted() {
    DisableInput();
    // A second completion within the pause starts the full wait again, so the earlier wait cannot
    // end it early.
    StopSequence(_waitAndEnableInput);
    _waitAndEnableInput = StartSequence(WaitAndEnableInput());
}

void GameManager::OnClickMenu() {
    // Leaving within the completion pause must not switch the board back on under the menu.
    StopSequence(_waitAndEnableInput);
    DisableInput();
}

void GameManager::OnClickClear() {
    // The clear dialog opened in the completion pause: the pause must not hand input back to
    // the board behind the dialog.
    StopSequence(_waitAndEnableInput);
    DisableInput();
}

void GameManager::OnClickClearYes() {
    EnableInput();
}

void GameManager::OnClickClearNo() {
    EnableInput();
}

void GameManager::OnExitGame() {
    if (!_w.modelController) {
        Log::Warning("No save data to write before the exit");
        Quit();
        return;
    }
    // Quit is handed on as the callback instead of being called here, so that the exit can follow
    // the saving.
    _w.modelController->Data().SaveAllChanged(Callback::Of<&GameManager::Quit>(this));
}

void GameManager::Quit() {
    Services& services = GetScene().GetServices();
    if (services.platform) {
        services.platform->Quit();
    } else if (services.quit) {
        services.quit->Request("exit confirmed");
    }
}

Sequence GameManager::WaitAndEnableInput() {
    float elapsed = 0;
    // Real time is added up, so a changed time scale does not stretch the pause. With frames of
    // 0.2 s the sum goes 0.2, 0.4, 0.6, and input returns when the sequence resumes after the
    // third. If a dialog is open by then, EnableInput only sets the hold.
    while (elapsed < COMPLETE_ANIMATION_DURATION) {
        elapsed += Time().unscaledDeltaTime;
        co_await NextFrame{};
    }
    EnableInput();
}
