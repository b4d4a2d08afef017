// Lays out a dialog card's rows: one column of them under the title, the note under the last
// row and the round button at the bottom, as a tall window shows them. On a window too short
// for that column it spreads the rows over two or more columns side by side when that lets the
// card stand larger, so its rows and buttons stay big enough to hit. CanvasController asks it
// for the room before it fits the card; the builder lays out one column at once. It sizes the
// card itself (no wider than its parent less a margin in one column). Lives on the card's
// object; the scene owns it. Any number of rows.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"

class RectTransform;

class CardRowsLayout final : public Component {
public:
    // Canvas units.
    struct Geometry {
        float columnWidth = 860;  // the card's width in one column
        float rowHeight = 150;
        float rowStep = 180;      // from one row's top to the next one's
        float firstRow = 180;     // from the card's top to the first row's top
        float sideInset = 50;     // the rows from the card's sides
        float columnGap = 40;     // between two columns of rows
        float noteGap = 175;      // from the last row's top to the note's top
        float bottom = 325;       // from the note's top to the card's bottom
        float narrowMargin = 40;  // one column keeps this clear of its parent's sides
    };

    struct Wiring {
        RectTransform* card = nullptr;
        std::vector<RectTransform*> rows;  // in reading order
        RectTransform* note = nullptr;     // may be null
        Geometry geometry;
    };

    // Called by game/ before start-up; lays out one column.
    void Wire(const Wiring& wiring);

    // Picks the columns for a room of `room` canvas units and lays the card out in them; the
    // first column stands on the right for right to left. One column wherever it fits whole.
    void Arrange(Vec2 room, bool rightToLeft);
    // Lays the card out in `columns` columns.
    void Lay(int columns, bool rightToLeft);

    int Columns() const { return _columns; }
    // The card's size in `columns` columns.
    Vec2 SizeFor(int columns) const;

private:
    Ref<RectTransform> _card;
    std::vector<Ref<RectTransform>> _rows;
    Ref<RectTransform> _note;
    Geometry _g;
    int _columns = 1;
};
