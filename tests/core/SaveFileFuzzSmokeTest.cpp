// A short, deterministic stand-in for the save-file fuzzer that runs with every test run (and so
// under the sanitizers): thousands of damaged copies of real save files - flipped bits, cut
// ends, overwritten lengths, repeated or dropped spans - must each read as unreadable with a
// reason, or as a record that the writer turns into a file reading back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "core/SaveFileFormat.h"

namespace {

using Kind = SaveFileFormat::ReadResult::Kind;

std::vector<std::vector<uint8_t>> Seeds() {
    SaveCollection collection;
    collection.IsLevelLocked = std::vector<bool>{false, false, true, true};
    collection.Levels.emplace();
    for (int k = 0; k < 4; ++k) {
        if (k == 2) {
            collection.Levels->emplace_back();  // a missing level
            continue;
        }
        LevelImage level;
        level.Width = 3;
        level.Height = 2;
        level.PixelsCount = 5;
        level.Pixels = std::vector<bool>{true, false, k == 1, true, false};
        level.Percentage = 0.4f;
        collection.Levels->push_back(level);
    }
    SaveCollection empty;
    empty.IsLevelLocked.emplace();
    empty.Levels.emplace();
    SaveData data;
    data.LaunchCount = 5;
    return {SaveFileFormat::WriteSaveData(data), SaveFileFormat::WriteSaveCollection(collection),
            SaveFileFormat::WriteSaveCollection(empty)};
}

// One random change of the kinds a damaged file shows.
void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random) {
    auto below = [&](size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    const size_t at = below(bytes.size());
    switch (below(6)) {
        case 0:  // flip one bit
            bytes[at] ^= static_cast<uint8_t>(1u << below(8));
            break;
        case 1:  // cut the end off
            bytes.resize(at);
            break;
        case 2: {  // overwrite four bytes with a length that lies
            static const uint32_t LENGTHS[] = {0,          1,          0x7f,       0x80,
                                               0xff,       0x100,      0xffff,     0x10000,
                                               0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe};
            const uint32_t value =
                random() % 2 ? LENGTHS[below(std::size(LENGTHS))] : static_cast<uint32_t>(random());
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
            }
            break;
        }
        case 3:  // one byte set to a record kind or type code
            bytes[at] = static_cast<uint8_t>(below(18));
            break;
        case 4: {  // a span repeated
            const size_t length = std::min<size_t>(below(40) + 1, bytes.size() - at);
            const std::vector<uint8_t> span(bytes.begin() + static_cast<long>(at),
                                            bytes.begin() + static_cast<long>(at + length));
            bytes.insert(bytes.begin() + static_cast<long>(below(bytes.size())), span.begin(),
                         span.end());
            break;
        }
        default: {  // a span dropped
            const size_t length = std::min<size_t>(below(40) + 1, bytes.size() - at);
            bytes.erase(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(at + length));
            break;
        }
    }
}

TEST(SaveFileFuzzSmokeTest, DamagedFilesAreUnreadableOrReadConsistently) {
    std::mt19937 random(20240611);
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    int unreadable = 0;
    int read = 0;
    for (int round = 0; round < 6000; ++round) {
        std::vector<uint8_t> bytes = seeds[static_cast<size_t>(round) % seeds.size()];
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes && !bytes.empty(); ++i) {
            Mutate(bytes, random);
        }
        const SaveFileFormat::ReadResult result = SaveFileFormat::Read(bytes);
        if (result.kind == Kind::Unreadable) {
            ASSERT_FALSE(result.error.empty()) << "round " << round;
            ++unreadable;
            continue;
        }
        ++read;
        // What was accepted is a record the game can write and read back unchanged.
        const std::vector<uint8_t> rewritten =
            result.kind == Kind::SaveData ? SaveFileFormat::WriteSaveData(result.saveData)
                                          : SaveFileFormat::WriteSaveCollection(result.collection);
        const SaveFileFormat::ReadResult again = SaveFileFormat::Read(rewritten);
        ASSERT_EQ(again.kind, result.kind) << "round " << round << ": " << again.error;
        const std::vector<uint8_t> third =
            again.kind == Kind::SaveData ? SaveFileFormat::WriteSaveData(again.saveData)
                                         : SaveFileFormat::WriteSaveCollection(again.collection);
        ASSERT_EQ(third, rewritten) << "round " << round;
    }
    // Both outcomes must occur, or the mutations are too mild or too wild to test anything.
    EXPECT_GT(unreadable, 1000);
    EXPECT_GT(read, 100);
}

}  // namespace
