// The pictures' order that the catalogue, the studio's command line and My pictures share: the
// saved records follow it, so a change here would give pictures each other's progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CatalogueOrder.h"

TEST(CatalogueOrder, NumberedPicturesComeInNumericOrderAndOthersByText) {
    std::vector<std::string> names{"10", "b", "2", "ab", "1", "a", "100", "9"};
    std::sort(names.begin(), names.end(), CatalogueOrder::Before);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "9", "a", "b", "10", "ab", "100"}));
    EXPECT_FALSE(CatalogueOrder::Before("7", "7")) << "a strict order: a name is not before itself";
}
