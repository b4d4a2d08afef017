// The stitch cell on a real board: its grey and label colour, what a right, a wrong and a repeated
// stitch do to its look and to the board, erasing from each state, labels on stitched cells, the
// label fade, and the cross settling in.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/LabelContrast.h"
#include "engine/SceneObject.h"

namespace {

using namespace board_test;

struct GreyCase {
    const char* name;
    Color color;
    float grey;
    Color label;
};

class CellGreyTest : public ::testing::TestWithParam<GreyCase> {};

TEST_P(CellGreyTest, UnstitchedCellShowsItsGreyWithAReadableLabel) {
    const GreyCase& c = GetParam();
    BoardFixture f({.levels = {Picture({"#"}, {{'#', c.color}})}});
    f.OpenLevel(0);
    f.board->SetPixelsAlpha(1);
    PixelCross* cell = f.board->CellAt(0, 0);
    EXPECT_NEAR(cell->Grayscale().r, c.grey, 0.002f);  // picture files hold 8-bit channels
    EXPECT_EQ(cell->Grayscale(),
              (Color{cell->Grayscale().r, cell->Grayscale().r, cell->Grayscale().r, 1}));
    EXPECT_EQ(cell->PixelImage()->GetColor(), cell->Grayscale());
    EXPECT_EQ(cell->PixelImage()->GetSprite(), f.art->Square());
    EXPECT_EQ(cell->NumberColor(), c.label);
    EXPECT_EQ(cell->Number()->GetSprite(), f.art->NumbersEN()[0]);
    EXPECT_TRUE(cell->IsNumberShown());
}

INSTANTIATE_TEST_SUITE_P(
    Colours, CellGreyTest,
    ::testing::Values(GreyCase{"White", WHITE, 0.9f, PixelsController::ColorBlack},
                      GreyCase{"Black", BLACK, 0.1f, PixelsController::ColorWhite},
                      GreyCase{"MidGrey", Rgb(128, 128, 128), 0.5f, PixelsController::ColorBlack},
                      // Pure blue: 0.114 * 0.8 + 0.1 = 0.1912, dark enough for a white label.
                      GreyCase{"Blue", BLUE, 0.1912f, PixelsController::ColorWhite}),
    [](const ::testing::TestParamInfo<GreyCase>& param) { return std::string(param.param.name); });

TEST(PixelCrossTest, GreyValueIsClampedAndComputedInSinglePrecision) {
    EXPECT_EQ(PixelCross::GrayValue(WHITE), 0.9f);
    EXPECT_EQ(PixelCross::GrayValue(BLACK), 0.1f);
    const Color c{0.2f, 0.6f, 0.9f, 1};
    float s = 0.2f * 0.299f + 0.6f * 0.587f;
    s = s + 0.9f * 0.114f;
    EXPECT_EQ(PixelCross::GrayValue(c), s * 0.8f + 0.1f);
}

// A white cell next to a black one: palette entry 0 is black, 1 is white (equal hues, first
// appearance), so the black entry is the dark wrong colour for the white cell.
class PixelCrossStates : public ::testing::Test {
protected:
    BoardFixture f{{.levels = {Picture({"KW"}, {{'K', BLACK}, {'W', WHITE}})}}};
    PixelCross* dark = nullptr;
    PixelCross* light = nullptr;

    void SetUp() override {
        f.OpenLevel(0);
        f.board->SetPixelsAlpha(1);
        dark = f.board->CellAt(0, 0);
        light = f.board->CellAt(1, 0);
        ASSERT_EQ(f.board->PaletteColors(), (std::vector<Color>{BLACK, WHITE}));
        f.journal->raised.clear();
    }
};

TEST_F(PixelCrossStates, ARightStitchCountsOnceAndBecomesACross) {
    f.StitchWith(1, 1, 0);
    EXPECT_EQ(light->Status(), PixelStatus::Filled);
    EXPECT_EQ(light->PixelImage()->GetSprite(), f.art->Cross());
    EXPECT_EQ(light->PixelImage()->GetColor(), WHITE);
    EXPECT_FALSE(light->IsNumberShown());
    EXPECT_EQ(light->Number()->GetColor().a, 0);
    EXPECT_EQ(f.board->PixelsReady(), 1);
    EXPECT_EQ(f.journal->Count(Events::FILL_CROSS), 1);

    f.board->DrawPixel(f.WorldOf(1, 0));
    EXPECT_EQ(f.board->PixelsReady(), 1);
    EXPECT_EQ(f.journal->Count(Events::FILL_CROSS), 1);
}

TEST_F(PixelCrossStates, AWrongDarkStitchTurnsTheLabelWhiteUntilStitchedRight) {
    f.StitchWith(0, 1, 0);  // black on the white cell
    EXPECT_EQ(light->Status(), PixelStatus::Warning);
    EXPECT_EQ(light->PixelImage()->GetColor(), BLACK);
    EXPECT_EQ(light->PixelImage()->GetSprite(), f.art->Square());
    EXPECT_EQ(light->NumberColor(), PixelsController::ColorWhite);
    EXPECT_TRUE(light->IsNumberShown());
    EXPECT_EQ(f.board->PixelsReady(), 0);
    EXPECT_TRUE(f.BoardEvents().empty());

    f.StitchWith(1, 1, 0);
    EXPECT_EQ(light->Status(), PixelStatus::Filled);
    EXPECT_EQ(light->PixelImage()->GetSprite(), f.art->Cross());
    EXPECT_FALSE(light->IsNumberShown());
}

TEST_F(PixelCrossStates, AWrongStitchOnAStitchedCellChangesNothing) {
    f.StitchWith(1, 1, 0);
    f.StitchWith(0, 1, 0);
    EXPECT_EQ(light->Status(), PixelStatus::Filled);
    EXPECT_EQ(light->PixelImage()->GetColor(), WHITE);
    EXPECT_EQ(light->PixelImage()->GetSprite(), f.art->Cross());
}

TEST_F(PixelCrossStates, ErasingFromEachState) {
    // Empty: nothing at all.
    f.board->UnstitchCell(light->PixelIndex());
    EXPECT_EQ(light->Status(), PixelStatus::Empty);

    // Warning: back to the grey square, no board call, and the label reads on the grey again.
    f.StitchWith(0, 1, 0);
    ASSERT_EQ(light->NumberColor(), PixelsController::ColorWhite);
    f.board->UnstitchCell(light->PixelIndex());
    EXPECT_EQ(light->Status(), PixelStatus::Empty);
    EXPECT_EQ(light->PixelImage()->GetColor(), light->Grayscale());
    EXPECT_EQ(light->NumberColor(), PixelsController::ColorBlack);
    EXPECT_EQ(f.Record(0)->Percentage, 0);

    // Filled: the board records the cell as unstitched.
    f.StitchWith(1, 1, 0);
    ASSERT_TRUE(f.Record(0)->GetPixel(1));
    f.board->UnstitchCell(light->PixelIndex());
    EXPECT_EQ(light->Status(), PixelStatus::Empty);
    EXPECT_FALSE(f.Record(0)->GetPixel(1));
    EXPECT_EQ(light->PixelImage()->GetSprite(), f.art->Square());
    EXPECT_TRUE(light->IsNumberShown());
    EXPECT_EQ(light->Number()->GetColor(), PixelsController::ColorBlack);
}

TEST_F(PixelCrossStates, ColoursDifferingOnlyInAlphaDoNotMatch) {
    Color halfWhite = WHITE;
    halfWhite.a = 0.5f;
    f.board->StitchCell(light->PixelIndex(), halfWhite, 1);
    EXPECT_EQ(light->Status(), PixelStatus::Warning);
    EXPECT_EQ(f.board->PixelsReady(), 0);
}

TEST_F(PixelCrossStates, ANewLabelOnAStitchedCellStaysHidden) {
    f.StitchWith(1, 1, 0);
    light->SetNumber(f.art->NumbersEN()[5]);
    EXPECT_EQ(light->Number()->GetSprite(), f.art->NumbersEN()[5]);
    EXPECT_FALSE(light->IsNumberShown());
    EXPECT_EQ(light->Number()->GetColor().a, 0);
}

TEST_F(PixelCrossStates, FadingLabelsKeepsTheirColour) {
    f.board->SetPixelsAlpha(0);
    EXPECT_EQ(dark->NumberColor(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(light->NumberColor(), (Color{0, 0, 0, 0}));
    EXPECT_EQ(light->Number()->GetColor().a, 0);
    // Faded, a label is still drawn opaque enough to read on its cell.
    f.board->SetPixelsAlpha(0.25f);
    const Color drawn = dark->Number()->GetColor();
    EXPECT_EQ((Color{drawn.r, drawn.g, drawn.b, 1}), PixelsController::ColorWhite);
    EXPECT_GT(drawn.a, 0.25f);
    EXPECT_GE(LabelContrast::Ratio(LabelContrast::Over(drawn, dark->Grayscale(), drawn.a),
                                   dark->Grayscale()),
              LabelContrast::MIN_RATIO - 1e-3f);
}

TEST_F(PixelCrossStates, TheCrossSettlesInAndEndsExactlyAtFullSize) {
    f.StitchWith(1, 1, 0);
    const Vec3& scale = light->Object().GetTransform().localScale;
    EXPECT_EQ(scale.x, PixelCross::CROSS_ANIM_START_SCALE);
    EXPECT_TRUE(light->IsCrossAnimating());
    f.Steps(5, 1.0f / 60);
    EXPECT_GT(scale.x, PixelCross::CROSS_ANIM_START_SCALE);
    EXPECT_LT(scale.x, 1);
    f.Steps(10, 1.0f / 60);
    EXPECT_EQ(scale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(light->IsCrossAnimating());
}

TEST_F(PixelCrossStates, EveryFrameDrawsTheSettlingCrossAtThatFramesSize) {
    f.Step();
    const auto width = [&] {
        const auto& corners = light->PixelImage()->CachedVertices();
        return corners[1].position.x - corners[0].position.x;
    };
    const float full = width();
    f.StitchWith(1, 1, 0);
    for (int frame = 0; light->IsCrossAnimating(); ++frame) {
        ASSERT_LT(frame, 20);
        f.Step();
        // The renderer's quad follows the scale the cell has after this frame's step (read
        // through the const object, which marks nothing).
        const SceneObject& cell = light->Object();
        EXPECT_FLOAT_EQ(width(), full * cell.GetTransform().localScale.x) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(width(), full);
}

TEST_F(PixelCrossStates, LeavingTheBoardMidStitchLeavesNoHalfGrownCross) {
    f.StitchWith(1, 1, 0);
    f.Step();
    ASSERT_LT(light->Object().GetTransform().localScale.x, 1);
    f.Raise(Events::REACH_MENU);
    EXPECT_EQ(light->Object().GetTransform().localScale, (Vec3{1, 1, 1}));
    f.OpenLevel(0);
    f.Steps(3);
    EXPECT_EQ(light->Object().GetTransform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(light->Status(), PixelStatus::Filled);
}

}  // namespace
