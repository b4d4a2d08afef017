// The screen state machine: which screen or dialog is shown and the animated changes between
// them. So far it knows the game screen: it fades it in when a picture is opened (then board
// input goes on) and out on the way back to the menu (then the board hides); it keeps the state
// other screens read and set, fits rectangles to the safe area and adapts the UI scaling to
// narrow screens. The menu, settings, more-games and exit dialogs join it with the menu.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "screens/PanelStates.h"

class AnimationController;
class CanvasScaler;
class GameManager;
class GamePanel;
class MainCamera;
class RectTransform;

class CanvasController : public Component {
public:
    struct Wiring {
        AnimationController* animationController = nullptr;
        GameManager* gameManager = nullptr;
        GamePanel* gamePanel = nullptr;
        CanvasScaler* canvasScaler = nullptr;
        MainCamera* mainCamera = nullptr;
    };
    // Cross-fade between the menu and the game screen, in seconds.
    static constexpr float DURATION_PANEL2 = 0.5f;

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The current screen state.
    PanelStates CurrentPanel() const { return _currentPanel; }
    // True while a guarded transition runs; the back key ignores input then.
    bool IsPanelAnimating() const { return _isPanelAnimating; }
    // Sets the state and nothing else; for the states other screens manage themselves.
    void SetPanelState(PanelStates panelState) { _currentPanel = panelState; }
    // Fits `rectTransform`'s anchors to the screen's safe area (above the banner once banners
    // show); only the anchors change.
    void SetSafeArea(RectTransform* rectTransform) const;

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void StopPanelAnimation();
    void OnLevelSelected();
    void OnClickMenu();
    void OnSaveLoaded();
    void OnScreenSizeChanged();
    // ShowGamePanel (true) and ShowMenuPanel (false): one sequence, mirrored.
    Sequence CrossFadeGamePanel(bool gameIn);

    Ref<AnimationController> _animationController;
    Ref<GameManager> _gameManager;
    Ref<GamePanel> _gamePanel;
    Ref<CanvasScaler> _canvasScaler;
    Ref<MainCamera> _mainCamera;
    float _durationPanel2 = DURATION_PANEL2;
    float _defaultMatch = 1;  // the canvas scaler's match as the scene set it
    float _elapsedTimePanel = 0;
    float _timePanel = 0;
    SequenceHandle _panelAnimation;

protected:
    // Test doubles of the screen state set these directly.
    PanelStates _currentPanel = PanelStates::Menu;
    bool _isPanelAnimating = false;
};
