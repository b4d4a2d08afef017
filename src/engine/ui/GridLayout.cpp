/*
 * Turns a child count and a width into columns and rows, then uses that shape both to measure the
 * grid and to place the children. Measuring and placing share the same child count and shape
 * calculation. Placement reads the object's current rectangle, so its size has to be settled
 * before Apply runs.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace {
bool IsLaidOut(const SceneObject& child) {
    return child.ActiveSelf() && RectTransform::Find(child) != nullptr;
}
// Rounds up, so a partly filled line counts: 7 children in 3 columns give 3 rows. A zero divisor
// yields 0.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

// The clamp keeps GridShape from dividing by zero or a negative count.
void GridLayout::SetConstraint(Constraint constraint, int count) {
    _constraint = constraint;
    _constraintCount = std::max(1, count);
}

int GridLayout::LaidOutChildCount() const {
    const SceneObject& object = Object();
    int n = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        n += IsLaidOut(*object.Child(i)) ? 1 : 0;
    }
    return n;
}

void GridLayout::GridShape(int childCount, float width, int& columns, int& rows) const {
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            columns = _constraintCount;
            rows = CeilDiv(childCount, columns);
            break;
        case Constraint::FixedRowCount:
            rows = _constraintCount;
            columns = CeilDiv(childCount, rows);
            break;
        case Constraint::Flexible: {
            // One spacing is added because n cells have only n - 1 gaps: 320 wide with cells of
            // 100 and spacing 10 gives 330 / 110 = 3 columns. A width too small for one cell still
            // gives one column.
            float inner = width - _padding.left - _padding.right;
            float step = _cellSize.x + _spacing.x;
            // A hair of slack so a width that fits exactly is not lost to rounding.
            columns = step > 0 ? std::max(1, static_cast<int>(
                                                 std::floor((inner + _spacing.x + 0.001f) / step)))
                               : 1;
            rows = CeilDiv(childCount, columns);
            break;
        }
    }
}

Vec2 GridLayout::PreferredSize(float width) const {
    int n = LaidOutChildCount();
    int columns = 0, rows = 0;
    GridShape(n, width, columns, rows);
    if (_startAxis == Axis::Horizontal) {
        columns = std::min(columns, n);  // a row holds no more cells than there are children
    } else {
        rows = std::min(rows, n);
    }
    // Zero cells must give 0, since the formula would otherwise return minus one spacing.
    auto extent = [](int cells, float cell, float spacing) {
        return cells > 0 ? cells * cell + (cells - 1) * spacing : 0.0f;
    };
    return {_padding.left + _padding.right + extent(columns, _cellSize.x, _spacing.x),
            _padding.top + _padding.bottom + extent(rows, _cellSize.y, _spacing.y)};
}

void GridLayout::Apply() {
    RectTransform* self = RectTransform::Find(Object());
    if (!self) {
        return;
    }
    UiRect rect = self->Rect();
    int n = LaidOutChildCount();
    if (n == 0) {
        return;
    }
    int columns = 0, rows = 0;
    GridShape(n, rect.width, columns, rows);
    // The cells actually used on each axis.
    int usedColumns = _startAxis == Axis::Horizontal ? (_fullRows ? columns : std::min(columns, n))
                                                     : CeilDiv(n, rows);
    // Filling columns first can leave fixed columns empty: 4 children under 3 fixed columns give 2
    // rows and use just 2 columns.
    int usedRows = _startAxis == Axis::Horizontal ? CeilDiv(n, columns) : std::min(rows, n);
    usedColumns = std::max(1, usedColumns);
    usedRows = std::max(1, usedRows);
    float blockW = usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x;
    float blockH = usedRows * _cellSize.y + (usedRows - 1) * _spacing.y;
    float availW = rect.width - _padding.left - _padding.right;
    float availH = rect.height - _padding.top - _padding.bottom;
    // Offsets from the rectangle's upper-left corner to the block's upper-left corner.
    float startX = _padding.left + (availW - blockW) * _childAlignment.x;
    // Alignment counts up from the bottom but this offset runs down from the top, hence 1 - y: 180
    // spare pixels at y 0.5 give 90.
    float startY = _padding.top + (availH - blockH) * (1 - _childAlignment.y);
    bool flipX = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
    bool flipY = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;

    const SceneObject& object = Object();
    int index = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        if (!IsLaidOut(*child)) {
            continue;
        }
        RectTransform* cr = RectTransform::Find(*child);
        // With 3 columns filled by rows, index 4 lands in column 1, row 1.
        int col = _startAxis == Axis::Horizontal ? index % usedColumns : index / usedRows;
        int row = _startAxis == Axis::Horizontal ? index / usedColumns : index % usedRows;
        // Mirrors within the used block, not the whole rectangle, so column 0 of 3 becomes 2.
        if (flipX) {
            col = usedColumns - 1 - col;
        }
        if (flipY) {
            row = usedRows - 1 - row;
        }
        // Skipped children don't advance the index, so they leave no hole.
        ++index;
        Vec2 pivot = cr->Pivot();
        cr->SetAnchors({0, 1}, {0, 1});
        cr->SetSizeDelta(_cellSize);
        // The position is that of the child's pivot, with y negative below the top: row 1, cell
        // 100, spacing 10, pivot 0.5 and startY 0 give -(110 + 50) = -160.
        cr->SetAnchoredPosition(
            {startX + col * (_cellSize.x + _spacing.x) + pivot.x * _cellSize.x,
             -(startY + row * (_cellSize.y + _spacing.y) + (1 - pivot.y) * _cellSize.y)});
    }
}
