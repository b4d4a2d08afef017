// Appends the records of a binary serialization stream to a byte buffer: the header, library
// and class records, arrays, references and member values. SaveFileFormat drives it to lay out
// the save files; the writer only encodes and keeps no state of its own besides the buffer,
// which the caller owns (and should reserve, see the Size functions).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/NrbfTypes.h"

class NrbfWriter {
public:
    // One member of a class record: its name and type. `primitive` is used by Primitive and
    // PrimitiveArray members, `className` (in library `libraryId`) by Class members.
    struct Member {
        std::string_view name;
        nrbf::BinaryType type = nrbf::BinaryType::Primitive;
        nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Int32;
        std::string_view className = {};
        int32_t libraryId = 0;
    };

    // Writes into `out`, after what it already holds.
    explicit NrbfWriter(std::vector<uint8_t>& out) : _out(out) {}

    // Stream header with root object `rootId` (header id -1, version 1.0).
    void Header(int32_t rootId);
    void Library(int32_t libraryId, std::string_view name);
    // Class record with its member names and types; the member values follow separately.
    void ClassWithMembersAndTypes(int32_t objectId, std::string_view className,
                                  std::span<const Member> members, int32_t libraryId);
    // Further instance of the class whose record had the object id `metadataId`.
    void ClassWithId(int32_t objectId, int32_t metadataId);
    // Array of booleans, one byte each.
    void BoolArray(int32_t objectId, const std::vector<bool>& values);
    // Head of a one-dimensional array of `length` class instances; the elements follow as
    // references and nulls.
    void ClassArray(int32_t objectId, int32_t length, std::string_view elementClass,
                    int32_t libraryId);
    void MemberReference(int32_t objectId);
    // `count` consecutive null elements (count >= 1), in the shortest record for the count.
    void Nulls(int32_t count);
    void MessageEnd();

    // Member values of primitive type, as they stand inside a class record.
    void Int32(int32_t value);
    void Bool(bool value);
    void Single(float value);

    // Bytes of a length-prefixed string of `length` bytes.
    static size_t StringSize(size_t length);
    static size_t HeaderSize() { return 17; }
    static size_t LibrarySize(std::string_view name) { return 5 + StringSize(name.size()); }
    static size_t ClassWithMembersAndTypesSize(std::string_view className,
                                               std::span<const Member> members);
    static size_t ClassWithIdSize() { return 9; }
    static size_t BoolArraySize(size_t length) { return 10 + length; }
    static size_t ClassArraySize(std::string_view elementClass) {
        return 19 + StringSize(elementClass.size());
    }
    static size_t MemberReferenceSize() { return 5; }
    static size_t NullsSize(int32_t count) { return count == 1 ? 1 : count < 256 ? 2 : 5; }

private:
    void Byte(uint8_t value) { _out.push_back(value); }
    void Record(nrbf::RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void String(std::string_view text);

    std::vector<uint8_t>& _out;
};
