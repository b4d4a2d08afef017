// The guided tutorial: eleven pages of text over the game screen, which shows the built-in
// tutorial picture. The game screen's controls start hidden; the tutorial reveals them one at a
// time, makes each new one pulse, and keeps its Next button locked until the player has used the
// control: the hand tool, the zoom buttons, the pen tool, a palette colour, and finally a
// finished picture. A skip button ends it on any page, a sound button switches the game's sound.
// The screen state machine makes a fresh copy from the template for every run and calls Init;
// the copy ends itself one frame after its skip. The component lives on the copy's root, which
// is never switched off (the copy goes as a whole).
#pragma once

#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/render/Sprite.h"

class AnimationController;
class CanvasController;
class ColorsPanel;
class GamePanel;
class LocalizationController;
class ModelController;
class MyButton;
class PixelsController;
class RectTransform;
class UiImage;
class UiText;

class HelpPanel : public Component {
public:
    // The template's own parts, given by the builder before the copy becomes active.
    struct Wiring {
        RectTransform* tPanel = nullptr;  // fitted to the safe area
        std::vector<UiText*> texts;       // one per page, at least 11
        UiText* skipText = nullptr;
        MyButton* soundButton = nullptr;
        MyButton* skipButton = nullptr;
        RectTransform* skipIcon = nullptr;  // the skip pill's icon, mirrored for right to left
        MyButton* previousButton = nullptr;
        MyButton* nextButton = nullptr;
        UiImage* soundButtonIcon = nullptr;
        UiImage* previousButtonIcon = nullptr;
        UiImage* nextButtonIcon = nullptr;
        SpritePtr spriteSoundOn;
        SpritePtr spriteSoundOff;
        RectTransform* tPreviousButton = nullptr;
        RectTransform* tNextButton = nullptr;
    };

    static constexpr int LAST_PAGE = 10;
    static constexpr float PAGE_CHANGE_DURATION = 0.25f;
    static constexpr Color INACTIVE_COLOR{1, 1, 1, 0.35f};
    static constexpr Color ACTIVE_COLOR{1, 1, 1, 1};

    // Called by the template's builder, before the copy becomes active.
    void Wire(const Wiring& wiring);
    // Hands the copy the scene's components; called once, right after the copy is made.
    void Init(LocalizationController* localizationController,
              AnimationController* animationController, ColorsPanel* colorsPanel,
              GamePanel* gamePanel, PixelsController* pixelsController,
              ModelController* modelController, CanvasController* canvasController);

    // The page shown (0 to 10) and the highest page reached in this run.
    int PageIndex() const { return _pageIndex; }
    int ReachedPageIndex() const { return _reachedPageIndex; }
    // Whether Next takes the player on (its component is enabled).
    bool IsNextUnlocked() const;

    // The panel's buttons and its root (for tests and scripts aimed at them).
    MyButton* NextButton() const { return _w.nextButton; }
    MyButton* PreviousButton() const { return _w.previousButton; }
    MyButton* SkipButton() const { return _w.skipButton; }
    MyButton* SoundButton() const { return _w.soundButton; }
    RectTransform* PreviousArrow() const { return _w.tPreviousButton; }
    RectTransform* NextArrow() const { return _w.tNextButton; }
    // The arrows' icons, which mirror for right to left.
    UiImage* PreviousIcon() const { return _w.previousButtonIcon; }
    UiImage* NextIcon() const { return _w.nextButtonIcon; }
    // The page texts (null where a text has gone).
    UiText* Text(int page) const { return TextAt(page); }

    // Button handlers (public so that tests and the keyboard act like the buttons).
    void OnClickSoundButton();
    void OnClickSkipButton();
    void OnClickPrevious();
    void OnClickNext();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClickHand();
    void OnClickLoupe();
    void OnClickPen();
    void OnClickColorPalette();
    void OnLevelCompleted();

    void EnableNextButton();
    void DisableNextButton();
    void SetPreviousUsable(bool usable);
    void ShowOnly(int page);
    void StartTextChange(int hide, int show);
    UiText* TextAt(int page) const;

    Sequence ChangeTextAnim(Ref<UiText> toHide, Ref<UiText> toShow);
    Sequence CloseAnimation();

    Wiring _w;
    // The page texts stay checked references: a page whose text has gone reads as null.
    std::vector<Ref<UiText>> _texts;
    int _pageIndex = 0;
    int _reachedPageIndex = 0;
    float _pageChangeDuration = PAGE_CHANGE_DURATION;
    Ref<PixelsController> _pixelsController;
    Ref<ModelController> _modelController;
    Ref<ColorsPanel> _colorsPanel;
    Ref<GamePanel> _gamePanel;
    AnimationCurve _easeIn = AnimationCurve::EaseIn();
    AnimationCurve _easeOut = AnimationCurve::EaseOut();
    Color _inactiveColor = INACTIVE_COLOR;
    Color _activeColor = ACTIVE_COLOR;
    Color _showTextColor{0, 0, 0, 1};
    Color _hideTextColor{0, 0, 0, 0};
    SequenceHandle _changeTextAnim;
    SequenceHandle _closeAnimation;
    bool _closing = false;
};
