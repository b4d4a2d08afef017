// The collection list read as hostile input: the game's own file reads whole, and names that
// would lead out of the assets folder, or text that is not the list, are refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/CollectionIndex.h"

namespace {

// Stream-buffer iterators copy the file with its whitespace intact. If it cannot be opened, the
// text stays empty, which Parse refuses, so the ASSERT below stops the test with the reason.
TEST(CollectionIndexTest, TheGamesOwnListReadsWhole) {
    std::ifstream in(std::string(STITCH_ASSETS_DIR) + "/collections/index.json");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto entries = CollectionIndex::Parse(text, error);
    ASSERT_TRUE(entries) << error;
    // This must be an ASSERT: the lines below index entry 0, which is undefined on an empty list.
    ASSERT_EQ(entries->size(), 14u);
    EXPECT_EQ((*entries)[0].folder, "01-first-stitches");
    EXPECT_EQ((*entries)[0].nameKey, "COLLECTION_FIRST_STITCHES");
    EXPECT_EQ((*entries)[0].cover, "ui/covers/01-first-stitches.png");
    EXPECT_EQ((*entries)[0].count, 5);
}

TEST(CollectionIndexTest, ReadsOrRefusesEachText) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The accepted rows fix what the parser tolerates: an empty list, an unknown key holding
    // nested values, and a UTF-8 byte order mark before the bracket. A count of 0 passes while -1
    // and 2.5 are refused.
    const Case cases[] = {
        {"[]", true},
        {" [ {\"folder\": \"01-a\", \"more\": {\"x\": [1, -2.5e3, true, null, \"\\u00e9\"]}} ] ", true},
        {"\xEF\xBB\xBF[{\"folder\":\"01-a\",\"cover\":\"ui/covers/a.png\",\"count\":0}]", true},
        {"", false},
        {"{}", false},
        {"[{\"folder\": \"01-a\"}", false},                     // cut short
        {"[{\"folder\": \"01-a\"},]", false},                   // trailing comma
        {"[{\"nameKey\": \"K\"}]", false},                      // no folder
        {"[{\"folder\": \"01-a\"}, {\"folder\": \"01-a\"}]", false},  // listed twice
        {"[{\"folder\": \"../../etc\"}]", false},
        {"[{\"folder\": \"a/b\"}]", false},
        {"[{\"folder\": \"..\"}]", false},
        {"[{\"folder\": \"\"}]", false},
        {"[{\"folder\": \"01-a\", \"cover\": \"/etc/passwd\"}]", false},
        {"[{\"folder\": \"01-a\", \"cover\": \"ui/../../x.png\"}]", false},
        {"[{\"folder\": \"01-a\", \"count\": 2.5}]", false},
        {"[{\"folder\": \"01-a\", \"count\": -1}]", false},
        {"[{\"folder\": \"01-\\ud800\"}]", false},              // lone surrogate
        {"[{\"folder\": \"01-a\", \"x\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]", false},
        {"[{\"folder\": \"01-a\"}] trailing", false},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        auto entries = CollectionIndex::Parse(c.text, error);
        EXPECT_EQ(entries.has_value(), c.accepted) << c.text << " " << error;
        // Checks both directions: a refusal must give a reason, and an accepted text must leave
        // the error empty.
        EXPECT_EQ(error.empty(), c.accepted) << c.text;
    }
}

}  // namespace
