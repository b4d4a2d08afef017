// The animated push button of every screen and dialog. It grows a little under a hovering
// pointer, shrinks while pressed and springs back on release (each change a short ease-out scale
// animation on its rectangle), calls its click list when the press ends over its own element,
// and raises "BUTTON_PRESS" and "BUTTON_RELEASE" so that AudioController plays the click sounds.
// It takes the UI's pointer calls for its element, so the element needs a hit-target graphic and
// the icons and labels inside it should take no hits. Lives on the button's UI object; the scene
// owns it and gives it the AnimationController (or a template's owner calls Init).
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

class AnimationController;
class RectTransform;

class MyButton final : public Component,
                       public IPointerDown,
                       public IPointerUp,
                       public IPointerEnter,
                       public IPointerExit,
                       public IFocusable {
public:
    // The click handlers; screens add theirs when they become active and remove them when they
    // become inactive. Invoking it directly (a key press) runs no animation and raises nothing.
    UiEvent onClick;

    // Sets the curve source; for buttons built from a template, which have no scene references.
    void Init(AnimationController* animationController);
    // The scene values: the curve source and the rectangle whose scale animates (null: the
    // button's own rectangle). Called by the scene builder before start-up.
    void Wire(AnimationController* animationController, RectTransform* rectTransform);

    // A pointer is over the button (and entered while it was not pressed).
    bool IsHighlighted() const { return _isHighlighted; }
    // A press is in progress.
    bool IsPressed() const { return _isPressed; }
    // Whether a scale animation is running.
    bool IsAnimating() const { return IsRunning(_scaleAnim); }
    // The rectangle the button scales (its own unless the scene gave another).
    RectTransform* AnimatedRect() const;

    // The scales of the three looks.
    static constexpr Vec3 PRESSED_SCALE{0.88f, 0.88f, 0.88f};
    static constexpr Vec3 DEFAULT_SCALE{1, 1, 1};
    static constexpr Vec3 HIGHLIGHT_SCALE{1.05f, 1.05f, 1.05f};
    // Seconds every scale animation takes.
    static constexpr float DURATION_SCALE = 0.25f;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    // The keyboard and the controller reach it while it is enabled and its groups allow it.
    bool CanTakeFocus() const override;

    // Animates the rectangle's local scale to `targetScale` on the ease-out curve, on real time;
    // its first step runs when started and already advances by one frame time.
    Sequence ScaleAnim(Vec3 targetScale);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    // Stops the running scale animation and starts one towards `target`.
    void AnimateTo(Vec3 target);

    Ref<AnimationController> _animationController;
    Ref<RectTransform> _rectTransform;
    bool _rectGiven = false;  // the scene named a rectangle (which may have gone since)
    bool _isHighlighted = false;
    bool _isPressed = false;
    float _elapsedTimeScale = 0;
    float _durationScale = DURATION_SCALE;
    Vec3 _pressedScale = PRESSED_SCALE;
    Vec3 _defaultScale = DEFAULT_SCALE;
    Vec3 _highlightScale = HIGHLIGHT_SCALE;
    SequenceHandle _scaleAnim;
    bool _warnedNoCurves = false;
};
