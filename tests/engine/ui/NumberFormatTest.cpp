/*
 * Checks the text FormatShortNumber gives for floats, from a table and from a computed value:
 * plain digits without needless zeros, no sign on zero, an exponent for a very small number such
 * as 1e-20, and words for infinity and NaN.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/NumberFormat.h"

TEST(NumberFormat, ShortestPlainDecimalThatReadsBack) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},     {-0.0f, "0"},      {50.0f, "50"},
        {100.0f, "100"}, {33.3f, "33.3"},   {66.7f, "66.7"},
        {6.2f, "6.2"},   {12.5f, "12.5"},   {0.125f, "0.125"},
        {-1.5f, "-1.5"}, {1e-3f, "0.001"},  {123456.0f, "123456"},
        {0.1f, "0.1"},   {1e-20f, "1e-20"}, {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatShortNumber(value), text) << value;
    }
    // The progress bar's numbers: a third of the cells shown in tenths of a percent.
    EXPECT_EQ(FormatShortNumber(333 / 10.0f), "33.3");
    EXPECT_EQ(FormatShortNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
}
