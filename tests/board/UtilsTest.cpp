/*
 * Checks the comparer that sorts colours by hue: the hue values on a scale from 0 to 1, then the
 * three-way result of Compare and its use as the ordering of a sort.
 */
#include "board/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Utils::ColorHComparer;

TEST(ColorHComparerTest, HueOfTheCornersOfTheColourWheel) {
    struct Case {
        Color color;
        float hue;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 0.0f},         {{1, 1, 0, 1}, 1.0f / 6},     {{0, 1, 0, 1}, 1.0f / 3},
        {{0, 1, 1, 1}, 0.5f},         {{0, 0, 1, 1}, 2.0f / 3},     {{1, 0, 1, 1}, 5.0f / 6},
        {{1, 0, 0.5f, 1}, 11.0f / 12}, {{0, 0, 0, 1}, 0.0f},        {{1, 1, 1, 1}, 0.0f},
        {{0.5f, 0.5f, 0.5f, 1}, 0.0f}, {{1, 0, 0, 0.25f}, 0.0f},
    };
    for (const Case& c : cases) {
        // The pink {1, 0, 0.5} lies half a sector before red: (0 - 0.5) / 6 is -1/12, which wraps
        // to 11/12. Greys have no hue and count as 0, like red.
        EXPECT_NEAR(ColorHComparer::Hue(c.color), c.hue, 1e-6f)
            << c.color.r << "," << c.color.g << "," << c.color.b;
    }
}

TEST(ColorHComparerTest, RedWhiteAndBlueSortWithBlueLast) {
    const Color red{1, 0, 0, 1}, white{1, 1, 1, 1}, blue{0, 0, 1, 1};
    EXPECT_EQ(ColorHComparer::Compare(red, white), 0);
    EXPECT_EQ(ColorHComparer::Compare(blue, red), 1);
    EXPECT_EQ(ColorHComparer::Compare(white, blue), -1);
    std::vector<Color> palette{blue, red, white};
    // Red and white compare equal, so only a stable sort guarantees their order.
    std::stable_sort(palette.begin(), palette.end(), ColorHComparer{});
    EXPECT_EQ(palette, (std::vector<Color>{red, white, blue})) << "equal hues keep first-seen order";
}

}  // namespace
