// The root of a tree of UI objects, drawn over the world in screen space. Its rectangle is the
// whole screen divided by the scale factor, which comes from a CanvasScaler on the same object
// when there is one and is read fresh from the screen every time it is asked for. Canvases draw
// in their sort order (higher over lower; equal orders in creation order). The scene owns it; the
// UiSystem finds the active canvases of its scene through ActiveIn().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiRect.h"

class RectTransform;
class Scene;

class Canvas final : public Component {
public:
    Canvas();

    // A new top-level object named `name` with a RectTransform, a Canvas and, when
    // `referenceResolution` has both sides above 0, a CanvasScaler matching with `match`.
    static Canvas* Create(Scene& scene, std::string name, Vec2 referenceResolution = {},
                          float match = 0);

    // Screen pixels per canvas unit, as of now.
    float ScaleFactor() const;
    // The factor used when there is no CanvasScaler on the object (default 1).
    void SetScaleFactor(float factor) { _scaleFactor = factor; }
    // The canvas's size in canvas units: the screen divided by the scale factor.
    Vec2 Size() const;
    // The root rectangle in its own units (pivot at the centre) and its placement on screen.
    UiRect RootRect() const;
    UiAffine RootTransform() const;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    // The canvas's RectTransform (on the same object).
    RectTransform* Rect() const;

    // The active canvases of `scene`, in drawing order.
    static std::vector<Canvas*> ActiveIn(const Scene& scene);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    float _scaleFactor = 1;
    int _sortOrder = 0;
    uint64_t _serial = 0;
};
