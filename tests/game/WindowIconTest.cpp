// The window's icon: a square with transparent rounded corners, linen at its edges and the rose
// cross in its middle.
#include <gtest/gtest.h>

#include "engine/PngWriter.h"
#include "engine/Texture.h"
#include "game/GameScene.h"
#include "game/UiKit.h"

TEST(WindowIcon, ARoseCrossOnLinenWithRoundedCorners) {
    const auto icon = GameScene::WindowIcon();
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 256);
    ASSERT_EQ(icon->height, 256);
    ASSERT_EQ(icon->pixels.size(), 256u * 256u);
    EXPECT_EQ(icon->GetPixel(0, 0).a, 0) << "a rounded corner";
    EXPECT_EQ(icon->GetPixel(255, 255).a, 0);
    const Color edge = icon->GetPixel(140, 2);
    EXPECT_EQ(edge.a, 1);
    EXPECT_NEAR(edge.r, UiKit::PANEL.r, 0.02f);
    const Color middle = icon->GetPixel(128, 128);
    EXPECT_NEAR(middle.r, UiKit::ROSE.r, 1e-3);
    EXPECT_NEAR(middle.g, UiKit::ROSE.g, 1e-3);
    std::string error;
    EXPECT_TRUE(PngWriter::Write(testing::TempDir() + "/window_icon.png", *icon, error)) << error;
}
