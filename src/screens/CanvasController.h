// The screen state machine: which screen or dialog is shown and the animated changes between
// them. This is its least form so far (the state and the animating flag that the back key and
// the game screen read and set); the transitions come with the menu.
#pragma once

#include "engine/Component.h"
#include "screens/PanelStates.h"

class CanvasController : public Component {
public:
    // The current screen state.
    PanelStates CurrentPanel() const { return _currentPanel; }
    // True while a transition runs; the back key ignores input then.
    bool IsPanelAnimating() const { return _isPanelAnimating; }
    // Sets the state and nothing else; for the states other screens manage themselves.
    void SetPanelState(PanelStates panelState) { _currentPanel = panelState; }

protected:
    PanelStates _currentPanel = PanelStates::Menu;
    bool _isPanelAnimating = false;
};
