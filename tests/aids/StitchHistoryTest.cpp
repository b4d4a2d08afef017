// The undo history as plain data: the pen's changes join the open step until the stroke ends, a
// fill's stroke is a step of its own even while a pen stroke is open, undo and redo hand back
// whole steps, a new change after an undo drops what could have been redone, and only the
// newest MAX_STEPS steps are kept.
#include <gtest/gtest.h>

#include "aids/StitchHistory.h"

namespace {

Board::Change Stitched(int cell) {
    return {cell, Board::Look{}, Board::Look{PixelStatus::Filled, {0, 0, 0, 0}, 0}};
}

}  // namespace

TEST(undo_History, PenChangesJoinTheOpenStepAndAFillIsAStepOfItsOwn) {
    StitchHistory history;
    history.Record(Stitched(1));
    history.Record(Stitched(2));
    ASSERT_TRUE(history.IsStrokeOpen());
    const Board::Stroke fill{Stitched(3), Stitched(4), Stitched(5)};
    history.RecordStroke(fill);
    EXPECT_FALSE(history.IsStrokeOpen());
    history.Record(Stitched(6));  // a new pen step, not part of the fill
    EXPECT_EQ(history.StepCount(), 3u);

    EXPECT_EQ(history.TakeUndo(), (Board::Stroke{Stitched(6)}));
    EXPECT_EQ(history.TakeUndo(), fill);
    EXPECT_EQ(history.TakeUndo(), (Board::Stroke{Stitched(1), Stitched(2)}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.TakeUndo().empty());
    EXPECT_EQ(history.TakeRedo(), (Board::Stroke{Stitched(1), Stitched(2)}));

    // A change after undos drops the steps that could have been redone.
    history.Record(Stitched(7));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 2u);
    history.RecordStroke({});
    EXPECT_EQ(history.StepCount(), 2u) << "an empty stroke is no step";
}

TEST(undo_History, OnlyTheNewestStepsAreKept) {
    StitchHistory history;
    for (int i = 0; i < static_cast<int>(StitchHistory::MAX_STEPS) + 5; ++i) {
        history.RecordStroke({Stitched(i)});
    }
    ASSERT_EQ(history.StepCount(), StitchHistory::MAX_STEPS);
    Board::Stroke oldest;
    while (history.CanUndo()) {
        oldest = history.TakeUndo();
    }
    EXPECT_EQ(oldest, (Board::Stroke{Stitched(5)}));
}
