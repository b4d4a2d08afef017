// Parses a binary serialization stream into a flat table of objects (class instances and
// arrays) with their member values, without copying the input: names and array contents are
// views into the caller's bytes, which must outlive the reader. SaveFileFormat owns one per read
// and turns the table into save records; the reader itself knows nothing about the game's
// classes.
//
// Accepted records: the header (first), BinaryLibrary (anywhere between records), the object
// records ClassWithMembersAndTypes, ClassWithId, BinaryArray (one dimension, lower bound 0),
// ArraySinglePrimitive and BinaryObjectString (also inline, where a string member is first used),
// inside objects MemberReference, ObjectNull and (in arrays) ObjectNullMultiple256 /
// ObjectNullMultiple, and MessageEnd, which ends the stream (anything after it is ignored).
// Primitive values must have a fixed size (no Char, Decimal or String). Every other record kind,
// a class or array record standing inline inside another object, a file that ends early, a
// duplicate object or library id, a class naming a library not seen before it, and a ClassWithId
// whose metadata object is not an earlier class instance make the stream unreadable.
//
// No length in the file is trusted: every count is checked against the bytes left before
// anything is allocated (a class member takes at least three bytes: name, type code and value),
// so memory stays proportional to the input. Only runs of nulls can describe more array slots
// than they take bytes; they may add at most MAX_EXTRA_SLOTS slots in all. On top of that, the
// object and slot tables have fixed ceilings far above any real save (a collection of 100 levels
// has about 200 objects and 600 slots), so no file costs more than some tens of megabytes to
// parse. Parsing is one loop over the records, without recursion. References are not followed
// here: they are resolved by id after parsing, so forward references work.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/NrbfTypes.h"

class NrbfReader {
public:
    // Slots beyond one per input byte that runs of nulls may add in total.
    static constexpr size_t MAX_EXTRA_SLOTS = 4096;
    // Ceilings of the object table and of all member and element slots together.
    static constexpr size_t MAX_OBJECTS = size_t{1} << 18;
    static constexpr size_t MAX_SLOTS = size_t{1} << 20;

    enum class ValueKind : uint8_t { Null, Reference, Primitive };

    // One member value or array element.
    struct Value {
        ValueKind kind = ValueKind::Null;
        nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Null;  // for Primitive
        int32_t reference = 0;                                      // object id, for Reference
        uint64_t bits = 0;  // for Primitive: the value's bytes, little-endian, zero-extended
    };

    struct MemberInfo {
        std::string_view name;
        nrbf::BinaryType type = nrbf::BinaryType::Primitive;
        nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Null;  // Primitive(Array) members
    };

    struct ClassInfo {
        std::string_view name;
        std::string_view libraryName;
        std::vector<MemberInfo> members;
    };

    enum class ObjectKind : uint8_t { Class, PrimitiveArray, ReferenceArray, String };

    struct Object {
        ObjectKind kind = ObjectKind::Class;
        int32_t id = 0;
        uint32_t classIndex = 0;  // Class: index into the class table
        // PrimitiveArray: the element type and the elements' bytes in the input.
        nrbf::PrimitiveType elementType = nrbf::PrimitiveType::Null;
        std::span<const uint8_t> elements;
        std::string_view text;  // String: its UTF-8 bytes in the input
        // Class and ReferenceArray: the values, a range of the value table.
        uint32_t firstValue = 0;
        uint32_t valueCount = 0;
    };

    // Parses `input`. False when it is unreadable; Error() then tells why in a few words.
    bool Parse(std::span<const uint8_t> input);
    const std::string& Error() const { return _error; }

    // The root object id named by the header.
    int32_t RootId() const { return _rootId; }
    // The index of the object with id `id`, or -1.
    int FindObject(int32_t id) const;
    const Object& ObjectAt(int index) const { return _objects[static_cast<size_t>(index)]; }
    size_t ObjectCount() const { return _objects.size(); }
    const ClassInfo& ClassOf(const Object& object) const { return _classes[object.classIndex]; }
    std::span<const Value> ValuesOf(const Object& object) const {
        return std::span<const Value>(_values).subspan(object.firstValue, object.valueCount);
    }

private:
    class Cursor;

    bool Fail(std::string reason);
    bool ReadLibrary(Cursor& in);
    bool ReadClassWithMembersAndTypes(Cursor& in);
    bool ReadClassWithId(Cursor& in);
    bool ReadBinaryArray(Cursor& in);
    bool ReadArraySinglePrimitive(Cursor& in);
    bool ReadTypeInfo(Cursor& in, nrbf::BinaryType type, nrbf::PrimitiveType& primitive);
    bool AddObject(Object object);
    bool ReserveSlots(const Cursor& in, uint32_t count, Object& object);
    bool ReadString(Cursor& in, Value* value);
    bool ReadValues(Cursor& in, const Object& object, const ClassInfo* info);

    std::string _error;
    int32_t _rootId = 0;
    size_t _slotBudget = 0;
    std::vector<Object> _objects;
    std::vector<ClassInfo> _classes;
    std::vector<Value> _values;
    std::unordered_map<int32_t, uint32_t> _objectIndex;
    std::unordered_map<int32_t, std::string_view> _libraries;
};
