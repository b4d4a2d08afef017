// The progress bar: the percentage it shows for shares of cells (one decimal, halfway to even,
// never 100 before the last cell), what stitches and a clear show and how the text pops, no pop
// while the game screen is hidden, and the right-to-left placement.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

using namespace board_test;

// One share to show: ready cells out of count, and the whole label expected for it, percent sign
// included.
struct PercentCase {
    int ready;
    float count;
    const char* text;
};

class ProgressTextTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ProgressTextTest, OneDecimalHalfwayToEvenAndHundredOnlyWhenFinished) {
    const PercentCase& c = GetParam();
    // PercentOf gives the rounded number and the formatter drops a zero decimal, so 1 of 2 reads
    // "50%" and not "50.0%". The sign is added here because neither call supplies it.
    EXPECT_EQ(FormatShortNumber(ProgressBar::PercentOf(c.ready, c.count)) + "%", c.text);
}

// Working in tenths of a percent shows the hard cases: 1999 of 2000 is 999.5 tenths, which would
// round to 1000, yet the result must stay at 999 while a cell is open. With 0 of 0 there is
// nothing to divide by, and the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Shares, ProgressTextTest,
    ::testing::Values(PercentCase{0, 3, "0%"}, PercentCase{1, 3, "33.3%"},
                      PercentCase{2, 3, "66.7%"}, PercentCase{3, 3, "100%"},
                      PercentCase{1, 8, "12.5%"},
                      PercentCase{1, 16, "6.2%"},   // 62.5 tenths, halfway: to the even 62
                      PercentCase{3, 16, "18.8%"},  // 187.5 tenths: to the even 188
                      PercentCase{1, 2, "50%"},
                      PercentCase{1999, 2000, "99.9%"},  // rounds to 100 but a cell is open
                      PercentCase{4095, 4096, "99.9%"}, PercentCase{2000, 2000, "100%"},
                      PercentCase{0, 0, "0%"}),  // a picture without cells
    [](const ::testing::TestParamInfo<PercentCase>& param) {
        // GoogleTest wants unique names made of letters, digits and underscores, so 1 and 16
        // become "1of16" and the percent text is left out.
        return std::to_string(param.param.ready) + "of" +
               std::to_string(static_cast<int>(param.param.count));
    });

class ProgressBarBoard : public ::testing::Test {
protected:
    // Three cells in one row, so each stitch is worth exactly a third.
    BoardFixture f{{.levels = {Solid(3, 1)}}};

    void SetUp() override {
        f.OpenLevel(0);
        f.Steps(30);
    }
    Vec3 TextScale() {
        // The tests reach the bar's parts by child index: 0 is the fill, 1 the star, 2 and 3 the
        // two copies of the text. Reordering the children breaks these lookups.
        return f.progressBar->Object().Child(3)->GetTransform().localScale;  // the light copy
    }
    float Fill() { return f.progressBar->Object().Child(0)->GetComponent<UiImage>()->FillAmount(); }
};

TEST_F(ProgressBarBoard, StitchesShowTheirShare) {
    EXPECT_EQ(f.progressBar->Text(), "0%");
    f.StitchRight(0, 0);
    EXPECT_EQ(f.progressBar->Text(), "33.3%");
    EXPECT_FLOAT_EQ(Fill(), 1.0f / 3);
    f.StitchRight(1, 0);
    EXPECT_EQ(f.progressBar->Text(), "66.7%");
    f.StitchRight(2, 0);
    EXPECT_EQ(f.progressBar->Text(), "100%");
    EXPECT_FLOAT_EQ(Fill(), 1);
    // Both text copies must change together, or the old percentage would show beside the new one.
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(f.progressBar->Object().Child(i)->GetComponent<UiText>()->Text(), "100%");
    }
}

TEST_F(ProgressBarBoard, TheTextPopsAndEndsAtItsSize) {
    f.StitchRight(0, 0);
    EXPECT_TRUE(f.progressBar->IsPopping());
    // 13 steps of 0.01 make 0.13 seconds, close to the peak of the pop. The 20 further steps bring
    // it to 0.33 seconds, by when the scale must be exactly 1 again.
    f.Steps(13, 0.01f);
    EXPECT_NEAR(TextScale().x, ProgressBar::MAX_SIZE, 0.03f);
    f.Steps(20, 0.01f);
    EXPECT_EQ(TextScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(f.progressBar->IsPopping());
}

TEST_F(ProgressBarBoard, QuickStitchesPopFromTheCurrentSize) {
    f.StitchRight(0, 0);
    // After 0.08 seconds the text is still growing, so the second stitch arrives in the middle of
    // the first pop.
    f.Steps(8, 0.01f);
    const float grown = TextScale().x;
    ASSERT_GT(grown, 1.1f);
    f.StitchRight(1, 0);
    // The new pop starts where the text is, not at rest.
    EXPECT_GE(TextScale().x, grown);
    f.Steps(5, 0.01f);
    EXPECT_GT(TextScale().x, grown);
    f.Steps(40, 0.01f);
    EXPECT_EQ(TextScale(), (Vec3{1, 1, 1}));
}

TEST_F(ProgressBarBoard, ClearingShowsZeroAndPopsOnce) {
    for (int x = 0; x < 3; ++x) {
        f.StitchRight(x, 0);
    }
    // Lets the pop of the last stitch run out, so that a pop seen after the clear can only come
    // from the clear itself.
    f.Steps(40, 0.01f);
    // The stitches raised events too; emptying the journal leaves only those of the clear to be
    // counted.
    f.journal->raised.clear();
    f.Raise(Events::CLICK_CLEAR_YES);
    EXPECT_EQ(f.progressBar->Text(), "0%");
    EXPECT_EQ(Fill(), 0);
    EXPECT_EQ(f.journal->Count(Events::PIXELS_LEFT_CHANGED), 1);
    EXPECT_TRUE(f.progressBar->IsPopping());
}

TEST(ProgressBarTest, AHiddenBarUpdatesWithoutAPop) {
    BoardFixture f({.levels = {Solid(4, 1)}});
    f.model->LoadLevelImage(0);
    // One of the four cells is stitched, and the share handed over with it, 0.25, agrees with the
    // 25% expected below.
    f.model->Data().SetPixelInCurrentLevel(1, true, 0.25f);
    // The parent is switched off, not the bar itself, and before the event, since the event is
    // what would start a pop.
    f.progressBar->Object().Parent()->SetActive(false);  // the game screen is off
    f.Raise(Events::LEVEL_SELECTED);
    EXPECT_EQ(f.progressBar->Text(), "25%");
    EXPECT_FALSE(f.progressBar->IsPopping());
}

TEST(ProgressBarTest, RightToLeftMirrorsTheBarAtItsFirstFrame) {
    // The Arabic bar is the English one mirrored: the fill grows from the other end, and the
    // fill and the star sit at the mirrored places (x negated, y kept).
    struct Placed {
        UiImage::FillOrigin origin;
        Vec2 fill;
        Vec2 starAnchorMin, starAnchorMax, star;
    };
    auto placed = [](Langugaes lang) {
        BoardFixture f({.levels = {Solid(1, 1)}, .language = lang});
        auto* fill = f.progressBar->Object().Child(0)->GetComponent<UiImage>();
        RectTransform* star = RectTransform::Find(*f.progressBar->Object().Child(1));
        return Placed{fill->GetFillOrigin(), fill->Rect()->AnchoredPosition(), star->AnchorMin(),
                      star->AnchorMax(), star->AnchoredPosition()};
    };
    const Placed en = placed(Langugaes::en);
    const Placed ar = placed(Langugaes::ar);
    EXPECT_EQ(en.origin, UiImage::FillOrigin::Left);
    EXPECT_EQ(ar.origin, UiImage::FillOrigin::Right);
    auto mirrored = [](Vec2 v) { return Vec2{-v.x, v.y}; };
    auto mirroredAnchor = [](Vec2 v) { return Vec2{1 - v.x, v.y}; };
    EXPECT_GT(en.fill.x, 0) << "the fill starts inside the bar's left end";
    EXPECT_EQ(ar.fill, mirrored(en.fill));
    EXPECT_EQ(en.starAnchorMin, (Vec2{0, 0.5f})) << "the star sits at the bar's left end";
    EXPECT_EQ(ar.starAnchorMin, mirroredAnchor(en.starAnchorMin));
    EXPECT_EQ(ar.starAnchorMax, mirroredAnchor(en.starAnchorMax));
    EXPECT_EQ(ar.star, mirrored(en.star));
}

}  // namespace
