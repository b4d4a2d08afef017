/*
 * Sizes a card for a given number of columns, compares how large it could stand in a room, and
 * places the rows and the note to match. Arrange tries column counts through SizeFor and ScaleIn,
 * then hands the winner to Lay, which does the placing. SizeFor and Lay clamp the count and round
 * up the rows per column alike, so the card's size and its contents agree.
 */
#include "screens/CardRowsLayout.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace {

// More columns only for a card that then stands clearly larger.
constexpr float WORTH_A_COLUMN = 1.05f;

// Capped at 1, so a card is not enlarged to fill a room. A side of zero is left out, which avoids
// dividing by it, and a negative room gives 0.
float ScaleIn(Vec2 room, Vec2 size) {
    float scale = 1;
    if (size.x > 0) {
        scale = std::min(scale, room.x / size.x);
    }
    if (size.y > 0) {
        scale = std::min(scale, room.y / size.y);
    }
    return std::max(0.0f, scale);
}

}  // namespace

void CardRowsLayout::Wire(const Wiring& wiring) {
    _card = wiring.card;
    _rows.clear();
    for (RectTransform* row : wiring.rows) {
        _rows.emplace_back(row);
    }
    _note = wiring.note;
    _g = wiring.geometry;
    Lay(1, false);
}

Vec2 CardRowsLayout::SizeFor(int columns) const {
    const int rows = static_cast<int>(_rows.size());
    columns = std::clamp(columns, 1, std::max(1, rows));
    // Rounds up: 5 rows in 2 columns make 3 per column, so the default height is 180 + 180 * 2 +
    // 175 + 325 = 1040.
    const int perColumn = std::max(1, (rows + columns - 1) / columns);
    const float height =
        _g.firstRow + _g.rowStep * static_cast<float>(perColumn - 1) + _g.noteGap + _g.bottom;
    float width = _g.columnWidth;
    if (columns == 1) {
        RectTransform* card = _card.Get();
        RectTransform* parent = card ? card->ParentRect() : nullptr;
        if (parent != nullptr) {
            width = std::max(0.0f, std::min(width, parent->Size().x - 2 * _g.narrowMargin));
        }
    } else {
        const float row = _g.columnWidth - 2 * _g.sideInset;
        width = static_cast<float>(columns) * row + 2 * _g.sideInset +
                static_cast<float>(columns - 1) * _g.columnGap;
    }
    return {width, height};
}

void CardRowsLayout::Arrange(Vec2 room, bool rightToLeft) {
    int best = 1;
    float bestScale = ScaleIn(room, SizeFor(1));
    const int rows = static_cast<int>(_rows.size());
    // With 5 rows in a 1600 by 900 room, one column scales to 0.64 and two to 0.87, so two win;
    // three drop to 0.65.
    for (int columns = 2; bestScale < 1 && columns <= rows; ++columns) {
        const float scale = ScaleIn(room, SizeFor(columns));
        if (scale > bestScale * WORTH_A_COLUMN) {
            best = columns;
            bestScale = scale;
        }
    }
    Lay(best, rightToLeft);
}

void CardRowsLayout::Lay(int columns, bool rightToLeft) {
    RectTransform* card = _card.Get();
    if (card == nullptr) {
        return;
    }
    const int rows = static_cast<int>(_rows.size());
    columns = std::clamp(columns, 1, std::max(1, rows));
    _columns = columns;
    const int perColumn = std::max(1, (rows + columns - 1) / columns);
    const Vec2 size = SizeFor(columns);
    card->SetSizeDelta(size);
    const float rowWidth = _g.columnWidth - 2 * _g.sideInset;
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = _rows[static_cast<size_t>(i)].Get();
        // A missing row keeps its slot, so the others don't shift.
        if (row == nullptr) {
            continue;
        }
        const float top = -(_g.firstRow + _g.rowStep * static_cast<float>(i % perColumn));
        if (columns == 1) {
            // Across the card, as a tall window has it.
            row->SetAnchors({0, 1}, {1, 1});
            row->SetPivot({0.5f, 1});
            row->SetAnchoredPosition({0, top});
            row->SetSizeDelta({-2 * _g.sideInset, _g.rowHeight});
            continue;
        }
        const int column = i / perColumn;
        const int place = rightToLeft ? columns - 1 - column : column;
        row->SetAnchors({0, 1}, {0, 1});
        row->SetPivot({0, 1});
        // In two columns, place 1 starts at x = 50 + 760 + 40 = 850.
        row->SetAnchoredPosition(
            {_g.sideInset + static_cast<float>(place) * (rowWidth + _g.columnGap), top});
        row->SetSizeDelta({rowWidth, _g.rowHeight});
    }
    if (RectTransform* note = _note.Get()) {
        // Measured from the fullest column, since the last one may be shorter.
        const float top = _g.firstRow + _g.rowStep * static_cast<float>(perColumn - 1) + _g.noteGap;
        note->SetAnchoredPosition({note->AnchoredPosition().x, -top});
    }
}
