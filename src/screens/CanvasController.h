// The screen state machine: which screen or dialog of the interface is shown and the animated
// changes between them. The menu and the game screen cross-fade into each other; the settings
// screen, the more-games panel and the exit dialog grow and fade in over the menu and shrink and
// fade out; the tutorial is made afresh from its template for every run and shown with the game
// screen. It keeps the state the back key, the game screen and the options panel read and set,
// a flag that makes the back key wait while a transition runs, fits rectangles to the safe area
// above the banner and adapts the UI scaling to narrow screens. One per scene, on an object that
// is never switched off; the scene owns it and gives it every panel.
#pragma once

#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "screens/PanelStates.h"

class AdsController;
class AnimationController;
class CanvasGroup;
class CanvasScaler;
class ColorsPanel;
class GameManager;
class GamePanel;
class HelpPanel;
class LocalizationController;
class MainCamera;
class MenuPanel;
class ModelController;
class MorePanel;
class MyButton;
class PixelsController;
class RectTransform;
class SettingsPanel;
class UiButton;

class CanvasController : public Component {
public:
    // The tutorial's template: builds a fresh copy of the tutorial panel under `parent` and
    // returns its component (already active), or null when it could not be built.
    using HelpPanelTemplate = std::function<HelpPanel*(RectTransform* parent)>;

    struct Wiring {
        AnimationController* animationController = nullptr;
        LocalizationController* localizationController = nullptr;
        PixelsController* pixelsController = nullptr;
        ModelController* modelController = nullptr;
        AdsController* adsController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        MainCamera* mainCamera = nullptr;
        GameManager* gameManager = nullptr;
        CanvasScaler* canvasScaler = nullptr;
        GamePanel* gamePanel = nullptr;
        MenuPanel* menuPanel = nullptr;
        SettingsPanel* settingsPanel = nullptr;
        MorePanel* morePanel = nullptr;
        RectTransform* tSettingsList = nullptr;  // the settings box that grows and shrinks
        RectTransform* tExitPanel = nullptr;     // the exit dialog's box
        RectTransform* tCanvas = nullptr;        // where tutorial copies are made
        UiButton* settingsTint = nullptr;
        UiButton* exitTint = nullptr;
        UiButton* moreTint = nullptr;
        HelpPanelTemplate templateHelpPanel;
        CanvasGroup* exitPanel = nullptr;  // the exit dialog; its object is switched on and off
        MyButton* yesButtonExit = nullptr;
        MyButton* noButtonExit = nullptr;
    };

    // Dialogs grow and shrink in this many seconds.
    static constexpr float DURATION_PANEL = 0.25f;
    // The menu and the game screen cross-fade in this many seconds.
    static constexpr float DURATION_PANEL2 = 0.5f;
    // A dialog box's scale when closed and when open.
    static constexpr Vec3 MIN_SCALE{0.75f, 0.75f, 0.75f};
    static constexpr Vec3 DEFAULT_SCALE{1, 1, 1};
    // Below this board-camera aspect the UI scaling blends towards the screen's width.
    static constexpr float NARROW_ASPECT = 0.8f;
    // A dialog card keeps this many canvas units clear of the safe area's edges.
    static constexpr float CARD_SAFE_MARGIN = 24;
    // The canvas never scales its smallest controls (buttons of this many canvas units) below
    // these pixels: a finger needs more room than a mouse pointer.
    static constexpr float SMALLEST_CONTROL = 100;
    static constexpr float MIN_TOUCH_PX = 44;
    static constexpr float MIN_MOUSE_PX = 32;
    // The canvas's smallest scale for the pointer the player has: a finger's on a touch-only
    // device or once a finger was used last, else a mouse pointer's.
    float MinCanvasScale() const;
    // Whether the controls are sized for a finger now.
    bool HasTouchTargets() const { return _touchTargets; }

    // The eight transitions, each a timed sequence of its own.
    enum class Transition {
        ShowGamePanel,
        ShowMenuPanel,
        ShowSettingsPanel,
        HideSettingsPanel,
        ShowMorePanel,
        HideMorePanel,
        ShowExitPanel,
        HideExitPanel,
    };

    // Called by game/ before start-up.
    void Wire(Wiring wiring);

    // The current screen state.
    PanelStates CurrentPanel() const { return _currentPanel; }
    // True while one of the six guarded transitions runs (all but the exit dialog's two); the
    // back key ignores input then.
    bool IsPanelAnimating() const { return _isPanelAnimating; }
    // Sets the state and nothing else; for the states other screens manage themselves.
    void SetPanelState(PanelStates panelState) { _currentPanel = panelState; }
    // Fits `rectTransform`'s anchors to the screen's safe area, its bottom raised above the
    // banner while one shows; only the anchors change. Nothing changes for a screen with a
    // side of 0 (a minimised window).
    void SetSafeArea(RectTransform* rectTransform) const;
    // The anchors SetSafeArea gives; false for a screen with a side of 0.
    bool SafeAreaAnchors(Vec2& anchorMin, Vec2& anchorMax) const;
    // Centres a dialog `card` (a child of a rectangle that fills the canvas) in the safe area
    // above the banner and returns the scale at which it stands there whole with a margin: 1
    // where it fits, less on a short window, where the canvas's smallest scale keeps the card
    // taller than the room. Returns 1 and leaves the card alone for a screen with a side of 0.
    float FitCardToSafeArea(RectTransform* card) const;
    // The game screen moved its controls (a banner came): the board's framing follows.
    void FitBoardToView();
    // The transition running now, if any (for tests and the layout report).
    bool IsTransitionRunning() const { return IsRunning(_panelAnimation); }
    // A first start goes straight to the menu instead of the tutorial (a picture was asked for
    // on the command line); the tutorial then waits for the next start. Before start-up.
    void SkipFirstStartTutorial() { _firstStartTutorial = false; }
    // The dialogs' own parts (for tests and scripts aimed at them).
    CanvasGroup* ExitPanel() const { return _exitPanel.Get(); }
    RectTransform* ExitBox() const { return _tExitPanel.Get(); }
    RectTransform* SettingsBox() const { return _tSettingsList.Get(); }
    UiButton* SettingsTint() const { return _settingsTint.Get(); }
    UiButton* ExitTint() const { return _exitTint.Get(); }
    // The tutorial copy made by the last "CLICK_HELP" (null once it has gone).
    HelpPanel* CurrentHelpPanel() const { return _helpPanel.Get(); }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDeactivated() override;

private:
    void StopPanelAnimation();
    void StartTransition(Transition transition);
    void CreateHelpPanel();

    void OnScreenSizeChanged();
    // Whether the input asks for finger-sized controls.
    bool WantsTouchTargets() const;
    // Refits the open dialog's card (the screen or the banner changed); a running transition
    // refits its card in every step.
    void RefitOpenCards();
    void OnClickMenu();
    void OnClickSettings();
    void OnClickBackSettings();
    void OnClickSettingsTint();
    void OnClickMore();
    void OnClickBackMore();
    void OnClickHelp();
    void OnClickHelpSkip();
    void OnClickExit();
    void OnLevelSelected();
    void OnSaveLoaded();
    void OnClickNoExit();
    void OnClickYesExit();

    // One transition: the first step switches its two panels on and their groups' pointer
    // input off, then every frame applies the eased progress, then the end values are set.
    Sequence RunTransition(Transition transition);
    // The two groups of a transition (the one that appears first).
    void GroupsOf(Transition transition, CanvasGroup*& first, CanvasGroup*& second) const;
    void SwitchOnPanels(Transition transition);
    void ApplyStep(Transition transition, float c);
    void FinishTransition(Transition transition);
    UiButton* TintOf(Transition transition) const;
    // The card a dialog's transition grows and shrinks (null for the two cross-fades).
    RectTransform* CardOf(Transition transition) const;
    const AnimationCurve& CurveOf(Transition transition) const;
    float DurationOf(Transition transition) const;
    static bool IsGuarded(Transition transition);

    Ref<AnimationController> _animationController;
    Ref<LocalizationController> _localizationController;
    Ref<PixelsController> _pixelsController;
    Ref<ModelController> _modelController;
    Ref<AdsController> _adsController;
    Ref<ColorsPanel> _colorsPanel;
    Ref<MainCamera> _mainCamera;
    Ref<GameManager> _gameManager;
    Ref<CanvasScaler> _canvasScaler;
    Ref<GamePanel> _gamePanel;
    Ref<MenuPanel> _menuPanel;
    Ref<SettingsPanel> _settingsPanel;
    Ref<MorePanel> _morePanel;
    Ref<RectTransform> _tSettingsList;
    Ref<RectTransform> _tExitPanel;
    Ref<RectTransform> _tCanvas;
    Ref<UiButton> _settingsTint;
    Ref<UiButton> _exitTint;
    Ref<UiButton> _moreTint;
    HelpPanelTemplate _templateHelpPanel;
    Ref<CanvasGroup> _exitPanel;
    Ref<MyButton> _yesButtonExit;
    Ref<MyButton> _noButtonExit;
    float _durationPanel = DURATION_PANEL;
    float _durationPanel2 = DURATION_PANEL2;
    float _defaultMatch = 1;     // the canvas scaler's match as the scene set it
    bool _touchTargets = false;  // the smallest scale is set for a finger
    float _elapsedTimePanel = 0;
    float _timePanel = 0;
    Vec3 _minScale = MIN_SCALE;
    Vec3 _defaultScale = DEFAULT_SCALE;
    SequenceHandle _panelAnimation;
    Ref<HelpPanel> _helpPanel;
    bool _firstStartTutorial = true;
    AnimationCurve _fallbackIn = AnimationCurve::EaseIn();
    AnimationCurve _fallbackOut = AnimationCurve::EaseOut();
    AnimationCurve _fallbackInOut = AnimationCurve::EaseInOut();

protected:
    // Test doubles of the screen state set these directly.
    PanelStates _currentPanel = PanelStates::Menu;
    bool _isPanelAnimating = false;
};
