// The stream writer's encodings that the save layouts do not reach with the game's short names:
// string lengths of several 7-bit groups, the three null records, and the size functions the
// save writer reserves its buffers with.
#include <gtest/gtest.h>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

// The lengths sit on both sides of the points where the prefix grows: 127 and 128, 16383 and
// 16384, and 2097152, which is 2 to the 21st and the first to need four groups. A library record
// carries the string because its name may have any length.
TEST(NrbfWriterTest, StringLengthsUseSevenBitGroups) {
    const struct {
        size_t length;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7f}},
        {128, {0x80, 0x01}},
        {300, {0xac, 0x02}},
        {16383, {0xff, 0x7f}},
        {16384, {0x80, 0x80, 0x01}},
        {2097152, {0x80, 0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        const std::string name(c.length, 'n');
        std::vector<uint8_t> bytes;
        NrbfWriter out(bytes);
        out.Header(1);
        out.Library(2, name);
        out.MessageEnd();
        // The last 1 is the end marker. This has to be an ASSERT, because the prefix is then cut
        // out of the vector by fixed offsets.
        ASSERT_EQ(bytes.size(), NrbfWriter::HeaderSize() + NrbfWriter::LibrarySize(name) + 1)
            << c.length;
        // The prefix starts at 22: a 17-byte header, one byte of record kind and four of library
        // id.
        const std::vector<uint8_t> prefix(bytes.begin() + 22,
                                          bytes.begin() + 22 + static_cast<long>(c.prefix.size()));
        EXPECT_EQ(prefix, c.prefix) << c.length;
        EXPECT_EQ(NrbfWriter::StringSize(c.length), c.prefix.size() + c.length);

        NrbfReader reader;
        EXPECT_TRUE(reader.Parse(bytes)) << c.length << ": " << reader.Error();
    }
}

// One null is a bare record, 2 to 255 use the one-byte count, and from 256 the count takes four
// bytes, lowest first: 70000 is 0x11170, hence 70 11 01 00.
TEST(NrbfWriterTest, NullRunsTakeTheShortestRecord) {
    const struct {
        int32_t count;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0x00, 0x01, 0x00, 0x00}},
        {70000, {14, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        NrbfWriter(bytes).Nulls(c.count);
        EXPECT_EQ(bytes, c.bytes) << c.count;
        EXPECT_EQ(NrbfWriter::NullsSize(c.count), c.bytes.size()) << c.count;
    }
}

TEST(NrbfWriterTest, RecordSizesMatchWhatIsWritten) {
    // One member for each kind of extra information: a primitive code, a class name with a library
    // id, a class name alone, and none.
    const NrbfWriter::Member members[] = {
        {"a", BinaryType::Primitive, PrimitiveType::Int64},
        {"long member name", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
        {"c", BinaryType::Class, PrimitiveType::Null, "Some+Class[]", 2},
        {"d", BinaryType::SystemClass, PrimitiveType::Null, "System.Guid"},
        {"e", BinaryType::String},
        {"f", BinaryType::Object},
    };
    std::vector<uint8_t> bytes;
    NrbfWriter out(bytes);
    out.ClassWithMembersAndTypes(1, "Outer+Inner", members, 2);
    EXPECT_EQ(bytes.size(), NrbfWriter::ClassWithMembersAndTypesSize("Outer+Inner", members));

    // The writer keeps appending to the same vector, so clearing it makes size() count the next
    // record alone. The element count 5 does not enter the expected size, as it fills a
    // fixed-width field.
    bytes.clear();
    out.ClassArray(3, 5, "Outer+Inner", 2);
    EXPECT_EQ(bytes.size(), NrbfWriter::ClassArraySize("Outer+Inner"));
    bytes.clear();
    out.BoolArray(4, std::vector<bool>(9, true));
    EXPECT_EQ(bytes.size(), NrbfWriter::BoolArraySize(9));
    bytes.clear();
    out.ClassWithId(5, 1);
    EXPECT_EQ(bytes.size(), NrbfWriter::ClassWithIdSize());
    bytes.clear();
    out.MemberReference(5);
    EXPECT_EQ(bytes.size(), NrbfWriter::MemberReferenceSize());
}

}  // namespace
