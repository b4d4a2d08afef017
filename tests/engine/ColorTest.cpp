// Colours become bytes for textures and screenshots the way std::lround rounds them, at every
// float in 0..1 that matters: each byte read back, values just below and above each half, the
// ends, values outside 0..1 and NaN.
#include "engine/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

uint8_t Reference(float channel) {
    if (std::isnan(channel)) {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

TEST(ColorToByte, RoundsAsLroundDoes) {
    for (int b = 0; b <= 255; ++b) {
        const float c = Color::FromBytes(static_cast<uint8_t>(b), 0, 0, 0).r;
        EXPECT_EQ(Color::ToByte(c), b);
        // Around the half between b and b + 1, a few floats either side.
        float half = (static_cast<float>(b) + 0.5f) / 255.0f;
        for (int step = 0; step < 4; ++step) {
            half = std::nextafter(half, 0.0f);
        }
        for (int step = 0; step < 9; ++step, half = std::nextafter(half, 2.0f)) {
            EXPECT_EQ(Color::ToByte(half), Reference(half)) << half;
        }
    }
    for (float c : {-1.0f, -0.0f, 1.0f, 1.5f, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), std::nextafter(1.0f, 0.0f),
                    std::numeric_limits<float>::denorm_min()}) {
        EXPECT_EQ(Color::ToByte(c), Reference(c)) << c;
    }
    EXPECT_EQ(Color::ToByte(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
