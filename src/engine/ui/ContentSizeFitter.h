// Sizes its object's rectangle to its content on the axes asked for: to the grid's preferred size
// when the object has a GridLayout, to the text's size when it has a UiText, otherwise to the
// bounds of its active children. A scroll view's content uses it to grow with its tiles. Runs in
// the layout pass; lives on a UI object; the scene owns it.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"

class ContentSizeFitter final : public Component {
public:
    enum class Fit { Unconstrained, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(Fit horizontal, Fit vertical)
        : _horizontal(horizontal), _vertical(vertical) {}

    Fit HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(Fit fit) { _horizontal = fit; }
    Fit VerticalFit() const { return _vertical; }
    void SetVerticalFit(Fit fit) { _vertical = fit; }

    // True when the size comes from the children's bounds, which must be laid out first.
    bool FitsChildBounds() const;
    // The content's size in this rectangle's units.
    Vec2 PreferredSize() const;
    // Sets the fitted axes of the rectangle to the preferred size now.
    void Apply();

private:
    Fit _horizontal = Fit::Unconstrained;
    Fit _vertical = Fit::PreferredSize;
};
