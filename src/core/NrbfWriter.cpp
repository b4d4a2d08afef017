/*
 * Turns each call into one record or value and appends its bytes to the caller's buffer. Record
 * methods write the type byte first and then the fields in stream order, using Byte, Int32 and
 * String for the encoding. Nothing is remembered between calls, so the caller must put the records
 * in order and follow a class record with its member values. The Size functions repeat the same
 * layouts as arithmetic, so a changed record must be changed in both places.
 */
#include "core/NrbfWriter.h"

#include <cstring>

#include "core/BoolBytes.h"

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

namespace {

// Bytes of the additional type information that follows the type codes of a class record.
size_t AdditionalInfoSize(const NrbfWriter::Member& member) {
    // These cases must match the last loop of ClassWithMembersAndTypes, or the computed size no
    // longer equals what is written.
    switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return 1;
        case BinaryType::SystemClass:
            return NrbfWriter::StringSize(member.className.size());
        case BinaryType::Class:
            return NrbfWriter::StringSize(member.className.size()) + 4;
        default:
            return 0;
    }
}

}  // namespace

size_t NrbfWriter::StringSize(size_t length) {
    size_t prefix = 1;
    // Each further 7 bits of length cost one prefix byte: 127 gives 1 + 127 = 128, and 128 gives 2
    // + 128 = 130.
    for (size_t rest = length >> 7; rest != 0; rest >>= 7) {
        ++prefix;
    }
    return prefix + length;
}

size_t NrbfWriter::ClassWithMembersAndTypesSize(std::string_view className,
                                                std::span<const Member> members) {
    // Type byte, object id, name, member count and library id. A two-letter class name without
    // members gives 1 + 4 + 3 + 4 + 4 = 16.
    size_t size = 1 + 4 + StringSize(className.size()) + 4 + 4;
    for (const Member& member : members) {
        size += StringSize(member.name.size()) + 1 + AdditionalInfoSize(member);
    }
    return size;
}

void NrbfWriter::Int32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // Lowest byte first, whatever the byte order of the machine: 1 becomes 01 00 00 00 and -1
    // becomes FF FF FF FF.
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    _out.insert(_out.end(), bytes, bytes + 4);
}

void NrbfWriter::Bool(bool value) {
    Byte(value ? 1 : 0);
}

void NrbfWriter::Single(float value) {
    uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    // Copies the bit pattern instead of converting the number, so 1.0f is written as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    Int32(static_cast<int32_t>(bits));
}

void NrbfWriter::String(std::string_view text) {
    // Length in groups of 7 bits, lowest first, the high bit set on all but the last group.
    size_t rest = text.size();
    while (rest >= 0x80) {
        // The cast keeps the low 8 bits, of which the top one is forced on: length 300 is written
        // as AC 02.
        Byte(static_cast<uint8_t>(rest | 0x80));
        rest >>= 7;
    }
    Byte(static_cast<uint8_t>(rest));
    _out.insert(_out.end(), text.begin(), text.end());
}

void NrbfWriter::Header(int32_t rootId) {
    // One type byte and four Int32 fields make up the 17 bytes of HeaderSize.
    Record(RecordType::SerializationHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(libraryId);
    String(name);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                          std::span<const Member> members, int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes);
    Int32(objectId);
    String(className);
    Int32(static_cast<int32_t>(members.size()));
    for (const Member& member : members) {
        String(member.name);
    }
    // Names, type codes and additional information stand in three separate runs, so the loops
    // cannot be merged without changing the format.
    for (const Member& member : members) {
        Byte(static_cast<uint8_t>(member.type));
    }
    for (const Member& member : members) {
        switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(member.primitive));
                break;
            case BinaryType::SystemClass:
                String(member.className);
                break;
            case BinaryType::Class:
                String(member.className);
                Int32(member.libraryId);
                break;
            default:
                break;
        }
    }
    Int32(libraryId);
}

void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void NrbfWriter::BoolArray(int32_t objectId, const std::vector<bool>& values) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(static_cast<int32_t>(values.size()));
    Byte(static_cast<uint8_t>(PrimitiveType::Boolean));
    BoolBytes::Append(values, _out);  // one byte, 0 or 1, per value
}

void NrbfWriter::ClassArray(int32_t objectId, int32_t length, std::string_view elementClass,
                            int32_t libraryId) {
    // The fixed fields add up to the 19 in ClassArraySize: 1 + 4 + 1 + 4 + 4 + 1 + 4.
    Record(RecordType::BinaryArray);
    Int32(objectId);
    Byte(0);  // single: one dimension, lower bound 0
    Int32(1);
    Int32(length);
    Byte(static_cast<uint8_t>(BinaryType::Class));
    String(elementClass);
    Int32(libraryId);
}

void NrbfWriter::MemberReference(int32_t objectId) {
    Record(RecordType::MemberReference);
    Int32(objectId);
}

void NrbfWriter::Nulls(int32_t count) {
    // The limits must agree with NullsSize: 255 still fits the one-byte count and takes 2 bytes,
    // while 256 needs the Int32 form and takes 5.
    if (count == 1) {
        Record(RecordType::ObjectNull);
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::MessageEnd() {
    Record(RecordType::MessageEnd);
}
