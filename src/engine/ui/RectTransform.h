// The rectangle of a UI object: where it sits in its parent's rectangle (anchors, pivot, anchored
// position, size delta) and its local scale. Every object under a canvas carries one; the other UI
// components of the object (graphics, groups, layouts, scroll views) work on it. Rectangles are
// computed when read, from the current values up the chain to the canvas, so a read right after a
// change (or a screen resize) is already current. The scale is the object's Transform scale, so
// writing either is the same; a negative scale mirrors drawing and hit tests. There is no
// rotation in the UI.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiRect.h"

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GridLayout;
class ScrollView;
class SceneObject;
class UiGraphic;

class RectTransform final : public Component {
public:
    // The UI components of one object, found once and kept until a component is added.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        UiGraphic* graphic = nullptr;
        ScrollView* scrollView = nullptr;
        GridLayout* grid = nullptr;
        ContentSizeFitter* fitter = nullptr;
    };

    // The RectTransform of `object`, or null when it is not a UI object.
    static RectTransform* Find(const SceneObject& object);
    // A new UI object named `name` under `parent` (which should be a UI object or null for a
    // canvas root), with its RectTransform; the scene owns the object.
    static RectTransform* Create(SceneObject* parent, std::string name, bool active = true);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    // Anchors are fractions of the parent's rectangle (0,0 lower left, 1,1 upper right).
    void SetAnchorMin(Vec2 anchor) { _anchorMin = anchor; }
    void SetAnchorMax(Vec2 anchor) { _anchorMax = anchor; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    // The point of the rectangle that sits at the anchored position and that it scales about.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { _anchoredPosition = position; }
    // The size beyond the span of the anchors (equal anchors: the size itself).
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 size) { _sizeDelta = size; }
    // Changes the size delta so that the rectangle gets `size` with the current anchors.
    void SetSize(Vec2 size);
    // Covers the parent's rectangle, `inset` units in from each edge (anchors at the corners).
    void StretchToParent(float inset = 0) {
        _anchorMin = {0, 0};
        _anchorMax = {1, 1};
        _anchoredPosition = {0, 0};
        _sizeDelta = {-2 * inset, -2 * inset};
    }
    Vec3 LocalScale() const;
    void SetLocalScale(Vec3 scale);

    // This rectangle in its own units, relative to its pivot (x, y are the lower-left corner).
    UiRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    // The pivot's position in the parent's own units (relative to the parent's pivot).
    Vec2 LocalPosition() const;
    // Moves the pivot to `position` in the parent's own units by changing the anchored position.
    void SetLocalPosition(Vec2 position);
    // Where this rectangle's own units land on the screen, in physical pixels.
    UiAffine ScreenTransform() const;
    // The rectangle in physical screen pixels (origin bottom-left).
    UiRect ScreenRect() const { return ScreenTransform().Apply(Rect()); }
    // The rectangle in canvas units (the canvas's lower-left corner is 0, 0).
    UiRect CanvasRect() const;
    // The local point (relative to the pivot, mirrored if the scale is) under screen point
    // `screen`; false when the rectangle is squashed to zero scale.
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;

    // The parent's RectTransform, or null at a canvas root.
    RectTransform* ParentRect() const;
    // The canvas this rectangle belongs to, or null when it is outside every canvas.
    Canvas* RootCanvas() const;

    // Places this rectangle in a parent rectangle given in the parent's own units: the result
    // is this rectangle's own rectangle and its pivot's position in the parent's units.
    void PlaceIn(const UiRect& parentRect, UiRect& rect, Vec2& position) const;

    // Counts the times this object became active or inactive in the hierarchy; pointer state
    // that outlives a deactivation compares it to know the object was gone meanwhile.
    uint64_t ActivationEpoch() const { return _activationEpoch; }
    // The UI components on this object (re-read when components were added).
    const Parts& GetParts() const;

protected:
    void OnActivated() override { ++_activationEpoch; }
    void OnDeactivated() override { ++_activationEpoch; }

private:
    // Own rectangle and placement on the screen, computed up the chain in one walk.
    void Compute(UiRect& rect, UiAffine& toScreen) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
    uint64_t _activationEpoch = 0;
    mutable Parts _parts;
    mutable size_t _partsComponentCount = static_cast<size_t>(-1);
};
