/*
 * Orders fitters and grids around the walk over a rectangle's children. FitsChildBounds decides
 * which half applies a fitter: before the children when a grid or text gives the size, after them
 * when their bounds do. Run recurses between the two halves, so nested rectangles are sized before
 * a parent measures them.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace {
ContentSizeFitter* ActiveFitter(const RectTransform& rect) {
    ContentSizeFitter* fitter = rect.GetParts().fitter;
    return fitter && fitter->IsActive() ? fitter : nullptr;
}
}  // namespace

void LayoutPass::BeforeChildren(RectTransform& rect) {
    const RectTransform::Parts& parts = rect.GetParts();
    if (!parts.fitter && !parts.grid) {
        return;
    }
    // The fitter goes first because the grid places its cells by the rectangle's current size.
    if (ContentSizeFitter* fitter = ActiveFitter(rect); fitter && !fitter->FitsChildBounds()) {
        fitter->Apply();
    }
    if (parts.grid && parts.grid->IsActive()) {
        parts.grid->Apply();
    }
}

bool LayoutPass::AfterChildren(RectTransform& rect) {
    ContentSizeFitter* fitter = rect.GetParts().fitter ? ActiveFitter(rect) : nullptr;
    if (!fitter || !fitter->FitsChildBounds()) {
        return false;
    }
    // Apply reports nothing, so a change is found by comparing the size delta before and after.
    Vec2 before = rect.SizeDelta();
    fitter->Apply();
    return !(rect.SizeDelta() == before);
}

void LayoutPass::Run(RectTransform& root) {
    if (!root.Object().ActiveInHierarchy()) {
        return;
    }
    BeforeChildren(root);
    const SceneObject& object = root.Object();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        if (!child->ActiveSelf()) {
            continue;
        }
        if (RectTransform* cr = RectTransform::Find(*child)) {
            Run(*cr);
        }
    }
    AfterChildren(root);
}
