/*
 * Measures what a rectangle holds and writes that size back to it. PreferredSize tries an active
 * grid first, then a text, then the bounds of the children, and Apply copies the result to the
 * fitted axes. FitsChildBounds mirrors that choice so the layout pass knows when to call Apply; a
 * new content source has to be added to both.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

bool ContentSizeFitter::FitsChildBounds() const {
    RectTransform* rect = RectTransform::Find(Object());
    if (!rect) {
        return false;
    }
    const RectTransform::Parts& parts = rect->GetParts();
    bool hasText = parts.graphic && dynamic_cast<UiText*>(parts.graphic);
    return !(parts.grid && parts.grid->IsActive()) && !hasText;
}

Vec2 ContentSizeFitter::PreferredSize() const {
    RectTransform* rect = RectTransform::Find(Object());
    if (!rect) {
        return {};
    }
    const RectTransform::Parts& parts = rect->GetParts();
    if (parts.grid && parts.grid->IsActive()) {
        // The current width sets the column count of a flexible grid, so a fitted height follows
        // from the width before this fit.
        return parts.grid->PreferredSize(rect->Rect().width);
    }
    if (auto* text = dynamic_cast<UiText*>(parts.graphic)) {
        return text->PreferredSize();
    }
    // Bounds of the active children, in this rectangle's units.
    UiRect own = rect->Rect();
    const SceneObject& object = Object();
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool any = false;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        RectTransform* cr = child->ActiveSelf() ? RectTransform::Find(*child) : nullptr;
        if (!cr) {
            continue;
        }
        UiRect cRect;
        Vec2 position;
        // Children are placed in the rectangle at its present size, before the fit changes it.
        cr->PlaceIn(own, cRect, position);
        Vec3 s = cr->LocalScale();
        UiRect placed = UiAffine{{s.x, s.y}, position}.Apply(cRect);
        x0 = std::min(x0, placed.x);
        y0 = std::min(y0, placed.y);
        x1 = std::max(x1, placed.x + placed.width);
        y1 = std::max(y1, placed.y + placed.height);
        any = true;
    }
    // Only the extent counts, not where it starts: children spanning x 10 to 110 give width 100.
    // With no active child the size is zero, and Apply shrinks the fitted axes to it.
    return any ? Vec2{x1 - x0, y1 - y0} : Vec2{};
}

void ContentSizeFitter::Apply() {
    if (_horizontal == Fit::Unconstrained && _vertical == Fit::Unconstrained) {
        return;
    }
    RectTransform* rect = RectTransform::Find(Object());
    if (!rect) {
        return;
    }
    Vec2 preferred = PreferredSize();
    // Starts from the current size so that an unconstrained axis keeps its value.
    Vec2 size = rect->Rect().Size();
    if (_horizontal == Fit::PreferredSize) {
        size.x = preferred.x;
    }
    if (_vertical == Fit::PreferredSize) {
        size.y = preferred.y;
    }
    rect->SetSize(size);
}
