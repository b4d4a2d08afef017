// Builds binary serialization streams byte by byte for the save-file tests: the records the game
// writes, and the ones other writers produce (members in another order, extra members, other
// libraries, nulls, broken lengths). Written apart from NrbfWriter on purpose, so a test never
// checks the writer against itself. Each test owns its builder.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Appends the fields of binary serialization records, little-endian, to one growing byte vector.
// The record methods chain the number and string methods, which all end in single bytes, and
// return the builder so that a stream reads as one expression. Nothing tracks ids, counts or open
// records: the caller supplies the order, usually header, library, class record, its values, then
// the end marker. That freedom is what lets a test declare one count and append another.
class NrbfStreamBuilder {
public:
    // Record kinds and type codes as they stand in the files.
    enum : uint8_t {
        HEADER = 0,
        CLASS_WITH_ID = 1,
        CLASS_WITH_MEMBERS_AND_TYPES = 5,
        OBJECT_STRING = 6,
        BINARY_ARRAY = 7,
        MEMBER_REFERENCE = 9,
        OBJECT_NULL = 10,
        MESSAGE_END = 11,
        LIBRARY = 12,
        NULL_MULTIPLE_256 = 13,
        NULL_MULTIPLE = 14,
        ARRAY_SINGLE_PRIMITIVE = 15,
    };
    // The type code decides what a member adds to the class record: a primitive code for
    // T_PRIMITIVE and T_PRIMITIVE_ARRAY, a class name and library id for T_CLASS, nothing for
    // T_STRING and T_OBJECT.
    enum : uint8_t {
        T_PRIMITIVE = 0,
        T_STRING = 1,
        T_OBJECT = 2,
        T_CLASS = 4,
        T_PRIMITIVE_ARRAY = 7
    };
    enum : uint8_t { P_BOOL = 1, P_DOUBLE = 6, P_INT32 = 8, P_INT64 = 9, P_SINGLE = 11 };

    static constexpr std::string_view GAME_LIBRARY =
        "Stitchbook.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    struct Member {
        std::string name;
        uint8_t type = T_PRIMITIVE;
        uint8_t primitive = P_INT32;  // T_PRIMITIVE and T_PRIMITIVE_ARRAY
        std::string className;        // T_CLASS
        int32_t libraryId = 0;        // T_CLASS
    };
    static Member Prim(std::string name, uint8_t primitive) {
        return {std::move(name), T_PRIMITIVE, primitive, {}, 0};
    }
    static Member PrimArray(std::string name, uint8_t primitive) {
        return {std::move(name), T_PRIMITIVE_ARRAY, primitive, {}, 0};
    }
    static Member Class(std::string name, std::string className, int32_t libraryId) {
        return {std::move(name), T_CLASS, 0, std::move(className), libraryId};
    }
    static Member String(std::string name) { return {std::move(name), T_STRING, 0, {}, 0}; }

    std::vector<uint8_t> bytes;

    // The offset where the next byte will land. Taken before an append, it locates that field for
    // later patching, and unlike a pointer it survives the vector reallocating.
    size_t Mark() const { return bytes.size(); }

    NrbfStreamBuilder& U8(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // The cast to unsigned keeps the two's complement bits, so -1 becomes ff ff ff ff and 300
    // becomes 2c 01 00 00.
    NrbfStreamBuilder& I32(int32_t value) { return Le(static_cast<uint32_t>(value), 4); }
    NrbfStreamBuilder& I64(int64_t value) { return Le(static_cast<uint64_t>(value), 8); }
    NrbfStreamBuilder& F32(float value) {
        uint32_t bits = 0;
        // Copies the bit pattern instead of converting the number: 1.0f is 0x3f800000 and is
        // written as 00 00 80 3f.
        std::memcpy(&bits, &value, 4);
        return Le(bits, 4);
    }
    NrbfStreamBuilder& F64(double value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        return Le(bits, 8);
    }
    // A length-prefixed string: the length in 7-bit groups, lowest first.
    NrbfStreamBuilder& Str(std::string_view text) {
        size_t rest = text.size();
        // A set high bit means another group follows. For 300 the first pass writes ac and leaves
        // 2, which ends the prefix as 02. An empty text still gets one zero byte. The length
        // counts bytes, not characters.
        while (rest >= 0x80) {
            U8(static_cast<uint8_t>(rest | 0x80));
            rest >>= 7;
        }
        U8(static_cast<uint8_t>(rest));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    NrbfStreamBuilder& Header(int32_t rootId = 1) {
        // 17 bytes: the record kind, the root object's id, the header id, then format version 1.0
        // as two numbers.
        return U8(HEADER).I32(rootId).I32(-1).I32(1).I32(0);
    }
    // Class records and class arrays default to library id 2, so pass 2 here when relying on those
    // defaults.
    NrbfStreamBuilder& Library(int32_t id, std::string_view name = GAME_LIBRARY) {
        return U8(LIBRARY).I32(id).Str(name);
    }
    // The class record up to its member values, which the caller appends.
    NrbfStreamBuilder& ClassRecord(int32_t id, std::string_view name,
                                   const std::vector<Member>& members, int32_t libraryId = 2) {
        U8(CLASS_WITH_MEMBERS_AND_TYPES)
            .I32(id)
            .Str(name)
            .I32(static_cast<int32_t>(members.size()));
        // The format stores members by column, not one after another: all names, then all type
        // codes, then the extra information. An Int32 "Width" followed by a string "Note" gives
        // both names, the codes 0 and 1, then a single 8, as the string adds nothing.
        for (const Member& m : members) {
            Str(m.name);
        }
        for (const Member& m : members) {
            U8(m.type);
        }
        for (const Member& m : members) {
            if (m.type == T_PRIMITIVE || m.type == T_PRIMITIVE_ARRAY) {
                U8(m.primitive);
            } else if (m.type == T_CLASS) {
                Str(m.className).I32(m.libraryId);
            }
        }
        return I32(libraryId);
    }
    // Reuses the member list of the earlier class record whose object id is metadataId, so only
    // the member values follow.
    NrbfStreamBuilder& ClassWithId(int32_t id, int32_t metadataId) {
        return U8(CLASS_WITH_ID).I32(id).I32(metadataId);
    }
    NrbfStreamBuilder& Ref(int32_t id) { return U8(MEMBER_REFERENCE).I32(id); }
    NrbfStreamBuilder& Null() { return U8(OBJECT_NULL); }
    // The count has to fit one byte; longer runs need NullsMany. Neither method checks it, so zero
    // can be written too.
    NrbfStreamBuilder& Nulls256(uint8_t count) { return U8(NULL_MULTIPLE_256).U8(count); }
    NrbfStreamBuilder& NullsMany(int32_t count) { return U8(NULL_MULTIPLE).I32(count); }
    NrbfStreamBuilder& ObjectString(int32_t id, std::string_view text) {
        return U8(OBJECT_STRING).I32(id).Str(text);
    }
    // Each value takes a whole byte, not a bit. The element type comes after the length, so nine
    // values make 1 + 4 + 4 + 1 + 9 = 19 bytes.
    NrbfStreamBuilder& BoolArray(int32_t id, const std::vector<bool>& values) {
        U8(ARRAY_SINGLE_PRIMITIVE).I32(id).I32(static_cast<int32_t>(values.size())).U8(P_BOOL);
        for (bool v : values) {
            U8(v ? 1 : 0);
        }
        return *this;
    }
    // Head of a one-dimensional array of class instances; the elements follow.
    NrbfStreamBuilder& ClassArray(int32_t id, int32_t length,
                                  std::string_view elementClass = "ModelController+LevelImage",
                                  int32_t libraryId = 2) {
        // After the id come the array kind 0 (single) and the rank 1, then the one length, the
        // element type and its class. The length is not tied to what is appended afterwards.
        return U8(BINARY_ARRAY)
            .I32(id)
            .U8(0)
            .I32(1)
            .I32(length)
            .U8(T_CLASS)
            .Str(elementClass)
            .I32(libraryId);
    }
    NrbfStreamBuilder& End() { return U8(MESSAGE_END); }

    // The member lists of the game's three classes, in field order.
    static std::vector<Member> SaveDataMembers() {
        return {Prim("CollectionIndex", P_INT32),    Prim("LevelIndex", P_INT32),
                Prim("IsSoundOn", P_BOOL),           Prim("IsFirstStart", P_BOOL),
                Prim("IsCollectionsOpened", P_BOOL), Prim("LaunchCount", P_INT32)};
    }
    // The id goes into the Levels member only; the class record takes its own library id
    // separately.
    static std::vector<Member> SaveCollectionMembers(int32_t libraryId = 2) {
        return {PrimArray("IsLevelLocked", P_BOOL),
                Class("Levels", "ModelController+LevelImage[]", libraryId)};
    }
    static std::vector<Member> LevelImageMembers() {
        return {Prim("Width", P_INT32), Prim("Height", P_INT32), Prim("PixelsCount", P_INT32),
                PrimArray("Pixels", P_BOOL), Prim("Percentage", P_SINGLE)};
    }

private:
    // Lowest byte first. The size may be at most 8, since a shift by 64 bits or more is undefined.
    NrbfStreamBuilder& Le(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            U8(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
};
