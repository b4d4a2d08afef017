// The pointer reaction the menu's tiles share (level tiles, collection tabs, the more-games tile
// and the more-games entries): a tile grows a little while a pointer hovers it, shrinks while it
// is pressed and returns to rest when the pointer leaves or lets go, each change a short scale
// animation on real time. The click itself comes from the tile's own button. Each kind derives
// from it and says which rectangle scales and which curves it takes; the scene owns the tiles.
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/ui/PointerHandlers.h"

class RectTransform;

class TileButton : public Component,
                   public IPointerEnter,
                   public IPointerExit,
                   public IPointerDown,
                   public IPointerUp {
public:
    static constexpr float DURATION_SCALE = 0.2f;
    static constexpr Vec3 MIN_SCALE{0.95f, 0.95f, 0.95f};
    static constexpr Vec3 MAX_SCALE{1.05f, 1.05f, 1.05f};
    static constexpr Vec3 DEFAULT_SCALE{1, 1, 1};

    // A press is in progress.
    bool IsPressed() const { return _isPressed; }
    // Whether a scale animation runs.
    bool IsAnimating() const { return IsRunning(_animScale); }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    // The rectangle whose local scale animates.
    void SetScaledRect(RectTransform* rect);
    RectTransform* ScaledRect() const { return _tScaled.Get(); }
    // The grow curve and the press-and-release curve.
    void SetCurves(const AnimationCurve& easeIn, const AnimationCurve& easeOut);
    // Forgets a press in progress; with `resetScale` the tile also stands at rest at once.
    void ResetPointer(bool resetScale);

private:
    void AnimateTo(Vec3 target, const AnimationCurve& curve);
    Sequence AnimScale(Vec3 target, AnimationCurve curve);

    Ref<RectTransform> _tScaled;
    AnimationCurve _easeIn = AnimationCurve::EaseIn();
    AnimationCurve _easeOut = AnimationCurve::EaseOut();
    bool _isPressed = false;
    float _elapsedTimeScale = 0;
    float _durationScale = DURATION_SCALE;
    float _timeScale = 0;
    Vec3 _minScale = MIN_SCALE;
    Vec3 _maxScale = MAX_SCALE;
    Vec3 _defaultScale = DEFAULT_SCALE;
    Vec3 _startScale = DEFAULT_SCALE;
    SequenceHandle _animScale;
};
