// A zoom button of the game screen: zooms one step when pressed and, held past `_holdDelay`
// seconds, keeps stepping every `_loopDelay` seconds (a click is exactly one step), with a small
// scale animation for press, hover and release. It does not zoom itself: each step is OnClick,
// which the two kinds raise as "CLICK_PLUS" or "CLICK_MINUS" for pointer input to carry out. A
// release anywhere (the UI's release, or "POINTER_UP" from the board's input) ends the hold. Lives
// on the button's UI object; the scene owns it.
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandlers.h"

class AnimationController;
class RectTransform;
class UiImage;

class ButtonLoupe : public Component,
                    public IPointerDown,
                    public IPointerUp,
                    public IPointerEnter,
                    public IPointerExit,
                    public IFocusable {
public:
    // What the scene gives a zoom button.
    struct Wiring {
        RectTransform* rectTransform = nullptr;  // the scaled rectangle (null: its own object's)
        UiImage* image = nullptr;                // the button's image, tinted by the tutorial
        // The source of the shared ease-out curve, read at creation (null: the standard one).
        AnimationController* animationController = nullptr;
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The button's image (the tutorial pulses it).
    UiImage* Image() const { return _w.image; }
    // The button is held.
    bool IsPressed() const { return _isPressed; }

    // The UI's pointer calls for the button's element.
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    // The keyboard's focus reaches it while it is enabled (a press is one step).
    bool CanTakeFocus() const override;

protected:
    // One zoom step.
    virtual void OnClick() = 0;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnPointerUp2();
    void Release();
    void RestartScale(Vec3 target);
    void SetScale(Vec3 scale);
    Vec3 GetScale() const;
    Sequence PressHold();
    Sequence ScaleAnim(Vec3 target);

    RectTransform* _rectTransform = nullptr;
    Wiring _w;
    AnimationCurve _easeOut = AnimationCurve::EaseOut();

    bool _isPressed = false;
    float _holdDelay = 0.4f;
    float _loopDelay = 0.1f;
    float _elapsedTimePress = 0;
    float _elapsedTimeScale = 0;
    float _durationScale = 0.25f;
    Vec3 _pressedScale{0.88f, 0.88f, 0.88f};
    Vec3 _defaultScale{1, 1, 1};
    Vec3 _highlightScale{1.05f, 1.05f, 1.05f};
    SequenceHandle _pressHold;
    SequenceHandle _scaleAnim;
};
