// The drawer's names and covers: the collections index, its English names, and folders it
// does not list.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/headless/LogCapture.h"
#include "game/GameScene.h"
#include "game/MenuScreen.h"
#include "menu/CollectionCards.h"

namespace {

// Checks the collection index from two sides: the shipped assets, whose folders are turned into
// entries, and short JSON texts handed straight to Parse. A list that Parse refuses comes back
// with no entries, while Find still answers for a folder the index lacks.
TEST(CollectionCards, EveryShippedCollectionHasAnEnglishNameAndACover) {
    LogCapture log;
    const std::string assets = STITCH_ASSETS_DIR;
    const auto folders = GameScene::FindCollections(assets);
    const auto entries = MenuScreen::CollectionEntries(assets, folders);
    ASSERT_EQ(entries.size(), folders.size());
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.name.empty());
        EXPECT_FALSE(entry.nameKey.empty()) << entry.folder;
        EXPECT_TRUE(std::filesystem::exists(assets + "/" + entry.cover)) << entry.cover;
    }
    // Tied to the order of the entries: a collection placed before the fourth would shift this
    // one.
    EXPECT_EQ(entries[3].name, "Sea life");
}

TEST(CollectionCards, NamesFromKeysAndFromUnlistedFolders) {
    LogCapture log;
    EXPECT_EQ(CollectionCards::NameOfKey("COLLECTION_BIRDS_AND_BUGS"), "Birds and bugs");
    const CollectionCards index = CollectionCards::Parse(
        R"([{"folder": "01-a", "nameKey": "COLLECTION_A", "cover": "ui/covers/01-a.png"}])", "test");
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].name, "A");
    EXPECT_EQ(index.entries[0].cover, "ui/covers/01-a.png");
    // Covers come from the assets only: a list that points outside is refused as a whole.
    EXPECT_TRUE(CollectionCards::Parse(
                    R"([{"folder": "01-a", "nameKey": "COLLECTION_A", "cover": "../../etc/passwd"}])",
                    "test")
                    .entries.empty());
    // With no entry to read, the name comes from the folder: "15-my-pictures" loses its path and
    // number, its hyphens become spaces and the first letter a capital. The cover stays empty.
    const auto unlisted = index.Find("collections/15-my-pictures");
    EXPECT_EQ(unlisted.name, "My pictures");
    EXPECT_TRUE(unlisted.cover.empty());
    EXPECT_TRUE(CollectionCards::Parse("{broken", "test").entries.empty());
}

}  // namespace
