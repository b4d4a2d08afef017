// In the game's folders an XPanel (here in screens/, and in menu/) is the component that behaves
// on a screen, and an XScreen (in game/) builds that screen's objects and wires them.
// The game screen: the interface over the board while a picture is stitched. It holds the top
// bar (menu button, clear button, progress bar), the pen and hand tools, the zoom buttons, the
// palette bar's content and the clear dialog. It shows which tool is selected and raises the
// tool events pointer input follows, runs the clear dialog, shows the clear button only for a
// finished picture, mirrors the top bar for right-to-left languages, and gives the tutorial the
// operations that reveal its controls one by one and make one pulse. One per scene; the screen
// state machine switches its root on and off, the component itself stays active all the time.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"

class AnimationController;
class ButtonMinus;
class ButtonPlus;
class CanvasController;
class CanvasGroup;
class ColorsPanel;
class LocalizationController;
class ModelController;
class MyButton;
class RectTransform;
class SceneObject;
class UiButton;
class UiImage;

class GamePanel : public Component {
public:
    // What the scene gives the panel; everything but the controllers is part of its own UI.
    struct Wiring {
        CanvasController* canvasController = nullptr;
        ModelController* modelController = nullptr;
        AnimationController* animationController = nullptr;
        LocalizationController* localizationController = nullptr;
        RectTransform* tPanel = nullptr;       // the root, fitted to the safe area
        RectTransform* tPanelClear = nullptr;  // the clear dialog's box
        CanvasGroup* canvasGroup = nullptr;
        CanvasGroup* canvasGroupClear = nullptr;
        MyButton* buttonMenu = nullptr;
        MyButton* buttonPen = nullptr;
        MyButton* buttonHand = nullptr;
        MyButton* buttonFill = nullptr;  // the fill tool, beside the pen and the hand
        MyButton* buttonClear = nullptr;
        UiButton* buttonClearTint = nullptr;  // a click on the tint declines
        MyButton* buttonClearYes = nullptr;
        MyButton* buttonClearNo = nullptr;
        ButtonPlus* buttonPlus = nullptr;
        ButtonMinus* buttonMinus = nullptr;
        UiImage* buttonPenImage = nullptr;
        UiImage* buttonHandImage = nullptr;
        UiImage* buttonFillImage = nullptr;
        // Whether the player keeps the fill tool (a player aid, asked again on "AIDS_CHANGED");
        // empty: always.
        std::function<bool()> fillToolOn;
        UiImage* buttonPlusImage = nullptr;
        UiImage* buttonMinusImage = nullptr;
        SceneObject* panelClear = nullptr;
        SceneObject* contentColorsPanel = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        SceneObject* progressBar = nullptr;
        RectTransform* tProgressBar = nullptr;
        RectTransform* tButtonMenu = nullptr;
        RectTransform* tButtonClear = nullptr;
    };

    static constexpr float DURATION_PANEL_ANIM = 0.25f;  // the clear dialog grows and shrinks
    static constexpr float DURATION_TOOL_ANIM = 0.18f;   // a tool icon brightens or dims
    static constexpr float PULSE_PHASE = 0.4f;           // half a tutorial pulse
    static constexpr float REST_DURATION = 0.25f;        // a pulsing icon comes back to rest
    static constexpr Color SELECTED{1, 1, 1, 1};
    static constexpr Color UNSELECTED{1, 1, 1, 0.5f};
    static constexpr Vec3 DEFAULT_SCALE{1, 1, 1};
    static constexpr Vec3 MIN_SCALE{0.75f, 0.75f, 0.75f};
    // A banner that arrives mid-picture moves the screen up over this many seconds, once the
    // player is not pressing.
    static constexpr float SAFE_AREA_EASE = 0.2f;

    // Called by game/ before start-up.
    void Wire(const Wiring& wiring);

    CanvasGroup* Group() const { return _w.canvasGroup; }
    ButtonPlus* GetButtonPlus() const { return _w.buttonPlus; }
    ButtonMinus* GetButtonMinus() const { return _w.buttonMinus; }
    MyButton* ButtonPen() const { return _w.buttonPen; }
    MyButton* ButtonHand() const { return _w.buttonHand; }
    MyButton* ButtonFill() const { return _w.buttonFill; }
    MyButton* ButtonMenu() const { return _w.buttonMenu; }
    MyButton* ButtonClear() const { return _w.buttonClear; }
    MyButton* ButtonClearYes() const { return _w.buttonClearYes; }
    MyButton* ButtonClearNo() const { return _w.buttonClearNo; }

    // Switch the screen's root on and off (the screen state machine).
    void EnablePanel();
    void DisablePanel();
    // Shows the clear button if and only if `progress` is at least 1.
    void SetRestartButton(float progress);
    // The last progress given to SetRestartButton.
    float RestartProgress() const { return _restartProgress; }
    bool IsCurrentToolPen() const;
    bool IsCurrentToolHand() const;
    bool IsCurrentToolFill() const;

    // The tutorial's operations: reveal controls, make them pulse, bring them back to rest.
    void HelpShowPen();
    void HelpShowHand();
    void HelpShowLoupes();
    void HelpShowContentColorsPanel();
    void PlayPenToolAnim();
    void PlayHandAnim();
    void PlayLoupesAnim();
    void PlayToolsAnim();
    void StopPenToolAnim();
    void StopPenToolAnim2();
    void StopHandToolAnim();
    void StopLoupesAnim();

    // Button handlers (public so the keyboard can act like the buttons).
    void OnClickMenu();
    void OnClickPen();
    void OnClickHand();
    void OnClickFill();
    void OnClickClear();
    void OnClickClearYes();
    void OnClickClearNo();

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnFirstFrame() override;
    void OnDeactivated() override;

private:
    void UpdateAlignment();
    void FitToSafeArea();
    // Waits until no finger or mouse button is down, then eases the screen to the safe area.
    Sequence EaseToSafeArea();
    bool IsPointerDown() const;
    // The board's framing follows the controls' place.
    void FitBoard();
    void SelectTool(UiImage* tool, std::string_view event);
    void SetToolButtonsActive(bool active);
    // Shows the fill button while the tools are offered and the player keeps the fill tool.
    void ShowFillButton();
    void OnAidsChanged();

    void OnLevelSelected();
    void OnClickHelp();
    void OnScreenSizeChanged();
    // Moves the clear dialog's card up on a window too short for it where the scene put it.
    void KeepClearCardOnScreen();
    void OnBannerLoaded();

    Sequence SelectToolAnim(Ref<UiImage> selectedTool, Ref<UiImage> previousTool);
    Sequence ClearPanelAnim(Vec3 targetScale, float targetAlpha, bool switchOffAfter);
    Sequence ToolAnim(Ref<UiImage> tool);
    Sequence FromToolAnim(Ref<UiImage> tool, float toAlpha);

    // The screen's controls live as long as the scene; at shutdown every component is
    // deactivated before any is destroyed, so the listeners come off live buttons.
    Wiring _w;
    float _clearCardY = 0;  // the card's place as the scene made it
    bool _clearCardPlaced = false;
    static constexpr float CLEAR_CARD_MARGIN = 24;  // canvas units from the screen's bottom edge
    bool _toolButtonsShown = false;  // the tools are offered (a picture, not the tutorial)

    bool _isToolsAnim = false;
    float _elapsedTimePanelAnim = 0;
    float _timePanelAnim = 0;
    float _durationPanelAnim = DURATION_PANEL_ANIM;
    float _elapsedTimeToolAnim = 0;
    float _timeToolAnim = 0;
    float _durationToolAnim = DURATION_TOOL_ANIM;
    Color _selected = SELECTED;
    Color _unselected = UNSELECTED;
    Vec3 _defaultScale = DEFAULT_SCALE;
    Vec3 _minScale = MIN_SCALE;
    Ref<UiImage> _currentTool;
    float _restartProgress = 0;
    SequenceHandle _selectToolAnim;
    SequenceHandle _safeAreaEase;
    SequenceHandle _clearPanelAnim;
    SequenceHandle _penToolAnim;
    SequenceHandle _handToolAnim;
    SequenceHandle _loupePlusAnim;
    SequenceHandle _loupeMinusAnim;
};
