// The initial locks of a collection: the first ceil(0.34 n) levels open, the rest locked, with
// the product in single precision.
#include "core/SaveCollection.h"

#include <gtest/gtest.h>

TEST(SaveCollectionLocks, TheFirstThirdIsOpenForEveryCollectionSize) {
    struct Case {
        int levels;
        int open;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {3, 2}, {10, 4}, {20, 7}, {30, 11}, {50, 17}, {100, 34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::vector<bool> locks = SaveCollection::CreateLockers(c.levels);
        ASSERT_EQ(locks.size(), static_cast<size_t>(c.levels));
        for (int i = 0; i < c.levels; ++i) {
            EXPECT_EQ(locks[static_cast<size_t>(i)], i >= c.open) << "level " << i;
        }
    }
}
