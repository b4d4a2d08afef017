// A label that shows reads at least 3:1 on its cell (the contrast the web's accessibility
// guidelines ask of large text), however far the zoom has faded it, on every grey the board
// draws and on wrong stitches' colours; hidden labels stay hidden.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "board/LabelContrast.h"
#include "board/PixelCross.h"
#include "board/PixelsController.h"
#include "engine/render/SpriteRenderer.h"

using namespace board_test;

TEST(LabelContrast, label_contrast_RatiosAreTheGuidelinesOnes) {
    EXPECT_NEAR(LabelContrast::Ratio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 0.01f);
    EXPECT_NEAR(LabelContrast::Ratio({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0f, 1e-6f);
    // Mid grey #777 on white is the classic 4.48:1.
    const float g = 0x77 / 255.0f;
    EXPECT_NEAR(LabelContrast::Ratio({g, g, g, 1}, {1, 1, 1, 1}), 4.48f, 0.01f);
    EXPECT_EQ(LabelContrast::MinAlpha({0, 0, 0, 1}, {0.1f, 0.1f, 0.1f, 1}), 1.0f)
        << "black never reaches 3:1 on a dark cell";
}

TEST(LabelContrast, label_contrast_EveryShownLabelReadsAtLeastThreeToOneAtEveryFade) {
    // Cells of every grey from black to white, as the board dims them to 0.1 .. 0.9.
    std::string row;
    std::map<char, Color> colours;
    for (int i = 0; i <= 16; ++i) {
        const float v = static_cast<float>(i) / 16;
        const char key = static_cast<char>('a' + i);
        row += key;
        colours[key] = {v, v, v, 1};
    }
    BoardFixture f({.levels = {Picture({row}, colours)}});
    f.OpenLevel(0);
    for (const float alpha : {0.02f, 0.1f, 0.3f, 0.6f, 1.0f}) {
        f.board->SetPixelsAlpha(alpha);
        for (int x = 0; x <= 16; ++x) {
            const PixelCross& cell = *f.board->CellAt(x, 0);
            const Color label = cell.Number()->GetColor();
            const Color look = cell.PixelImage()->GetColor();
            EXPECT_GE(label.a, alpha) << "the fade is kept, never made fainter";
            EXPECT_GE(LabelContrast::Ratio(LabelContrast::Over(label, look, label.a), look),
                      LabelContrast::MIN_RATIO - 1e-3f)
                << "grey " << look.r << " at alpha " << alpha;
        }
    }
    f.board->SetPixelsAlpha(0);
    EXPECT_EQ(f.board->CellAt(8, 0)->Number()->GetColor().a, 0) << "faded out stays hidden";
}
