// The stream reader against hostile input: record kinds it does not accept, files cut short at
// every length, counts and lengths that claim more than the file holds, and the other malformed
// records a damaged save could contain. Each must end as an unreadable file with a short reason,
// without crashing and without allocating for what a length merely claims.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/NrbfReader.h"
#include "core/NrbfStreamBuilder.h"
#include "core/SaveFileFormat.h"

namespace {

using B = NrbfStreamBuilder;
using Kind = SaveFileFormat::ReadResult::Kind;

// .NET writes a nested class as Outer+Inner; the reader's input carries the names in this form.
constexpr const char* SAVE_COLLECTION = "ModelController+SaveCollection";
constexpr const char* LEVEL_IMAGE = "ModelController+LevelImage";

// An error fit for one log line.
void ExpectShortReason(const std::string& error, const std::string& context) {
    EXPECT_FALSE(error.empty()) << context;
    EXPECT_LT(error.size(), 80u) << context << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << context;
}

// An empty result means that the stream parsed, so a test can compare one string for both
// outcomes.
std::string ParseError(const std::vector<uint8_t>& bytes) {
    NrbfReader reader;
    return reader.Parse(bytes) ? std::string() : reader.Error();
}

// Files of every shape the game writes, plus a stream with the records other writers add.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ValidFiles() {
    // Three small levels whose first pixel differs between the first level and the others. The two
    // variants built from it add nulls in the places where the format allows them.
    SaveCollection example;
    example.IsLevelLocked = std::vector<bool>{false, true, true};
    // Levels is optional; it needs an empty list in it before anything can be appended.
    example.Levels.emplace();
    for (int k = 0; k < 3; ++k) {
        LevelImage level;
        level.Width = 2;
        level.Height = 2;
        level.PixelsCount = 3;
        level.Pixels = std::vector<bool>{k == 0, true, false};
        level.Percentage = 0.5f;
        example.Levels->push_back(level);
    }
    SaveCollection withNulls = example;
    withNulls.IsLevelLocked.reset();
    // 300 nulls in a row are more than a run with a one-byte count can express, so the file also
    // exercises the longer form. The list then holds 303 entries, with nulls from index 1 to 300.
    withNulls.Levels->insert(withNulls.Levels->begin() + 1, 300, std::nullopt);
    (*withNulls.Levels)[0]->Pixels.reset();

    B other;
    // A collection as another writer might store it, with the extra members Title and Seed. The
    // values that follow must come in the order in which the members are declared.
    other.Header().Library(2).ClassRecord(
        1, SAVE_COLLECTION,
        {B::String("Title"), B::PrimArray("IsLevelLocked", B::P_BOOL),
         B::Class("Levels", "ModelController+LevelImage[]", 2), B::Prim("Seed", B::P_INT64)});
    // Title is stored in place as object 3. Refs 4 and 5 point forward to records that appear only
    // later, so the reader cannot resolve a reference at the moment it reads it.
    other.ObjectString(3, "Garden").Ref(4).Ref(5).I64(-7).BoolArray(4, {true});
    // The run of two nulls, the reference and the single null fill exactly the four elements
    // claimed.
    other.ClassArray(5, 4).Nulls256(2).Ref(6).Null();
    other.ClassRecord(6, LEVEL_IMAGE, B::LevelImageMembers()).I32(1).I32(1).I32(1).Ref(7).F32(1);
    other.BoolArray(7, {true}).End();

    return {{"main file", SaveFileFormat::WriteSaveData(SaveData())},
            {"collection", SaveFileFormat::WriteSaveCollection(example)},
            {"collection with nulls", SaveFileFormat::WriteSaveCollection(withNulls)},
            {"other writer's collection", other.bytes}};
}

TEST(NrbfReaderTest, EveryShorterPrefixOfAFileIsUnreadable) {
    for (const auto& [name, bytes] : ValidFiles()) {
        // The whole file must be readable first, or the failures of its prefixes would prove
        // nothing.
        ASSERT_NE(SaveFileFormat::Read(bytes).kind, Kind::Unreadable) << name;
        // Runs from the empty file up to one byte short. That last prefix lacks only the end
        // record, so a file is not accepted without it.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const SaveFileFormat::ReadResult read =
                SaveFileFormat::Read(std::span<const uint8_t>(bytes.data(), length));
            ASSERT_EQ(read.kind, Kind::Unreadable) << name << " cut to " << length;
            ExpectShortReason(read.error, std::string(name) + " cut to " + std::to_string(length));
        }
    }
}

// Where a record may stand, which kinds the reader takes there, and a stream with the kind
// `k` put in that place.
struct Place {
    // Names the place in failure messages; the accepted set and the error text below must match
    // what the reader does in that place.
    const char* name;
    std::set<int> accepted;
    const char* rejection;  // the error for the other kinds, after "record kind <k> "
    std::function<void(B&, uint8_t)> build;
};

TEST(NrbfReaderTest, RecordKindsOutsideTheAcceptedSetAreUnreadable) {
    const Place places[] = {
        {"between records",
         {1, 5, 6, 7, 11, 12, 15},
         "is not supported here",
         [](B& b, uint8_t k) { b.Header().Library(2).U8(k).I32(1).I32(1).I32(1).End(); }},
        {"as a class member's value",
         {6, 9, 10, 13, 14},
         "is not supported inside an object",
         [](B& b, uint8_t k) {
             // The record stands where the value of the first member is expected. The integers
             // after it are only filler, as the kind byte alone decides the refusal.
             b.Header().Library(2).ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers());
             b.U8(k).I32(1).I32(1).I32(1).End();
         }},
        {"as an array element",
         {6, 9, 10, 13, 14},
         "is not supported inside an object",
         [](B& b, uint8_t k) { b.Header().Library(2).ClassArray(1, 2).U8(k).I32(1).End(); }},
    };
    for (const Place& place : places) {
        // The kind is one byte, so this goes through every value it can have.
        for (int k = 0; k < 256; ++k) {
            B b;
            place.build(b, static_cast<uint8_t>(k));
            const std::string error = ParseError(b.bytes);
            const std::string expected = "record kind " + std::to_string(k) + " " + place.rejection;
            if (place.accepted.count(k)) {
                // An accepted kind may still fail, because the filler is rarely a valid body for
                // it. It only must not fail for its kind.
                EXPECT_NE(error, expected) << place.name << ", kind " << k;
                continue;
            }
            EXPECT_EQ(error, expected) << place.name << ", kind " << k;
            // The same bytes go through the save file layer too, which must turn the reader's
            // error into an unreadable file with a short reason.
            const SaveFileFormat::ReadResult read = SaveFileFormat::Read(b.bytes);
            EXPECT_EQ(read.kind, Kind::Unreadable) << place.name << ", kind " << k;
            ExpectShortReason(read.error, place.name);
        }
    }
}

// One stream to build and the exact error it must give. The builder adds to what Start has
// written.
struct StreamCase {
    const char* name;
    std::function<void(B&)> build;
    const char* error;  // empty: the stream parses
};

// The header and the library, which every case starts with.
B Start() {
    B b;
    // Takes id 2 for the library, so the cases give their own objects other ids.
    b.Header().Library(2);
    return b;
}

// A bool array record whose length field says `length`, followed by `present` cells.
void BoolArrayClaiming(B& b, int32_t length, int present) {
    // Writes the fields one by one, because here the length has to be able to disagree with the
    // cells that follow.
    b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(length).U8(B::P_BOOL);
    for (int i = 0; i < present; ++i) {
        b.U8(1);
    }
}

// A one-dimensional array of level records whose length field says `length`.
void ClassArrayClaiming(B& b, int32_t id, int32_t length) {
    // Writes only the head of the array; the calling case adds the elements, or leaves them out.
    b.ClassArray(id, length);
}

// Lengths are never taken on trust: a claim beyond the bytes left fails before anything is
// allocated for it (an allocation of what these lengths claim would abort the test), and the
// pairs of cases show the limit is exact, not a guard against absurd values only.
TEST(NrbfReaderTest, LengthsBeyondTheBytesLeftAreUnreadable) {
    constexpr int32_t MAX = 0x7fffffff;
    const auto extra = static_cast<int32_t>(NrbfReader::MAX_EXTRA_SLOTS);
    // The string cases at the end spell their length in groups of seven bits, lowest first, with
    // the high bit set while more follow. Four times 0xff and then 0x07 give 2^31 - 1. A fifth
    // group of 0x10 stands for 2^32, beyond the range, and a fifth group that still asks for a
    // sixth is refused as well.
    const StreamCase cases[] = {
        {"bool array of 2^31 - 1 cells",
         [](B& b) {
             BoolArrayClaiming(b, MAX, 2);
             b.End();
         },
         "file ends early"},
        {"bool array one cell longer than the file",
         [](B& b) {
             // Five cells are claimed and four bytes are left, so the claim misses by just one.
             BoolArrayClaiming(b, 5, 3);  // three cells and the end record: 4 bytes
             b.End();
         },
         "file ends early"},
        {"bool array exactly as long as its cells",
         [](B& b) {
             // The same record with an honest length parses, which shows that the check does not
             // refuse too early.
             BoolArrayClaiming(b, 3, 3);
             b.End();
         },
         ""},
        {"64-bit array whose size overflows 32 bits",
         [](B& b) {
             // 0x20000001 values of 8 bytes are 0x100000008 bytes. Cut to 32 bits that would be 8,
             // just the one value present, so the size must be worked out in a wider type.
             b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(0x20000001).U8(B::P_INT64).I64(1).End();
         },
         "file ends early"},
        {"negative array length",
         [](B& b) { b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(-1).U8(B::P_BOOL).End(); },
         "negative array length"},
        {"level array of 2^31 - 1 records",
         [](B& b) {
             ClassArrayClaiming(b, 3, MAX);
             b.Ref(4).End();
         },
         "more values than the file can hold"},
        {"negative level array length",
         [](B& b) {
             ClassArrayClaiming(b, 3, -5);
             b.End();
         },
         "negative array length"},
        {"nulls filling the largest array the allowance permits",
         [extra](B& b) {
             // Left after the array head: the null run (5 bytes) and the end (1).
             ClassArrayClaiming(b, 3, 6 + extra);
             b.NullsMany(6 + extra).End();
         },
         ""},
        {"one slot more than the allowance",
         [extra](B& b) {
             // The bytes left are still 6, so 7 + extra goes one over the limit.
             ClassArrayClaiming(b, 3, 7 + extra);
             b.NullsMany(7 + extra).End();
         },
         "more values than the file can hold"},
        {"several arrays of nulls exceeding the allowance together",
         [extra](B& b) {
             // Each array takes three quarters of the allowance and would pass alone, but two
             // already need one and a half times as much. The allowance is therefore shared by the
             // whole file and not renewed for each array.
             const int32_t each = extra * 3 / 4;
             for (int32_t id = 3; id < 6; ++id) {
                 ClassArrayClaiming(b, id, each);
                 b.NullsMany(each);
             }
             b.End();
         },
         "more values than the file can hold"},
        {"run of nulls longer than its array",
         [](B& b) {
             ClassArrayClaiming(b, 3, 3);
             b.NullsMany(MAX).End();
         },
         "run of nulls does not fit the array"},
        {"run of nulls past the end after one element",
         [](B& b) {
             // One element is already filled, so a run of three would end at 4 in an array of 3.
             // The check has to count from the current position.
             ClassArrayClaiming(b, 3, 3);
             b.Null().Nulls256(3).End();
         },
         "run of nulls does not fit the array"},
        {"empty run of nulls",
         [](B& b) {
             // The second run would fill the array exactly, so the error can come only from the
             // run of zero.
             ClassArrayClaiming(b, 3, 3);
             b.Nulls256(0).Nulls256(3).End();
         },
         "run of nulls does not fit the array"},
        {"negative run of nulls",
         [](B& b) {
             // As above, the valid run after it leaves the negative count as the only reason to
             // fail.
             ClassArrayClaiming(b, 3, 3);
             b.NullsMany(-3).Nulls256(3).End();
         },
         "run of nulls does not fit the array"},
        {"run of nulls among class members",
         [](B& b) {
             // The class has two members and the run covers two, so the count would fit. It is
             // refused because runs belong to arrays only.
             b.ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers()).Nulls256(2).End();
         },
         "run of nulls among class members"},
        {"class of 2^31 - 1 members",
         [](B& b) {
             // Claims the largest member count but supplies a single name; the count has to be
             // checked before room is made for the names.
             b.U8(B::CLASS_WITH_MEMBERS_AND_TYPES).I32(1).Str("C").I32(MAX).Str("m").End();
         },
         "more members than the file can hold"},
        {"negative member count",
         [](B& b) { b.U8(B::CLASS_WITH_MEMBERS_AND_TYPES).I32(1).Str("C").I32(-1).End(); },
         "negative member count"},
        {"further instance of a large class with no bytes for its values",
         [](B& b) {
             // A further instance of a known class repeats neither its names nor its types, so a
             // record of a few bytes can ask for 1000 slots.
             std::vector<B::Member> members;
             for (int i = 0; i < 1000; ++i) {
                 std::string name = "m";
                name.append(std::to_string(i));
                members.push_back(B::Prim(name, B::P_BOOL));
             }
             b.ClassRecord(1, "Big", members);
             for (int i = 0; i < 1000; ++i) {
                 // One byte for each bool member, so that the first instance is complete and the
                 // error falls on the second.
                 b.U8(0);
             }
             // Only the end record follows the head of the second instance, far fewer bytes than
             // its 1000 values need.
             b.ClassWithId(3, 1).End();
         },
         "more values than the file can hold"},
        {"string of 2^31 - 1 bytes",
         [](B& b) { b.U8(B::LIBRARY).I32(5).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07).End(); },
         "file ends early"},
        {"string length in more than 31 bits",
         [](B& b) { b.U8(B::LIBRARY).I32(5).U8(0x81).U8(0x80).U8(0x80).U8(0x80).U8(0x10).End(); },
         "string length out of range"},
        {"string length in six groups",
         [](B& b) { b.U8(B::LIBRARY).I32(5).U8(0x81).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0); },
         "string length out of range"},
    };
    for (const StreamCase& c : cases) {
        B b = Start();
        c.build(b);
        NrbfReader reader;
        const bool parsed = reader.Parse(b.bytes);
        // The cases without an error lie exactly on a limit and must parse; if one does not, the
        // message shows the reader's reason.
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << c.name << ": " << reader.Error();
        } else {
            EXPECT_FALSE(parsed) << c.name;
            EXPECT_EQ(reader.Error(), c.error) << c.name;
        }
    }
}

TEST(NrbfReaderTest, MalformedRecordsAreUnreadable) {
    // Each stream is well formed up to the one rule it breaks. In the case of a further instance
    // of an array, for example, object 3 does exist but is not a class, so it has no members to
    // reuse.
    const StreamCase cases[] = {
        {"duplicate object id", [](B& b) { b.BoolArray(3, {true}).BoolArray(3, {false}).End(); },
         "duplicate object id"},
        {"duplicate library id", [](B& b) { b.Library(2, "Again").End(); }, "duplicate library id"},
        {"class in a library not seen before",
         [](B& b) { b.ClassRecord(1, "C", {B::Prim("x", B::P_INT32)}, 3).I32(0).End(); },
         "class names an unknown library"},
        {"member type in a library not seen before",
         [](B& b) { b.ClassRecord(1, "C", {B::Class("x", "D", 4)}).Null().End(); },
         "class names an unknown library"},
        {"array element type in a library not seen before",
         [](B& b) { b.ClassArray(3, 0, "D", 4).End(); }, "class names an unknown library"},
        {"further instance of an unknown class", [](B& b) { b.ClassWithId(3, 99).End(); },
         "class instance refers to unknown metadata"},
        {"further instance of an array", [](B& b) { b.BoolArray(3, {}).ClassWithId(4, 3).End(); },
         "class instance refers to unknown metadata"},
        {"jagged array",
         [](B& b) { b.U8(B::BINARY_ARRAY).I32(3).U8(1).I32(1).I32(0).U8(B::T_OBJECT).End(); },
         "only one-dimensional arrays are supported"},
        {"two-dimensional array",
         [](B& b) {
             // An array kind of 2 with rank 2, then one length for each dimension, then the
             // element type.
             b.U8(B::BINARY_ARRAY).I32(3).U8(2).I32(2).I32(1).I32(1).U8(B::T_OBJECT).End();
         },
         "only one-dimensional arrays are supported"},
        {"unknown member type",
         [](B& b) { b.U8(B::CLASS_WITH_MEMBERS_AND_TYPES).I32(1).Str("C").I32(1).Str("x").U8(8); },
         "unknown member type 8"},
        {"unknown array element type",
         [](B& b) { b.U8(B::BINARY_ARRAY).I32(3).U8(0).I32(1).I32(0).U8(9).End(); },
         "unknown element type 9"},
        {"char member", [](B& b) { b.ClassRecord(1, "C", {B::Prim("x", 3)}).U8(65).End(); },
         "primitive type 3 is not supported"},
        {"decimal array", [](B& b) { b.U8(B::ARRAY_SINGLE_PRIMITIVE).I32(3).I32(0).U8(5).End(); },
         "primitive type 5 is not supported"},
        {"unused primitive code", [](B& b) { b.ClassRecord(1, "C", {B::Prim("x", 4)}).End(); },
         "primitive type 4 is not supported"},
        {"string as a primitive",
         [](B& b) { b.ClassRecord(1, "C", {B::PrimArray("x", 18)}).Null().End(); },
         "primitive type 18 is not supported"},
        {"no end record", [](B&) {}, "file ends early"},
    };
    // Every case here must fail, so comparing the error text is enough: a stream that parsed would
    // give an empty string.
    for (const StreamCase& c : cases) {
        B b = Start();
        c.build(b);
        EXPECT_EQ(ParseError(b.bytes), c.error) << c.name;
    }

    // The header itself.
    const struct {
        // These streams are built without Start, which would put a valid header in front of them.
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } headers[] = {
        {"empty file", {}, "file ends early"},
        {"library first", B().Library(2).End().bytes, "no stream header"},
        {"version 2.0", B().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes,
         "unknown stream version"},
        {"header only", B().Header().bytes, "file ends early"},
    };
    for (const auto& h : headers) {
        EXPECT_EQ(ParseError(h.bytes), h.error) << h.name;
    }
}

// However large a file is, the tables it makes have fixed ceilings: objects, value slots and,
// in a save record, levels. Each pair shows the exact limit.
TEST(NrbfReaderTest, TablesHaveFixedCeilingsWhateverTheFileSize) {
    // Makes count empty arrays, each an object without values, so only the object ceiling is
    // tested. Ids start at 3 to keep clear of the library's 2.
    auto manyArrays = [](size_t count) {
        B b = Start();
        for (size_t i = 0; i < count; ++i) {
            b.BoolArray(static_cast<int32_t>(i + 3), {});
        }
        return b.End().bytes;
    };
    // The full number is accepted although the stream also has a library, so the library does not
    // count as an object.
    EXPECT_EQ(ParseError(manyArrays(NrbfReader::MAX_OBJECTS)), "");
    EXPECT_EQ(ParseError(manyArrays(NrbfReader::MAX_OBJECTS + 1)),
              "more objects than a save file holds");

    auto nullArray = [](size_t length) {
        B b = Start();
        b.ClassArray(3, static_cast<int32_t>(length));
        // Each null is its own one-byte record and not part of a run. The length claimed is thus
        // backed by the file, and only the ceiling can refuse it.
        b.bytes.insert(b.bytes.end(), length, B::OBJECT_NULL);
        return b.End().bytes;
    };
    EXPECT_EQ(ParseError(nullArray(NrbfReader::MAX_SLOTS - 2)), "");
    EXPECT_EQ(ParseError(nullArray(NrbfReader::MAX_SLOTS + 1)),
              "more values than a save file holds");

    auto collection = [](size_t levels) {
        B b = Start();
        // The lock list is null and the levels are a reference to object 3, the array that
        // follows.
        b.ClassRecord(1, SAVE_COLLECTION, B::SaveCollectionMembers()).Null().Ref(3);
        b.ClassArray(3, static_cast<int32_t>(levels));
        b.bytes.insert(b.bytes.end(), levels, B::OBJECT_NULL);
        return b.End().bytes;
    };
    EXPECT_EQ(SaveFileFormat::Read(collection(SaveFileFormat::MAX_LEVELS)).kind,
              Kind::SaveCollection);
    // Goes through SaveFileFormat and not the bare reader, because the limit on levels belongs to
    // the save record.
    const SaveFileFormat::ReadResult tooMany =
        SaveFileFormat::Read(collection(SaveFileFormat::MAX_LEVELS + 1));
    EXPECT_EQ(tooMany.kind, Kind::Unreadable);
    EXPECT_EQ(tooMany.error, "more levels than a collection holds");
}

// After a successful parse, every value slot is backed by input bytes, apart from the bounded
// allowance for runs of nulls.
TEST(NrbfReaderTest, SlotsStayWithinTheInputSize) {
    for (const auto& [name, bytes] : ValidFiles()) {
        NrbfReader reader;
        ASSERT_TRUE(reader.Parse(bytes)) << name << ": " << reader.Error();
        size_t slots = 0;
        for (size_t i = 0; i < reader.ObjectCount(); ++i) {
            // Adds up the values held by every object the reader made, whether class instance or
            // array.
            slots += reader.ValuesOf(reader.ObjectAt(static_cast<int>(i))).size();
        }
        // The allowance is needed for the file with nulls: its 300 missing levels take 300 slots
        // but only a few bytes.
        EXPECT_LE(slots, bytes.size() + NrbfReader::MAX_EXTRA_SLOTS) << name;
    }
}

}  // namespace
