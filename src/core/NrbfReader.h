// Parses a binary serialization stream into a flat table of objects (class instances and
// arrays) with their member values, without copying the input: names and array contents are
// views into the caller's bytes, which must outlive the reader. SaveFileFormat owns one per read
// and turns the table into save records; the reader itself knows nothing about the game's
// classes.
//
// Accepted records: the header (first), BinaryLibrary (anywhere between records), the object
// records ClassWithMembersAndTypes, ClassWithId, BinaryArray (one dimension, lower bound 0) and
// ArraySinglePrimitive, inside objects MemberReference, ObjectNull and (in arrays)
// ObjectNullMultiple256 / ObjectNullMultiple, and MessageEnd, which ends the stream (anything
// after it is ignored). Primitive values must have a fixed size (no Char, Decimal or String).
// Every other record kind, an object record standing inline inside another object, a file that
// ends early, a duplicate object or library id, a class naming a library not seen before it, and
// a ClassWithId whose metadata object is not an earlier class instance make the stream
// unreadable. Lengths are checked against the bytes left before anything is allocated; all
// member and element slots together may exceed the input size by at most MAX_EXTRA_SLOTS (only
// runs of nulls can describe more slots than they take bytes). References are not followed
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
    static constexpr size_t MAX_EXTRA_SLOTS = 65536;

    enum class ValueKind : uint8_t { Null, Reference, Primitive };

    // One member value or array element.
    struct Value {
        ValueKind kind = ValueKind::Null;
        nrbf::PrimitiveType primitive = nrbf::PrimitiveType::Null;  // for Primitive
        int32_t reference = 0;                                       // object id, for Reference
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

    enum class ObjectKind : uint8_t { Class, PrimitiveArray, ReferenceArray };

    struct Object {
        ObjectKind kind = ObjectKind::Class;
        int32_t id = 0;
        uint32_t classIndex = 0;  // Class: index into the class table
        // PrimitiveArray: the element type and the elements' bytes in the input.
        nrbf::PrimitiveType elementType = nrbf::PrimitiveType::Null;
        std::span<const uint8_t> elements;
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
    bool ReserveSlots(uint32_t count, Object& object);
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
