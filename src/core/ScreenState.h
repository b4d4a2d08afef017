// Which screen or dialog shows, as the parts below the screen state machine read and set it: the
// back key, the menu's options panel and its level choice. CanvasController (screens/) is the
// one the game has and runs the transitions between the screens; the parts that must not know
// the screens hold this base instead. The scene owns it, on an object that is never switched off.
#pragma once

#include "core/PanelStates.h"
#include "engine/Component.h"

class ScreenState : public Component {
public:
    // Below this aspect (width / height, the board camera's) a screen counts as narrow: the UI
    // scaling blends towards its width, and the menu keeps its tiles as the scene made them.
    static constexpr float NARROW_ASPECT = 0.8f;

    // The current screen state.
    PanelStates CurrentPanel() const { return _currentPanel; }
    // True while a guarded transition between the screens runs; the back key ignores input
    // then.
    bool IsPanelAnimating() const { return _isPanelAnimating; }
    // Sets the state and nothing else; for the states other screens manage themselves.
    void SetPanelState(PanelStates panelState) { _currentPanel = panelState; }
    // The back key on the tutorial: the tutorial shown now skips as its skip button does
    // (nothing when none shows).
    virtual void SkipShownTutorial() = 0;

protected:
    // Test doubles of the screen state set these directly.
    PanelStates _currentPanel = PanelStates::Menu;
    bool _isPanelAnimating = false;
};
