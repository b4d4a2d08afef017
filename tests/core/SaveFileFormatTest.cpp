// The save files byte for byte: the fixed layout of the main file, the record order and offsets
// of collection files, write -> read -> write round trips, files that other writers lay out
// differently (member order, extra members, other libraries, nulls), and the records that make a
// file unreadable once it has been parsed (wrong classes, wrong types, shared objects).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/NrbfStreamBuilder.h"
#include "core/SaveFileFormat.h"

namespace {

using B = NrbfStreamBuilder;
using Kind = SaveFileFormat::ReadResult::Kind;
using Levels = std::vector<std::optional<LevelImage>>;

// Class names exactly as a class record stores them, with the .NET '+' between outer and nested
// type. Their lengths are part of the layout: this one has 24 characters, which puts the member
// count of the main file at offset 123.
constexpr const char* SAVE_DATA = "ModelController+SaveData";
constexpr const char* SAVE_COLLECTION = "ModelController+SaveCollection";
constexpr const char* LEVEL_IMAGE = "ModelController+LevelImage";

// PixelsCount is taken from the cells themselves, not from width times height, so a 2 x 2 level
// may have three cells. Missing pixels give a count of 0 and stay distinct from an empty array.
LevelImage Level(int32_t width, int32_t height, std::optional<std::vector<bool>> pixels,
                 float percentage) {
    LevelImage level;
    level.Width = width;
    level.Height = height;
    // The size has to be read before the vector is moved from in the next statement; afterwards
    // the parameter no longer holds the cells.
    level.PixelsCount = pixels ? static_cast<int32_t>(pixels->size()) : 0;
    level.Pixels = std::move(pixels);
    level.Percentage = percentage;
    return level;
}

// A nullopt argument means the array is missing and is written as a null; an empty vector is
// written as an array of length 0. Many cases below depend on that difference.
SaveCollection Collection(std::optional<std::vector<bool>> locks, std::optional<Levels> levels) {
    SaveCollection collection;
    collection.IsLevelLocked = std::move(locks);
    collection.Levels = std::move(levels);
    return collection;
}

// Two 2 x 2 levels of three cells each, stitched differently so that swapped ids show.
SaveCollection Example() {
    // The percentages match the share of true cells: two of three in the first level, one of three
    // in the second.
    return Collection(std::vector<bool>{false, true},
                      Levels{Level(2, 2, std::vector<bool>{true, false, true}, 2.0f / 3.0f),
                             Level(2, 2, std::vector<bool>{false, false, true}, 1.0f / 3.0f)});
}

// Collections is left at its default, because the main file carries only these six values.
SaveData MainValues(int32_t collection, int32_t level, bool sound, bool first, bool opened,
                    int32_t launches) {
    SaveData data;
    data.CollectionIndex = collection;
    data.LevelIndex = level;
    data.IsSoundOn = sound;
    data.IsFirstStart = first;
    data.IsCollectionsOpened = opened;
    data.LaunchCount = launches;
    return data;
}

// Collections is not compared, so a test that cares about it has to check it separately.
bool SameMainValues(const SaveData& a, const SaveData& b) {
    return a.CollectionIndex == b.CollectionIndex && a.LevelIndex == b.LevelIndex &&
           a.IsSoundOn == b.IsSoundOn && a.IsFirstStart == b.IsFirstStart &&
           a.IsCollectionsOpened == b.IsCollectionsOpened && a.LaunchCount == b.LaunchCount;
}

// Reads a little-endian value independently of the code under test: the bytes 29 00 00 00 (hex)
// give 41. An offset past the end makes at() throw, which fails the test instead of reading stray
// memory.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        // Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more never
        // shifts into the sign bit of an int.
        value |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

// The member values of a LevelImage record as they follow its class record.
void LevelValues(B& b, const LevelImage& level, std::optional<int32_t> pixelsId) {
    b.I32(level.Width).I32(level.Height).I32(level.PixelsCount);
    // Here the id is only a promise: the caller must write a BoolArray with the same id later in
    // the stream. Without an id a null record takes the place of the reference.
    pixelsId ? b.Ref(*pixelsId) : b.Null();
    b.F32(level.Percentage);
}

// ---------------------------------------------------------------------------------------------
// Layouts

TEST(SaveFileLayoutTest, MainFileIs241BytesWithTheValuesAtFixedOffsets) {
    // The extreme integers and -1 use all four bytes and the sign. The boolean combinations differ
    // between the cases, so two flags written in swapped order would show.
    const SaveData cases[] = {
        SaveData(),  // the default save
        MainValues(7, 3, false, false, false, 41),
        MainValues(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true,
                   false, true, -1),
    };
    for (const SaveData& data : cases) {
        const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveData(data);
        B expected;
        // The expected bytes are built record by record from the values, so a difference in any
        // name, type code or id shows as well, not just one in the values.
        expected.Header(1).Library(2).ClassRecord(1, SAVE_DATA, B::SaveDataMembers());
        expected.I32(data.CollectionIndex).I32(data.LevelIndex);
        expected.U8(data.IsSoundOn).U8(data.IsFirstStart).U8(data.IsCollectionsOpened);
        expected.I32(data.LaunchCount).End();
        ASSERT_EQ(bytes, expected.bytes) << "launch count " << data.LaunchCount;
        // The size has to be asserted before the fixed indices below are used, since operator[]
        // does not check its range.
        ASSERT_EQ(bytes.size(), 241u);

        // The offsets the game's files have always had.
        EXPECT_EQ(bytes[17], 12);  // BinaryLibrary
        // The header takes 17 bytes; the library record then has one byte of type and four of id
        // before this length. With 70 characters of name the record ends at 93, where the class
        // record starts.
        EXPECT_EQ(bytes[22], 70);  // library name length
        EXPECT_EQ(bytes[93], 5);   // ClassWithMembersAndTypes
        // The member count: 93 plus one byte of type, four of object id, one of name length and 24
        // of class name is 123.
        EXPECT_EQ(Int32At(bytes, 123), 6);
        // The primitive type codes in member order: two integers, three booleans, one integer.
        // They follow the six names (82 bytes with their length bytes, from 127) and six one-byte
        // member kinds (from 209).
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 215, bytes.begin() + 221),
                  (std::vector<uint8_t>{8, 8, 1, 1, 1, 8}));
        // The values start here because the type codes end at 221 and four bytes of library id
        // follow. Booleans take one byte each, so the last integer sits at 236, which is not a
        // multiple of four.
        EXPECT_EQ(Int32At(bytes, 225), data.CollectionIndex);
        EXPECT_EQ(Int32At(bytes, 229), data.LevelIndex);
        EXPECT_EQ(bytes[233], data.IsSoundOn ? 1 : 0);
        EXPECT_EQ(bytes[234], data.IsFirstStart ? 1 : 0);
        EXPECT_EQ(bytes[235], data.IsCollectionsOpened ? 1 : 0);
        EXPECT_EQ(Int32At(bytes, 236), data.LaunchCount);
        EXPECT_EQ(bytes[240], 11);  // MessageEnd
    }
}

TEST(SaveFileLayoutTest, ExampleCollectionIs443BytesWithRecordsAtKnownOffsets) {
    const SaveCollection collection = Example();
    // A reference into the collection, which therefore has to outlive it; the expected records use
    // the same cells and percentages that the writer is given.
    const Levels& levels = *collection.Levels;
    B b;
    std::vector<size_t> starts;
    // Must run just before a record is appended, so that the position it notes is where that
    // record starts.
    auto record = [&] { starts.push_back(b.Mark()); };
    record();
    b.Header();
    record();
    b.Library(2);
    record();
    b.ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers()).Ref(3).Ref(4);
    record();
    b.BoolArray(3, {false, true});
    record();
    b.ClassArray(4, 2).Ref(5).Ref(6);
    record();
    b.ClassRecord(5, LEVEL_IMAGE, B::LevelImageMembers());
    LevelValues(b, *levels[0], 7);
    record();
    // The second level names object 5 as the source of its class description, so its record is 30
    // bytes long where the first one, with all names and types, takes 114.
    b.ClassWithId(6, 5);
    LevelValues(b, *levels[1], 8);
    record();
    b.BoolArray(7, *levels[0]->Pixels);
    record();
    b.BoolArray(8, *levels[1]->Pixels);
    record();
    b.End();

    // The gaps are the record sizes. A boolean array has 10 bytes before its cells, so the two
    // locks take 204 to 216 and the three cells of a level 416 to 429.
    EXPECT_EQ(starts, (std::vector<size_t>{0, 17, 93, 204, 216, 272, 386, 416, 429, 442}));
    EXPECT_EQ(SaveFileFormat::WriteSaveCollection(collection), b.bytes);
    EXPECT_EQ(b.bytes.size(), 443u);
}

TEST(SaveFileLayoutTest, EmptyCollectionHasEmptyArraysAndNoLevelRecords) {
    B expected;
    expected.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
    // Empty arrays still take ids 3 and 4 and have records of their own. The size follows from the
    // example: 204 bytes up to the first array, 10 and 46 for the two empty arrays and one for the
    // end.
    expected.Ref(3).Ref(4).BoolArray(3, {}).ClassArray(4, 0).End();
    EXPECT_EQ(SaveFileFormat::WriteSaveCollection(Collection(std::vector<bool>{}, Levels{})),
              expected.bytes);
    EXPECT_EQ(expected.bytes.size(), 261u);
}

// The general record table for n levels: level k is object 5 + k (a ClassWithId of object 5
// after the first) and its cells are object 5 + n + k.
TEST(SaveFileLayoutTest, CollectionsOfAnySizeFollowTheRecordTable) {
    // One level needs no ClassWithId at all, and three and ten show that the ids keep counting.
    // For n = 3 the levels are objects 5, 6 and 7 and their cells are 8, 9 and 10.
    for (int n : {1, 3, 10}) {
        Levels levels;
        std::vector<bool> locks;
        for (int k = 0; k < n; ++k) {
            // Every level has a different number of cells, so an array attached to the wrong level
            // changes the bytes.
            std::vector<bool> cells(static_cast<size_t>(k + 1), false);
            cells[0] = true;
            levels.push_back(Level(k + 1, 1, cells, 1.0f / static_cast<float>(k + 1)));
            locks.push_back(k % 2 == 1);
        }
        B b;
        b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
        b.Ref(3).Ref(4).BoolArray(3, locks).ClassArray(4, n);
        for (int k = 0; k < n; ++k) {
            b.Ref(5 + k);
        }
        // All level records come before the first cell array. Writing each array right after its
        // level would keep the ids valid but change the order of the bytes.
        for (int k = 0; k < n; ++k) {
            // Only the first level carries the class description; the later ones point back to
            // object 5, which must therefore already be in the stream.
            k == 0 ? b.ClassRecord(5, LEVEL_IMAGE, B::LevelImageMembers())
                   : b.ClassWithId(5 + k, 5);
            LevelValues(b, *levels[static_cast<size_t>(k)], 5 + n + k);
        }
        for (int k = 0; k < n; ++k) {
            b.BoolArray(5 + n + k, *levels[static_cast<size_t>(k)]->Pixels);
        }
        b.End();
        EXPECT_EQ(SaveFileFormat::WriteSaveCollection(Collection(locks, levels)), b.bytes)
            << n << " levels";
    }
}

// Missing arrays and records are written as nulls and take no object id, as other writers of
// the format do; runs of missing levels take the shortest null record.
TEST(SaveFileLayoutTest, MissingValuesAreNullsWithoutIds) {
    // A level that is present but has no pixels, in contrast to the missing levels next to it in
    // the array.
    const LevelImage noCells = Level(1, 1, std::nullopt, 0);
    const LevelImage cells = Level(3, 1, std::vector<bool>{true, true, false}, 0.5f);
    SaveCollection collection =
        Collection(std::nullopt, Levels{noCells, std::nullopt, std::nullopt, cells, std::nullopt});
    B b;
    b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
    // The missing lock array uses up no id, so the level array is object 3 here instead of 4.
    b.Null().Ref(3);
    // The two missing levels in the middle become one record with a count, the single one at the
    // end a plain null. The levels that are present take ids 4 and 5, with no gap for the missing
    // ones.
    b.ClassArray(3, 5).Ref(4).Nulls256(2).Ref(5).Null();
    b.ClassRecord(4, LEVEL_IMAGE, B::LevelImageMembers());
    LevelValues(b, noCells, std::nullopt);
    b.ClassWithId(5, 4);
    // The first level has no cells and took no id for them, so these cells are object 6, directly
    // after the two levels.
    LevelValues(b, cells, 6);
    b.BoolArray(6, *cells.Pixels).End();
    EXPECT_EQ(SaveFileFormat::WriteSaveCollection(collection), b.bytes);

    // In a default collection both arrays are missing, which leaves two nulls after the class
    // record and no further object.
    B none;
    none.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
    none.Null().Null().End();
    EXPECT_EQ(SaveFileFormat::WriteSaveCollection(SaveCollection()), none.bytes);
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST(SaveFileRoundTripTest, MainFileValuesSurviveWriteReadWrite) {
    const SaveData cases[] = {
        SaveData(),
        MainValues(1, 2, false, true, false, 3),
        MainValues(-5, 0, true, false, false, -1),
        MainValues(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), false,
                   false, true, std::numeric_limits<int32_t>::max()),
    };
    for (const SaveData& data : cases) {
        const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveData(data);
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(bytes);
        ASSERT_EQ(read.kind, Kind::SaveData) << read.error;
        // The comparison skips Collections, so the next check makes sure that reading a main file
        // leaves it empty.
        EXPECT_TRUE(SameMainValues(read.saveData, data)) << "launch count " << data.LaunchCount;
        EXPECT_TRUE(read.saveData.Collections.empty());
        // Writing what was read has to give the same bytes, which also covers anything the value
        // comparison does not look at.
        EXPECT_EQ(SaveFileFormat::WriteSaveData(read.saveData), bytes);
    }
}

// A fixed pattern that repeats every five cells: true at 0 and 3, false at 1, 2 and 4. For i = 5
// the sum is 35 + 1 = 36, divisible by three, so the pattern starts again there.
std::vector<bool> Pattern(size_t count) {
    std::vector<bool> cells(count);
    for (size_t i = 0; i < count; ++i) {
        cells[i] = (i * 7 + i / 5) % 3 == 0;
    }
    return cells;
}

// A level array that exists but holds only missing entries, which is not the same as a missing
// level array. The count must not be negative, because it is converted to an unsigned size.
Levels NullLevels(int count) {
    return Levels(static_cast<size_t>(count), std::nullopt);
}

TEST(SaveFileRoundTripTest, CollectionsSurviveWriteReadWrite) {
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float infinity = std::numeric_limits<float>::infinity();
    Levels mixed = NullLevels(300);  // runs of 1, 254 and 45 nulls around three records
    // With records at 0, 2 and 257, the nulls are index 1, then 3 to 256 (254 entries) and 258 to
    // 299 (42 entries). Each run has to be counted on its own and end at the next record.
    mixed[0] = Level(4, 4, Pattern(12), 0.25f);
    mixed[2] = Level(5, 2, std::nullopt, 0);
    mixed[257] = Level(1, 1, std::vector<bool>{true}, 1);
    Levels many;
    for (int k = 0; k < 2000; ++k) {
        // The cell counts run from 0 to 8 and start over, so every ninth level has an empty array.
        // The last cell array is object 5 + 2000 + 1999 = 4004, so the ids need more than one
        // byte.
        many.push_back(Level(3, 3, Pattern(static_cast<size_t>(k % 9)), static_cast<float>(k)));
    }
    // The 255 and 256 cases lie on both sides of the largest run the short null record can count
    // in its one byte. In the odd percentages, {} as pixels means missing, while
    // std::vector<bool>{} is an empty array.
    const struct {
        const char* name;
        SaveCollection collection;
    } cases[] = {
        {"example", Example()},
        {"empty", Collection(std::vector<bool>{}, Levels{})},
        {"no lock array", Collection(std::nullopt, Example().Levels)},
        {"no level array", Collection(std::vector<bool>{true}, std::nullopt)},
        {"nothing", SaveCollection()},
        {"one missing level", Collection(std::vector<bool>{false}, NullLevels(1))},
        {"255 missing levels", Collection(std::nullopt, NullLevels(255))},
        {"256 missing levels", Collection(std::nullopt, NullLevels(256))},
        {"missing levels among records", Collection(std::vector<bool>(300, true), mixed)},
        {"a 64 x 64 level",
         Collection(std::vector<bool>{false}, Levels{Level(64, 64, Pattern(4096), 0.3f)})},
        {"2000 levels", Collection(std::vector<bool>(2000, false), many)},
        {"odd percentages",
         Collection(std::vector<bool>{},
                    Levels{Level(1, 1, std::vector<bool>{}, -0.0f), Level(1, 1, {}, denormal),
                           Level(1, 1, {}, infinity), Level(1, 1, {}, -infinity)})},
        {"pixels longer than the count", Collection(std::vector<bool>{}, Levels{[] {
                                                        LevelImage level =
                                                            Level(2, 2, Pattern(9), 0.5f);
                                                        // Level() has set the count to 9; here it is set to
                                                        // 4 while the nine cells stay. Reader and writer
                                                        // have to keep both as they are and must not derive
                                                        // one from the other.
                                                        level.PixelsCount = 4;
                                                        return level;
                                                    }()})},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = SaveFileFormat::WriteSaveCollection(c.collection);
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(bytes);
        // A failed read ends the test here, with its error text, before the collection is used.
        ASSERT_EQ(read.kind, Kind::SaveCollection) << c.name << ": " << read.error;
        EXPECT_EQ(read.collection, c.collection) << c.name;
        // The bytes catch what a value comparison can miss: -0.0f equals 0.0f as a float, but its
        // sign bit is different in the file.
        EXPECT_EQ(SaveFileFormat::WriteSaveCollection(read.collection), bytes) << c.name;
    }
}

// NaN never equals itself, so its bits are compared instead.
TEST(SaveFileRoundTripTest, NaNPercentageKeepsItsBits) {
    // A quiet NaN, the same with the sign bit set, and a signalling one with only the lowest
    // payload bit. A conversion that quiets the last would turn it into 0x7fc00001.
    for (uint32_t bits : {0x7fc00000u, 0xffc00000u, 0x7f800001u}) {
        float nan = 0;
        // Copying the bytes keeps the bit pattern; a cast from the integer would convert its
        // numeric value instead.
        std::memcpy(&nan, &bits, 4);
        const auto bytes = SaveFileFormat::WriteSaveCollection(
            Collection(std::vector<bool>{}, Levels{Level(1, 1, std::vector<bool>{}, nan)}));
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(bytes);
        ASSERT_EQ(read.kind, Kind::SaveCollection) << read.error;
        uint32_t readBits = 0;
        std::memcpy(&readBits, &(*read.collection.Levels)[0]->Percentage, 4);
        EXPECT_EQ(readBits, bits);
        EXPECT_EQ(SaveFileFormat::WriteSaveCollection(read.collection), bytes);
    }
}

// ---------------------------------------------------------------------------------------------
// Files laid out by other writers

struct ReadCase {
    const char* name;
    // Fills an empty builder with a whole stream. A std::function lets the cases capture the
    // expected levels by reference.
    std::function<void(B&)> build;
};

// Given in place of the library name that the builder uses by default. The cases with it expect
// the same values, so a class has to be recognised by its own name, whatever library it belongs
// to.
constexpr const char* OTHER_LIBRARY =
    "Other.Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef";

TEST(SaveFileReadTest, MainFilesOfOtherWritersGiveTheSameValues) {
    const SaveData expected = MainValues(4, 9, false, true, false, 12);
    const ReadCase cases[] = {
        {"members in reverse order",
         [](B& b) {
             std::vector<B::Member> members = B::SaveDataMembers();
             // Names and types are turned round together, so the class record stays consistent and
             // only the order is unusual. The values below have to follow it, from LaunchCount 12
             // to CollectionIndex 4.
             std::reverse(members.begin(), members.end());
             b.Header().Library(2).ClassRecord(1, SAVE_DATA, members);
             b.I32(12).U8(0).U8(1).U8(0).I32(9).I32(4).End();
         }},
        {"extra members of every kind between ours",
         [](B& b) {
             // The reader has to step over each unknown member by its exact size: eight bytes for
             // PlayTime, a whole string record for PlayerName. One wrong size would shift every
             // value after it.
             b.Header().Library(2).ClassRecord(
                 1, SAVE_DATA,
                 {B::Prim("PlayTime", B::P_INT64), B::Prim("CollectionIndex", B::P_INT32),
                  B::String("PlayerName"), B::Prim("LevelIndex", B::P_INT32),
                  B::Prim("Zoom", B::P_DOUBLE), B::Prim("IsSoundOn", B::P_BOOL),
                  B::PrimArray("Seen", B::P_BOOL), B::Prim("IsFirstStart", B::P_BOOL),
                  B::Class("Friend", SAVE_DATA, 2), B::Prim("IsCollectionsOpened", B::P_BOOL),
                  B::String("Motto"), B::Prim("LaunchCount", B::P_INT32)});
             b.I64(123456789012).I32(4).ObjectString(2 + 1, "Ann").I32(9).F64(1.5).U8(0);
             // Seen refers forward to array 4, which only follows after the root. Friend is a
             // null, and its type is the save class itself, which must not be mistaken for the
             // root.
             b.Ref(4).U8(1).Null().U8(0).Ref(3).I32(12);  // Motto: the same string again
             b.BoolArray(4, {true, false}).End();
         }},
        {"another library, library id and root id",
         [](B& b) {
             // The root has to be found through the id in the header, since object 1 does not
             // exist here. The last argument of ClassRecord ties the class to library 7.
             b.Header(42)
                 .Library(7, OTHER_LIBRARY)
                 .ClassRecord(42, SAVE_DATA, B::SaveDataMembers(), 7);
             b.I32(4).I32(9).U8(0).U8(1).U8(0).I32(12).End();
         }},
        {"bytes after the end of the stream",
         [](B& b) {
             b.Header().Library(2).ClassRecord(1, SAVE_DATA, B::SaveDataMembers());
             // Two stray bytes after the end record; reading has to stop at that record and not
             // take them for more records.
             b.I32(4).I32(9).U8(0).U8(1).U8(0).I32(12).End().U8(0xff).U8(0x05);
         }},
    };
    for (const ReadCase& c : cases) {
        B b;
        c.build(b);
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(b.bytes);
        ASSERT_EQ(read.kind, Kind::SaveData) << c.name << ": " << read.error;
        EXPECT_TRUE(SameMainValues(read.saveData, expected)) << c.name;
    }
}

TEST(SaveFileReadTest, CollectionFilesOfOtherWritersGiveTheSameRecords) {
    const SaveCollection expected = Example();
    const Levels& levels = *expected.Levels;
    const ReadCase cases[] = {
        {"members in another order, objects before the root",
         [&](B& b) {
             // Pixels arrays first, then the levels with shuffled members, then the root.
             b.Header(10)
                 .Library(2)
                 .BoolArray(1, *levels[1]->Pixels)
                 .BoolArray(2, *levels[0]->Pixels);
             // The cells of the second level are object 1 and those of the first are object 2, so
             // matching arrays to levels by position instead of by id would swap them.
             b.ClassRecord(3, LEVEL_IMAGE,
                           {B::Prim("Percentage", B::P_SINGLE), B::PrimArray("Pixels", B::P_BOOL),
                            B::Prim("PixelsCount", B::P_INT32), B::Prim("Height", B::P_INT32),
                            B::Prim("Width", B::P_INT32)});
             b.F32(levels[0]->Percentage).Ref(2).I32(3).I32(2).I32(2);
             // A ClassWithId takes over the member order of the record it names, so these values
             // are shuffled in the same way as those of object 3.
             b.ClassWithId(4, 3).F32(levels[1]->Percentage).Ref(1).I32(3).I32(2).I32(2);
             b.ClassRecord(10, SAVE_COLLECTION,
                           {B::Class("Levels", "ModelController+LevelImage[]", 2),
                            B::PrimArray("IsLevelLocked", B::P_BOOL)});
             // The root comes after the levels and before its own two arrays, so references have
             // to be resolved in both directions, once all objects are known.
             b.Ref(11).Ref(12).ClassArray(11, 2).Ref(3).Ref(4).BoolArray(12, {false, true}).End();
         }},
        {"extra members, every level with its own class record",
         [&](B& b) {
             std::vector<B::Member> members = B::SaveCollectionMembers();
             members.insert(members.begin(), B::Prim("Version", B::P_INT32));
             members.push_back(B::String("Title"));
             b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, members);
             // The 3 is the value of Version and no id. Title is stored in place as object 5,
             // which moves the levels to 6 and 7 and their cells to 8 and 9.
             b.I32(3).Ref(3).Ref(4).ObjectString(5, "Animals").BoolArray(3, {false, true});
             b.ClassArray(4, 2).Ref(6).Ref(7);
             std::vector<B::Member> level = B::LevelImageMembers();
             level.push_back(B::Prim("Colour", B::P_INT32));
             for (int k = 0; k < 2; ++k) {
                 b.ClassRecord(6 + k, LEVEL_IMAGE, level);
                 LevelValues(b, *levels[static_cast<size_t>(k)], 8 + k);
                 // Colour was added behind the other members, so its value comes after the five
                 // from LevelValues, once for each level.
                 b.I32(0x00ff00);
             }
             b.BoolArray(8, *levels[0]->Pixels).BoolArray(9, *levels[1]->Pixels).End();
         }},
        {"another library for the classes and one for the array type",
         [&](B& b) {
             b.Header().Library(5, OTHER_LIBRARY).Library(9, "Arrays");
             // The argument 9 puts the array type named by the Levels member into the second
             // library, while the class itself belongs to library 5.
             b.ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers(9), 5).Ref(3).Ref(4);
             b.BoolArray(3, {false, true}).ClassArray(4, 2, LEVEL_IMAGE, 5).Ref(6).Ref(7);
             b.ClassRecord(6, LEVEL_IMAGE, B::LevelImageMembers(), 5);
             LevelValues(b, *levels[0], 8);
             b.ClassWithId(7, 6);
             LevelValues(b, *levels[1], 9);
             b.BoolArray(8, *levels[0]->Pixels).BoolArray(9, *levels[1]->Pixels).End();
         }},
        {"true stored as bytes other than 1",
         [&](B& b) {
             b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
             // Written byte by byte, because the stored values matter: 0 and 2 have to read as
             // false and true. Comparing with 1 would turn the second lock into false.
             b.Ref(3).Ref(4).U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(2).U8(B::P_BOOL).U8(0).U8(2);
             b.ClassArray(4, 2).Ref(5).Ref(6).ClassRecord(5, LEVEL_IMAGE, B::LevelImageMembers());
             LevelValues(b, *levels[0], 7);
             b.ClassWithId(6, 5);
             LevelValues(b, *levels[1], 8);
             // The bytes 0x80, 0 and 0xff have to give true, false, true, the cells of the first
             // level.
             b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(7).I32(3).U8(B::P_BOOL).U8(0x80).U8(0).U8(0xff);
             b.BoolArray(8, *levels[1]->Pixels).End();
         }},
        {"the lock array as a general array of booleans",
         [&](B& b) {
             b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
             b.Ref(3).Ref(4);
             // The same two locks in the more general array record: object 3, a single dimension
             // of length 2, boolean elements. The reader has to accept both record kinds for a
             // list of booleans.
             b.U8(B::BINARY_ARRAY).I32(3).U8(0).I32(1).I32(2).U8(B::T_PRIMITIVE).U8(B::P_BOOL);
             b.U8(0).U8(1);
             b.ClassArray(4, 2).Ref(5).Ref(6).ClassRecord(5, LEVEL_IMAGE, B::LevelImageMembers());
             LevelValues(b, *levels[0], 7);
             b.ClassWithId(6, 5);
             LevelValues(b, *levels[1], 8);
             b.BoolArray(7, *levels[0]->Pixels).BoolArray(8, *levels[1]->Pixels).End();
         }},
    };
    for (const ReadCase& c : cases) {
        B b;
        c.build(b);
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(b.bytes);
        ASSERT_EQ(read.kind, Kind::SaveCollection) << c.name << ": " << read.error;
        EXPECT_EQ(read.collection, expected) << c.name;
    }
}

TEST(SaveFileReadTest, NullReferencesReadAsMissingValues) {
    B b;
    b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
    // Three entries with the only level in the middle, so dropping the nulls would change both the
    // size and the position of the level.
    b.Null().Ref(3).ClassArray(3, 3).Null().Ref(4).Null();
    // PixelsCount is 3 although the pixels are null; it has to be read as stored and not reset to
    // 0.
    b.ClassRecord(4, LEVEL_IMAGE, B::LevelImageMembers()).I32(2).I32(2).I32(3).Null().F32(0).End();
    const SaveFileFormat::ReadResult read = SaveFileFormat::Read(b.bytes);
    ASSERT_EQ(read.kind, Kind::SaveCollection) << read.error;
    EXPECT_FALSE(read.collection.IsLevelLocked);
    ASSERT_TRUE(read.collection.Levels);
    const Levels& levels = *read.collection.Levels;
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_FALSE(levels[0]);
    ASSERT_TRUE(levels[1]);
    EXPECT_EQ(levels[1]->PixelsCount, 3);
    EXPECT_FALSE(levels[1]->Pixels);
    EXPECT_FALSE(levels[2]);

    // The reverse case: the locks are there and the level array is missing.
    B noLevels;
    noLevels.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
    noLevels.Ref(3).Null().BoolArray(3, {true}).End();
    const SaveFileFormat::ReadResult second = SaveFileFormat::Read(noLevels.bytes);
    ASSERT_EQ(second.kind, Kind::SaveCollection) << second.error;
    EXPECT_EQ(second.collection.IsLevelLocked, std::vector<bool>{true});
    EXPECT_FALSE(second.collection.Levels);
}

// ---------------------------------------------------------------------------------------------
// Well-formed streams that are no save files

struct UnreadableCase {
    const char* name;
    std::function<void(B&)> build;
    // Compared as a substring, so a case passes only if the file was refused for the intended
    // reason and not by some other check.
    const char* reason;  // a part of the error text
};

// A collection stream up to the root's member values, for the cases to finish.
void CollectionRoot(B& b) {
    // Two member values have to follow, IsLevelLocked and then Levels, and after them the objects
    // they refer to and the end record.
    b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
}

// One 1 x 1 level record (id `id`) whose Pixels is the object `pixelsId`.
void OneLevel(B& b, int32_t id, int32_t pixelsId) {
    // Carries the full class record, so a ClassWithId may name this level afterwards. The cell
    // array is not written here; the case has to add it or point to an object of another kind.
    b.ClassRecord(id, LEVEL_IMAGE, B::LevelImageMembers())
        .I32(1)
        .I32(1)
        .I32(1)
        .Ref(pixelsId)
        .F32(0);
}

TEST(SaveFileReadTest, StreamsThatHoldNoSaveRecordAreUnreadable) {
    const UnreadableCase cases[] = {
        {"root of another class",
         [](B& b) {
             b.Header().Library(2).ClassRecord(1, "ModelController+Settings",
                                               {B::Prim("Volume", B::P_INT32)});
             b.I32(3).End();
         },
         "another class"},
        {"class name differing only in case",
         [](B& b) {
             b.Header().Library(2).ClassRecord(1, "modelcontroller+savedata", B::SaveDataMembers());
             b.I32(0).I32(0).U8(1).U8(1).U8(1).I32(0).End();
         },
         "another class"},
        {"root that is an array", [](B& b) { b.Header(3).Library(2).BoolArray(3, {true}).End(); },
         "not a class"},
        {"root id naming no object",
         [](B& b) {
             // Object 1 is a complete save record, but the header names object 9. The reader must
             // not fall back on the first object it finds.
             b.Header(9).Library(2).ClassRecord(1, SAVE_DATA, B::SaveDataMembers());
             b.I32(0).I32(0).U8(1).U8(1).U8(1).I32(0).End();
         },
         "root object is missing"},
        {"member missing",
         [](B& b) {
             std::vector<B::Member> members = B::SaveDataMembers();
             // LaunchCount is dropped from the values as well, so the stream still parses and the
             // missing member is the only thing wrong.
             members.pop_back();
             b.Header().Library(2).ClassRecord(1, SAVE_DATA, members);
             b.I32(0).I32(0).U8(1).U8(1).U8(1).End();
         },
         "LaunchCount is missing"},
        {"member of another primitive type",
         [](B& b) {
             std::vector<B::Member> members = B::SaveDataMembers();
             // The value is written with eight bytes to match, so the stream stays in step and the
             // declared type is what gets refused, even though 0 would fit.
             members[0].primitive = B::P_INT64;
             b.Header().Library(2).ClassRecord(1, SAVE_DATA, members);
             b.I64(0).I32(0).U8(1).U8(1).U8(1).I32(0).End();
         },
         "CollectionIndex has another type"},
        {"member twice",
         [](B& b) {
             std::vector<B::Member> members = B::SaveDataMembers();
             // The two values contradict each other, 1 first and 0 at the end; the file is refused
             // instead of letting one of them win.
             members.push_back(B::Prim("IsSoundOn", B::P_BOOL));
             b.Header().Library(2).ClassRecord(1, SAVE_DATA, members);
             b.I32(0).I32(0).U8(1).U8(1).U8(1).I32(0).U8(0).End();
         },
         "IsSoundOn appears twice"},
        {"lock array stored as a primitive",
         [](B& b) {
             // The lock member is a single boolean stored in place, while the Levels member keeps
             // its usual type, so the error must name IsLevelLocked.
             b.Header().Library(2).ClassRecord(
                 1, SAVE_COLLECTION,
                 {B::Prim("IsLevelLocked", B::P_BOOL), B::SaveCollectionMembers()[1]});
             b.U8(1).Null().End();
         },
         "IsLevelLocked has another type"},
        {"reference to an object not in the file",
         [](B& b) {
             CollectionRoot(b);
             b.Ref(3).Null().End();
         },
         "missing object"},
        {"lock array of integers",
         [](B& b) {
             CollectionRoot(b);
             b.Ref(3).Null();
             b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(1).U8(B::P_INT32).I32(1).End();
         },
         "not an array of booleans"},
        {"lock array that is a string",
         [](B& b) {
             CollectionRoot(b);
             b.Ref(3).Null().ObjectString(3, "yes").End();
         },
         "not an array of booleans"},
        {"level array of booleans",
         [](B& b) {
             CollectionRoot(b);
             // An array of the right shape with the wrong elements: an array of booleans is valid
             // for locks or pixels but not for levels.
             b.Null().Ref(3).BoolArray(3, {true}).End();
         },
         "not an array of level records"},
        {"level of another class",
         [](B& b) {
             CollectionRoot(b);
             b.Null().Ref(3).ClassArray(3, 1).Ref(4);
             b.ClassRecord(4, "ModelController+Other", {B::Prim("Width", B::P_INT32)}).I32(1).End();
         },
         "not a level record"},
        {"level that is an array",
         [](B& b) {
             CollectionRoot(b);
             b.Null().Ref(3).ClassArray(3, 1).Ref(4).BoolArray(4, {}).End();
         },
         "not a level record"},
        {"pixels that are a string",
         [](B& b) {
             CollectionRoot(b);
             b.Null().Ref(3).ClassArray(3, 1).Ref(4);
             OneLevel(b, 4, 5);
             b.ObjectString(5, "x").End();
         },
         "Pixels is not an array of booleans"},
        {"two levels sharing one cell array",
         [](B& b) {
             // The collection holds its arrays by value, so sharing could not be kept after
             // reading. Array 6 is referred to by both levels, and the second reference makes the
             // file unreadable.
             CollectionRoot(b);
             b.Null().Ref(3).ClassArray(3, 2).Ref(4).Ref(5);
             OneLevel(b, 4, 6);
             b.ClassWithId(5, 4).I32(1).I32(1).I32(1).Ref(6).F32(0).BoolArray(6, {true}).End();
         },
         "referred to twice"},
        {"one level listed twice",
         [](B& b) {
             CollectionRoot(b);
             // The same rule applies to whole level records: object 4 fills both entries of the
             // array.
             b.Null().Ref(3).ClassArray(3, 2).Ref(4).Ref(4);
             OneLevel(b, 4, 5);
             b.BoolArray(5, {true}).End();
         },
         "referred to twice"},
        {"lock array used as cells too",
         [](B& b) {
             CollectionRoot(b);
             // The two uses are of different kinds here, once as locks and once as pixels, and the
             // array would be valid for either of them alone.
             b.Ref(3).Ref(4).BoolArray(3, {true}).ClassArray(4, 1).Ref(5);
             OneLevel(b, 5, 3);
             b.End();
         },
         "referred to twice"},
        {"level array holding itself",
         [](B& b) {
             CollectionRoot(b);
             // The reference from the root is the first use of array 3 and its own entry the
             // second, so a cycle ends in an error instead of endless reading.
             b.Null().Ref(3).ClassArray(3, 1).Ref(3).End();
         },
         "referred to twice"},
        {"cells that are the root",
         [](B& b) {
             CollectionRoot(b);
             b.Null().Ref(3).ClassArray(3, 1).Ref(4);
             // Nothing in the stream refers to object 1 before this, but being the root already
             // counts as a use.
             OneLevel(b, 4, 1);
             b.End();
         },
         "referred to twice"},
    };
    for (const UnreadableCase& c : cases) {
        B b;
        c.build(b);
        const SaveFileFormat::ReadResult read = SaveFileFormat::Read(b.bytes);
        // Not an assertion that ends the test, so the remaining cases still run and the error text
        // is checked as well.
        EXPECT_EQ(read.kind, Kind::Unreadable) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos)
            << c.name << ": \"" << read.error << "\"";
    }
}

}  // namespace
