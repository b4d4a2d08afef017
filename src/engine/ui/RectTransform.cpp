/*
 * Works out UI rectangles and their place on the screen by walking the parent chain, and looks up
 * an object's rectangle and UI components. Rect and ScreenTransform both go through Compute, which
 * recurses to the root and applies PlaceIn at each level on the way back. SetSize and
 * SetLocalPosition run that arithmetic backwards to find the field to store. Only the component
 * lookup in GetParts is cached; it also decides where the chain ends.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiGraphic.h"

RectTransform* RectTransform::Find(const SceneObject& object) {
    size_t n = object.ComponentCount();
    if (n == 0) {
        return nullptr;
    }
    // UI objects get their rectangle first (Create does so), and within one program the type's
    // identity is one object, so the per-frame walks mostly stop at this pointer comparison.
    Component* first = object.GetComponentAt(0);
    // Differing addresses prove nothing, so a miss falls through to the full comparison below.
    // Components must be non-null: typeid on a dereferenced null pointer throws.
    if (&typeid(*first) == &typeid(RectTransform)) {
        return static_cast<RectTransform*>(first);
    }
    // The class is final, so an exact type check finds it.
    for (size_t i = 0; i < n; ++i) {
        Component* c = object.GetComponentAt(i);
        if (typeid(*c) == typeid(RectTransform)) {
            return static_cast<RectTransform*>(c);
        }
    }
    return nullptr;
}

// Without a parent the object goes into the current scene, which must exist. The rectangle is
// added right after creation so that Find normally meets it at index 0.
RectTransform* RectTransform::Create(SceneObject* parent, std::string name, bool active) {
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    SceneObject* object = scene->CreateObject(std::move(name), parent, active);
    return object->AddComponent<RectTransform>();
}

Vec3 RectTransform::LocalScale() const {
    return Object().GetTransform().localScale;
}

void RectTransform::SetLocalScale(Vec3 scale) {
    Object().GetTransform().localScale = scale;
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize{};
    if (RectTransform* parent = ParentRect()) {
        parentSize = parent->Rect().Size();
    }
    // Solves the size formula of PlaceIn for the delta. With a parent 800 wide and anchors 0.25 to
    // 0.75 the span is 400, so a width of 300 stores -100. Without a parent the delta is the size
    // itself. The result holds for the parent's present size; with spread anchors a later parent
    // resize changes this rectangle too.
    _sizeDelta = {size.x - parentSize.x * (_anchorMax.x - _anchorMin.x),
                  size.y - parentSize.y * (_anchorMax.y - _anchorMin.y)};
}

void RectTransform::PlaceIn(const UiRect& parentRect, UiRect& rect, Vec2& position) const {
    Vec2 aMin{parentRect.x + _anchorMin.x * parentRect.width,
              parentRect.y + _anchorMin.y * parentRect.height};
    Vec2 aMax{parentRect.x + _anchorMax.x * parentRect.width,
              parentRect.y + _anchorMax.y * parentRect.height};
    Vec2 size{aMax.x - aMin.x + _sizeDelta.x, aMax.y - aMin.y + _sizeDelta.y};
    // The pivot is placed along the anchor span, not along the final size, so changing the size
    // delta grows the rectangle about its pivot. Parent x -400, width 800, anchors 0.25 to 0.75
    // give a span of -200 to 200; pivot 0.5 and offset 10 put the pivot at 10, and a delta of -100
    // makes the rectangle -150 to 150.
    position = {aMin.x + (aMax.x - aMin.x) * _pivot.x + _anchoredPosition.x,
                aMin.y + (aMax.y - aMin.y) * _pivot.y + _anchoredPosition.y};
    rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

RectTransform* RectTransform::ParentRect() const {
    if (GetParts().canvas) {
        return nullptr;  // a canvas is a root, whatever it is parented under
    }
    SceneObject* parent = Object().Parent();
    return parent ? Find(*parent) : nullptr;
}

// Starts with this object itself, so the nearest canvas wins. A parent without a rectangle ends
// the walk with null.
Canvas* RectTransform::RootCanvas() const {
    for (const RectTransform* r = this; r; r = r->ParentRect()) {
        if (Canvas* canvas = r->GetParts().canvas) {
            return canvas;
        }
    }
    return nullptr;
}

void RectTransform::Compute(UiRect& rect, UiAffine& toScreen) const {
    // A canvas supplies its own rectangle and transform, so its anchors, size delta and local
    // scale play no part here.
    if (Canvas* canvas = GetParts().canvas) {
        rect = canvas->RootRect();
        toScreen = canvas->RootTransform();
        return;
    }
    UiRect parentRect{};
    UiAffine parentToScreen{};
    if (RectTransform* parent = ParentRect()) {
        parent->Compute(parentRect, parentToScreen);
    }
    Vec2 position;
    PlaceIn(parentRect, rect, position);
    Vec3 s = LocalScale();
    toScreen = parentToScreen.Child(position, {s.x, s.y});
}

UiRect RectTransform::Rect() const {
    UiRect rect;
    UiAffine toScreen;
    Compute(rect, toScreen);
    return rect;
}

UiAffine RectTransform::ScreenTransform() const {
    UiRect rect;
    UiAffine toScreen;
    Compute(rect, toScreen);
    return toScreen;
}

Vec2 RectTransform::LocalPosition() const {
    if (GetParts().canvas) {
        return {};
    }
    UiRect parentRect{};
    if (RectTransform* parent = ParentRect()) {
        parentRect = parent->Rect();
    }
    UiRect rect;
    Vec2 position;
    PlaceIn(parentRect, rect, position);
    return position;
}

void RectTransform::SetLocalPosition(Vec2 position) {
    Vec2 current = LocalPosition();
    // PlaceIn adds the anchored position unscaled, so shifting it by the difference moves the
    // pivot by exactly that much: from -180 to -100 turns an anchored 20 into 100.
    _anchoredPosition = {_anchoredPosition.x + position.x - current.x,
                         _anchoredPosition.y + position.y - current.y};
}

UiRect RectTransform::CanvasRect() const {
    UiRect screen = ScreenRect();
    Canvas* canvas = RootCanvas();
    float s = canvas ? canvas->ScaleFactor() : 1.0f;
    if (s == 0) {
        return {};
    }
    return {screen.x / s, screen.y / s, screen.width / s, screen.height / s};
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    return ScreenTransform().Invert(screen, local);
}

const RectTransform::Parts& RectTransform::GetParts() const {
    const SceneObject& object = Object();
    size_t count = object.ComponentCount();
    // The count starts at the largest size_t, which no real list reaches, so the first call always
    // fills the cache.
    if (count != _partsComponentCount) {
        // Components are only ever added (they go with their object), so the count tells when
        // the list changed.
        _partsComponentCount = count;
        _parts = Parts{};
        for (size_t i = 0; i < count; ++i) {
            Component* c = object.GetComponentAt(i);
            // Each component is at most one of these; the rectangle itself is none. A palette
            // entry makes dozens of these objects, each asked once.
            if (c == this) {
                continue;
            }
            // The null test keeps the first component of each kind; a failed cast just stores null
            // again.
            if (!_parts.graphic && (_parts.graphic = dynamic_cast<UiGraphic*>(c))) {
                continue;
            }
            if (!_parts.canvas && (_parts.canvas = dynamic_cast<Canvas*>(c))) {
                continue;
            }
            if (!_parts.group && (_parts.group = dynamic_cast<CanvasGroup*>(c))) {
                continue;
            }
            if (!_parts.scrollView && (_parts.scrollView = dynamic_cast<ScrollView*>(c))) {
                continue;
            }
            if (!_parts.grid && (_parts.grid = dynamic_cast<GridLayout*>(c))) {
                continue;
            }
            if (!_parts.fitter) {
                _parts.fitter = dynamic_cast<ContentSizeFitter*>(c);
            }
        }
    }
    return _parts;
}
