// Game flow control: sets the frame pacing at start-up and decides when the board takes input.
// It switches pointer input off whenever a transition, a dialog or the completion celebration
// must not be disturbed, and on again when play resumes; after a completion input comes back
// COMPLETE_ANIMATION_DURATION seconds later, once the picture has been shown whole. It also
// carries out the exit after the player confirmed it: every save file first, then quit. The
// scene owns it; the screen state machine calls EnableInput when the game screen is in.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Sequence.h"

class InputController;
class ModelController;

class GameManager : public Component {
public:
    static constexpr float COMPLETE_ANIMATION_DURATION = 0.5f;
    static constexpr int VSYNC_COUNT = 1;
    static constexpr int TARGET_FRAME_RATE = 60;

    // What the scene gives the flow control.
    struct Wiring {
        InputController* inputController = nullptr;
        ModelController* modelController = nullptr;
        // True while a dialog of its own stands over the game screen (sharing, importing, the
        // review prompt, a full-screen advertisement): the board takes no input under it.
        std::function<bool()> isDialogOpen;
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The game screen has come in: the board takes input.
    void EnableInput();
    // Input comes back on by itself after a completion (the wait is running).
    bool IsWaitingToEnableInput() const { return IsRunning(_waitAndEnableInput); }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    void OnLevelSelected();
    void OnLevelCompleted();
    void OnClickMenu();
    void OnClickClear();
    void OnClickClearYes();
    void OnClickClearNo();
    void OnExitGame();
    void Quit();
    void DisableInput();
    Sequence WaitAndEnableInput();

    bool IsDialogOpen() const { return _w.isDialogOpen && _w.isDialogOpen(); }

    Wiring _w;
    // The board's input is off only because a dialog is open: it comes back when it closes.
    bool _heldByDialog = false;
    SequenceHandle _waitAndEnableInput;
};
