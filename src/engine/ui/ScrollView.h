// A scrolling area: its own rectangle is the viewport, which clips what is drawn below it, and
// one descendant rectangle (usually a direct child with a GridLayout and a ContentSizeFitter) is
// the content it moves. The player drags it or turns the wheel over it, vertically, horizontally
// or both; the content is clamped so it always covers the viewport (content smaller than the
// viewport sits at the top, or at the left edge). After a drag it glides on and slows down. A drag
// that starts on a button inside takes the pointer from the button, so the button does not click.
// Content positions set by code are left as they are. Lives on a UI object with a hit-target
// graphic (it may be transparent); the scene owns it.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/ui/PointerHandlers.h"

class RectTransform;

class ScrollView final : public Component, public IPointerDrag, public IPointerScroll {
public:
    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }
    // Whether the content glides on after a drag (default yes).
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // The share of the gliding speed kept after one second (default 0.135).
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Canvas units the content moves per wheel notch (default 60).
    float WheelStep() const { return _wheelStep; }
    void SetWheelStep(float step) { _wheelStep = step; }
    // Seconds a wheel notch's move takes, at an even speed (default 0: at once). Notches that
    // come during the move add to it at the same speed.
    float WheelGlide() const { return _wheelGlide; }
    void SetWheelGlide(float seconds) { _wheelGlide = seconds; }
    // Screen pixels of wheel movement still to come.
    float WheelLeft() const { return _wheelLeft; }
    // Whether drawing and hits below are clipped to the viewport (default yes).
    bool ClipsContent() const { return _clips; }
    void SetClipsContent(bool clips) { _clips = clips; }

    bool IsDragging() const { return _dragging; }
    // Gliding speed in screen pixels per second.
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() {
        _velocity = {};
        _wheelLeft = 0;
    }

    // Moves the content by `deltaPx` screen pixels on the enabled axes, within its range; returns
    // the movement actually made.
    Vec2 ScrollBy(Vec2 deltaPx);
    // Puts the content back into its range.
    void ClampContent() { ScrollBy({0, 0}); }
    // 1 at the top, 0 at the bottom (1 when the content fits).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // 0 at the left end, 1 at the right end (0 when the content fits).
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);

    void OnPointerDragArmed(const PointerEvent& event) override;
    void OnPointerBeginDrag(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerEndDrag(const PointerEvent& event) override;
    void OnPointerScroll(const PointerEvent& event) override;

protected:
    void OnFrame() override;
    void OnDeactivated() override;

private:
    // The range of screen-pixel movement that keeps the content over the viewport, per axis.
    void Range(Vec2& minDelta, Vec2& maxDelta) const;
    // Moves the content's anchored position by a screen-pixel amount.
    void MoveContent(Vec2 deltaPx);
    float Normalized(bool vertical) const;
    // Moves on by this frame's share of the wheel's gliding move.
    void StepWheel(float dt);
    void SetNormalized(bool vertical, float position);

    RectTransform* _content = nullptr;
    bool _horizontal = false;
    bool _vertical = true;
    bool _inertia = true;
    bool _clips = true;
    float _decelerationRate = 0.135f;
    float _wheelStep = 60;
    float _wheelGlide = 0;
    float _wheelLeft = 0;   // along the scrolling axis, screen pixels
    float _wheelSpeed = 0;  // screen pixels a second
    bool _dragging = false;
    bool _movedThisFrame = false;
    Vec2 _velocity{};
};
