// The save files' boolean arrays, one byte per value, to the game's vectors and back: every
// length around the 64-value words the fast path works in, and bytes other than 0 and 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/BoolBytes.h"

TEST(SaveFileBoolArrays, ReadAndAppendAgreeWithTheValueByValueForm) {
    const uint8_t odd[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0, 0x10};
    for (size_t n : {0, 1, 7, 8, 9, 63, 64, 65, 127, 128, 129, 4096, 4100}) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) {
            bytes[i] = (i * 37 + n) % 5 < 2 ? 0 : odd[(i * 7 + n) % 8];
        }
        std::vector<bool> values;
        values.push_back(true);  // whatever was there goes
        BoolBytes::Read(bytes, values);
        ASSERT_EQ(values.size(), n);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(values[i], bytes[i] != 0) << "value " << i << " of " << n;
        }

        std::vector<uint8_t> written{0xAB};  // appended after what is there
        BoolBytes::Append(values, written);
        ASSERT_EQ(written.size(), n + 1);
        EXPECT_EQ(written[0], 0xAB);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(written[i + 1], bytes[i] != 0 ? 1 : 0) << "byte " << i << " of " << n;
        }
    }
}
