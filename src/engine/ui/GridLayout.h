// Lays out the active children of its object in a grid of equal cells, in child order: padding
// inside the rectangle, a cell size, spacing between cells, the corner and axis the grid fills
// from, where the block of cells sits when it is smaller than the rectangle, and a fixed number
// of columns or rows (or as many columns as fit). It sets each child's anchors to the upper-left
// corner, its size to the cell and its anchored position to its cell; the children's scale stays
// theirs to animate. Runs in the layout pass; lives on a UI object; the scene owns it.
#pragma once

#include "engine/Component.h"
#include "engine/Vec.h"

class RectTransform;

class GridLayout final : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Padding&) const = default;
    };
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) { _cellSize = size; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { _spacing = spacing; }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { _startCorner = corner; }
    // Horizontal fills rows first, Vertical fills columns first.
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { _startAxis = axis; }
    // Where the block of cells sits in the padded area: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Vec2 ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Vec2 alignment) { _childAlignment = alignment; }
    // Full rows: a first row with fewer children than columns keeps the block as wide as a full
    // row, so its cells start at the start corner's side instead of gathering in the middle (a
    // lone tile sits where a full row's first one would). Rows filled first only.
    bool FullRows() const { return _fullRows; }
    void SetFullRows(bool full) { _fullRows = full; }
    Constraint GetConstraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    // A fixed number of columns or rows (`count` at least 1), or Flexible: as many columns as the
    // rectangle's width holds.
    void SetConstraint(Constraint constraint, int count = 1);

    // Columns and rows the grid uses for `childCount` children in a rectangle `width` wide.
    void GridShape(int childCount, float width, int& columns, int& rows) const;
    // The size the children take with the padding, for a rectangle `width` wide.
    Vec2 PreferredSize(float width) const;
    // Places the active children now (the layout pass calls it every frame).
    void Apply();
    // Active children that the grid places.
    int LaidOutChildCount() const;

private:
    Padding _padding;
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vec2 _childAlignment{0, 1};
    bool _fullRows = false;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
};
