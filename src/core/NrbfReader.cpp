/*
 * Reads the stream front to back in one pass: Parse checks the header, then hands each record to
 * the Read method for its kind, and all of them take bytes through one shared cursor. An object
 * that holds values first reserves a range of slots in the value table, then enters the object
 * table, and only then has its slots filled. The first failure stores its reason in _error and
 * false travels up through the callers, which ends the parse. After a failure the tables hold
 * whatever was read so far, so they are meaningful only when Parse returned true.
 */
#include "core/NrbfReader.h"

#include <algorithm>
#include <utility>

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Bounds-checked little-endian reading from the input; every read fails instead of passing the
// end.
class NrbfReader::Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : _data(data) {}

    // Cannot wrap below zero, because _pos moves only after a check that the bytes are there. The
    // checks compare a count with Left() instead of adding it to _pos, so a huge count cannot
    // overflow the sum.
    size_t Left() const { return _data.size() - _pos; }
    // Why the last failed read failed, in a few words.
    const char* Problem() const { return _problem; }

    bool U8(uint8_t& value) {
        if (Left() < 1) {
            return false;
        }
        value = _data[_pos++];
        return true;
    }

    bool I32(int32_t& value) {
        uint64_t bits = 0;
        if (!Bits(4, bits)) {
            return false;
        }
        // Going through uint32_t keeps the bit pattern, so the bytes FF FF FF FF give -1.
        value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }

    // `size` bytes (1 to 8) as a little-endian number.
    bool Bits(int size, uint64_t& value) {
        if (Left() < static_cast<size_t>(size)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < size; ++i) {
            // The byte is widened before the shift, since shifting a plain int by 32 or more is
            // undefined. The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300.
            value |= static_cast<uint64_t>(_data[_pos + static_cast<size_t>(i)]) << (8 * i);
        }
        _pos += static_cast<size_t>(size);
        return true;
    }

    bool Bytes(size_t count, std::span<const uint8_t>& bytes) {
        if (Left() < count) {
            return false;
        }
        bytes = _data.subspan(_pos, count);
        _pos += count;
        return true;
    }

    // A length-prefixed string: the length in up to five 7-bit groups, then the bytes.
    bool String(std::string_view& text) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t group = 0;
            if (shift > 28 || !U8(group)) {
                return false;
            }
            // The fifth group holds the top 3 bits of a 31-bit length; more would be dropped.
            if (shift == 28 && group > 0x07) {
                _problem = "string length out of range";
                return false;
            }
            // The low group comes first and a set top bit announces another one: AC 02 gives 0x2C
            // + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<uint32_t>(group & 0x7f) << shift;
            if ((group & 0x80) == 0) {
                break;
            }
        }
        std::span<const uint8_t> bytes;
        if (!Bytes(length, bytes)) {
            return false;
        }
        // The text is a view into the input, not a copy, and its encoding is not checked.
        text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

private:
    std::span<const uint8_t> _data;
    size_t _pos = 0;
    const char* _problem = "file ends early";
};

namespace {

// Guards the casts from a raw byte to BinaryType; ReadTypeInfo lets every type it has no case for
// pass as having no extra data, so unknown codes must be stopped before it.
bool IsKnownBinaryType(uint8_t code) {
    return code <= static_cast<uint8_t>(BinaryType::PrimitiveArray);
}

}  // namespace

// Returns false so that callers can write `return Fail(...)` or `ok || Fail(...)`. A caller whose
// helper has already failed returns plain false, which keeps the helper's more exact reason.
bool NrbfReader::Fail(std::string reason) {
    _error = std::move(reason);
    return false;
}

int NrbfReader::FindObject(int32_t id) const {
    auto found = _objectIndex.find(id);
    return found == _objectIndex.end() ? -1 : static_cast<int>(found->second);
}

bool NrbfReader::Parse(std::span<const uint8_t> input) {
    // Emptying every table lets one reader parse several inputs in turn. Views and indexes taken
    // from an earlier parse are no longer valid after this.
    _error.clear();
    _objects.clear();
    _classes.clear();
    _values.clear();
    _objectIndex.clear();
    _libraries.clear();
    // The allowance for the whole stream, which ReserveSlots draws down: an input of 1000 bytes
    // may claim 1000 + 4096 = 5096 slots in total.
    _slotBudget = input.size() + MAX_EXTRA_SLOTS;
    // A save file holds few objects and few values (a 100-level collection: about 200 objects
    // and 700 values, its pixels being arrays of bytes); the tables grow past these if needed.
    _values.reserve(1024);
    _objects.reserve(256);
    _objectIndex.reserve(256);

    Cursor in(input);
    uint8_t record = 0;
    int32_t headerId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    // The header's 17 bytes are read before any of them is judged, so a shorter input is reported
    // as ending early, whatever its first byte is.
    if (!in.U8(record) || !in.I32(_rootId) || !in.I32(headerId) || !in.I32(major) ||
        !in.I32(minor)) {
        return Fail(in.Problem());
    }
    if (record != static_cast<uint8_t>(RecordType::SerializationHeader)) {
        return Fail("no stream header");
    }
    if (major != 1 || minor != 0) {
        return Fail("unknown stream version");
    }

    // Each pass consumes at least the record byte, so the loop ends at MessageEnd or at a failure,
    // at the latest when the input runs out.
    for (;;) {
        if (!in.U8(record)) {
            return Fail(in.Problem());
        }
        bool ok = true;
        switch (static_cast<RecordType>(record)) {
            case RecordType::MessageEnd:
                return true;
            case RecordType::BinaryLibrary:
                ok = ReadLibrary(in);
                break;
            case RecordType::ClassWithMembersAndTypes:
                ok = ReadClassWithMembersAndTypes(in);
                break;
            case RecordType::ClassWithId:
                ok = ReadClassWithId(in);
                break;
            case RecordType::BinaryArray:
                ok = ReadBinaryArray(in);
                break;
            case RecordType::ArraySinglePrimitive:
                ok = ReadArraySinglePrimitive(in);
                break;
            case RecordType::BinaryObjectString:
                // A string between records belongs to no slot, hence the null; it is reached later
                // by its id.
                ok = ReadString(in, nullptr);
                break;
            default:
                return Fail("record kind " + std::to_string(record) + " is not supported here");
        }
        if (!ok) {
            return false;
        }
    }
}

bool NrbfReader::ReadLibrary(Cursor& in) {
    int32_t id = 0;
    std::string_view name;
    if (!in.I32(id) || !in.String(name)) {
        return Fail(in.Problem());
    }
    // Classes look their library up while they are read, so the entry has to exist before the
    // first class that names it.
    if (!_libraries.emplace(id, name).second) {
        return Fail("duplicate library id");
    }
    return true;
}

// Reads the extra data that follows a type code. `primitive` is set only for the two primitive
// types and otherwise keeps the caller's value. Class names are read and dropped, but they must be
// consumed or the cursor would stand in the wrong place for the next field.
bool NrbfReader::ReadTypeInfo(Cursor& in, BinaryType type, PrimitiveType& primitive) {
    std::string_view className;
    int32_t libraryId = 0;
    uint8_t code = 0;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!in.U8(code)) {
                return Fail(in.Problem());
            }
            primitive = static_cast<PrimitiveType>(code);
            // Refusing size 0 here means that a primitive member later takes at least one byte,
            // which the slot limits count on.
            if (nrbf::PrimitiveSize(primitive) == 0) {
                return Fail("primitive type " + std::to_string(code) + " is not supported");
            }
            return true;
        case BinaryType::SystemClass:
            return in.String(className) || Fail(in.Problem());
        case BinaryType::Class:
            if (!in.String(className) || !in.I32(libraryId)) {
                return Fail(in.Problem());
            }
            return _libraries.count(libraryId) != 0 || Fail("class names an unknown library");
        default:
            return true;
    }
}

bool NrbfReader::AddObject(Object object) {
    if (_objects.size() >= MAX_OBJECTS) {
        return Fail("more objects than a save file holds");
    }
    // The index stored is the position the object is about to get, so the check and the push_back
    // below must stay together. A duplicate id leaves the object table untouched.
    if (!_objectIndex.emplace(object.id, static_cast<uint32_t>(_objects.size())).second) {
        return Fail("duplicate object id");
    }
    _objects.push_back(object);
    return true;
}

// Claims `count` consecutive slots and records the range in `object`. It must run before
// AddObject, which stores a copy of the object, and before ReadValues, which keeps a pointer into
// the value table that this resize may move.
bool NrbfReader::ReserveSlots(const Cursor& in, uint32_t count, Object& object) {
    // A class member value takes at least one byte; array elements may come as runs of nulls,
    // which describe many slots in a few bytes, so arrays get the extra allowance on top.
    const size_t canHold =
        object.kind == ObjectKind::Class ? in.Left() : in.Left() + MAX_EXTRA_SLOTS;
    // The first test limits one object, the second all of them together, so many arrays cannot
    // each claim the same remaining bytes. With 10 bytes left, a class may have 10 members and an
    // array 10 + 4096 = 4106 elements, if the budget still allows it.
    if (count > canHold || count > _slotBudget) {
        return Fail("more values than the file can hold");
    }
    // Written as a subtraction to avoid overflow; it cannot wrap, because this check keeps the
    // table at or below MAX_SLOTS.
    if (count > MAX_SLOTS - _values.size()) {
        return Fail("more values than a save file holds");
    }
    _slotBudget -= count;
    object.firstValue = static_cast<uint32_t>(_values.size());
    object.valueCount = count;
    // New slots start with kind Null, which is why ReadValues can simply step over nulls.
    _values.resize(_values.size() + count);
    return true;
}

bool NrbfReader::ReadClassWithMembersAndTypes(Cursor& in) {
    Object object;
    ClassInfo info;
    int32_t memberCount = 0;
    if (!in.I32(object.id) || !in.String(info.name) || !in.I32(memberCount)) {
        return Fail(in.Problem());
    }
    if (memberCount < 0) {
        return Fail("negative member count");
    }
    // Each member takes at least a name length and a type code, and later a value byte.
    if (static_cast<size_t>(memberCount) > in.Left() / 3) {
        return Fail("more members than the file can hold");
    }
    // ReserveSlots tests the same ceiling, but only after the member list has been allocated; this
    // one bounds that list too.
    if (static_cast<size_t>(memberCount) > MAX_SLOTS - _values.size()) {
        return Fail("more values than a save file holds");
    }
    info.members.resize(static_cast<size_t>(memberCount));
    for (MemberInfo& member : info.members) {
        if (!in.String(member.name)) {
            return Fail(in.Problem());
        }
    }
    // The stream lists all names, then all type codes, then the extra type data, so each needs its
    // own pass over the members.
    for (MemberInfo& member : info.members) {
        uint8_t code = 0;
        if (!in.U8(code)) {
            return Fail(in.Problem());
        }
        if (!IsKnownBinaryType(code)) {
            return Fail("unknown member type " + std::to_string(code));
        }
        member.type = static_cast<BinaryType>(code);
    }
    for (MemberInfo& member : info.members) {
        if (!ReadTypeInfo(in, member.type, member.primitive)) {
            return false;
        }
    }
    int32_t libraryId = 0;
    if (!in.I32(libraryId)) {
        return Fail(in.Problem());
    }
    auto library = _libraries.find(libraryId);
    if (library == _libraries.end()) {
        return Fail("class names an unknown library");
    }
    info.libraryName = library->second;

    object.kind = ObjectKind::Class;
    // The index is taken before push_back, so it is the position of the entry being added.
    object.classIndex = static_cast<uint32_t>(_classes.size());
    _classes.push_back(std::move(info));
    if (!ReserveSlots(in, static_cast<uint32_t>(memberCount), object) || !AddObject(object)) {
        return false;
    }
    // The pointer to the class stays valid because ReadValues adds no classes. The local `object`
    // is passed, not its table entry, since an inline string can grow the object table and move
    // its entries.
    return ReadValues(in, object, &_classes.back());
}

bool NrbfReader::ReadClassWithId(Cursor& in) {
    Object object;
    int32_t metadataId = 0;
    if (!in.I32(object.id) || !in.I32(metadataId)) {
        return Fail(in.Problem());
    }
    const int metadata = FindObject(metadataId);
    if (metadata < 0 || ObjectAt(metadata).kind != ObjectKind::Class) {
        return Fail("class instance refers to unknown metadata");
    }
    object.kind = ObjectKind::Class;
    // The instance shares the class entry of the object it names. That object may itself be a
    // ClassWithId, since its classIndex already leads to the full definition.
    object.classIndex = ObjectAt(metadata).classIndex;
    const auto memberCount = static_cast<uint32_t>(_classes[object.classIndex].members.size());
    // The member count was accepted for an earlier object, but this instance needs value bytes of
    // its own, so it is checked again against what is left.
    if (!ReserveSlots(in, memberCount, object) || !AddObject(object)) {
        return false;
    }
    return ReadValues(in, object, &_classes[object.classIndex]);
}

bool NrbfReader::ReadBinaryArray(Cursor& in) {
    Object object;
    uint8_t shape = 0;
    int32_t rank = 0;
    int32_t length = 0;
    uint8_t code = 0;
    if (!in.I32(object.id) || !in.U8(shape) || !in.I32(rank)) {
        return Fail(in.Problem());
    }
    // Rank 1 means a single length follows, and shape 0 that no lower bound does; the reads below
    // depend on both.
    if (shape != 0 || rank != 1) {
        return Fail("only one-dimensional arrays are supported");
    }
    if (!in.I32(length) || !in.U8(code)) {
        return Fail(in.Problem());
    }
    if (length < 0) {
        return Fail("negative array length");
    }
    if (!IsKnownBinaryType(code)) {
        return Fail("unknown element type " + std::to_string(code));
    }
    const auto elementType = static_cast<BinaryType>(code);
    PrimitiveType primitive = PrimitiveType::Null;
    if (!ReadTypeInfo(in, elementType, primitive)) {
        return false;
    }
    if (elementType == BinaryType::Primitive) {
        // Elements stand as raw values, like those of ArraySinglePrimitive.
        const auto bytes =
            static_cast<uint64_t>(length) * static_cast<uint64_t>(nrbf::PrimitiveSize(primitive));
        // The product is 64-bit because 2147483647 elements of 8 bytes do not fit in 32 bits, and
        // it is compared before the cast so that size_t cannot cut it short. The elements stay in
        // the input and use no slots.
        if (bytes > in.Left() || !in.Bytes(static_cast<size_t>(bytes), object.elements)) {
            return Fail(in.Problem());
        }
        object.kind = ObjectKind::PrimitiveArray;
        object.elementType = primitive;
        return AddObject(object);
    }
    object.kind = ObjectKind::ReferenceArray;
    if (!ReserveSlots(in, static_cast<uint32_t>(length), object) || !AddObject(object)) {
        return false;
    }
    // Without class info, each element is read as a record of its own.
    return ReadValues(in, object, nullptr);
}

bool NrbfReader::ReadArraySinglePrimitive(Cursor& in) {
    Object object;
    int32_t length = 0;
    uint8_t code = 0;
    if (!in.I32(object.id) || !in.I32(length) || !in.U8(code)) {
        return Fail(in.Problem());
    }
    if (length < 0) {
        return Fail("negative array length");
    }
    object.elementType = static_cast<PrimitiveType>(code);
    const int size = nrbf::PrimitiveSize(object.elementType);
    // Must precede the multiplication: with size 0, an array of any length would seem to need no
    // bytes.
    if (size == 0) {
        return Fail("primitive type " + std::to_string(code) + " is not supported");
    }
    const auto bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(size);
    if (bytes > in.Left() || !in.Bytes(static_cast<size_t>(bytes), object.elements)) {
        return Fail(in.Problem());
    }
    object.kind = ObjectKind::PrimitiveArray;
    return AddObject(object);
}

bool NrbfReader::ReadString(Cursor& in, Value* value) {
    Object object;
    object.kind = ObjectKind::String;
    if (!in.I32(object.id) || !in.String(object.text)) {
        return Fail(in.Problem());
    }
    if (value != nullptr) {
        // A string stands inline where it is first used; the slot refers to it by id.
        value->kind = ValueKind::Reference;
        value->reference = object.id;
    }
    // The object holding an inline string is already in the table, so the string gets a higher
    // index than its holder.
    return AddObject(object);
}

// Fills the object's slots in order. With `info`, slot i belongs to member i, so valueCount must
// equal the number of members, as both class readers ensure.
bool NrbfReader::ReadValues(Cursor& in, const Object& object, const ClassInfo* info) {
    // Stays valid for the whole loop, because nothing called from here adds slots; inline strings
    // add only objects.
    Value* slots = _values.data() + object.firstValue;
    uint32_t i = 0;
    while (i < object.valueCount) {
        Value& value = slots[i];
        // Primitive members stand as raw bytes without a leading record byte, so their size must
        // come from the class definition.
        if (info != nullptr && info->members[i].type == BinaryType::Primitive) {
            value.kind = ValueKind::Primitive;
            value.primitive = info->members[i].primitive;
            if (!in.Bits(nrbf::PrimitiveSize(value.primitive), value.bits)) {
                return Fail(in.Problem());
            }
            ++i;
            continue;
        }
        uint8_t record = 0;
        if (!in.U8(record)) {
            return Fail(in.Problem());
        }
        uint32_t nulls = 0;
        switch (static_cast<RecordType>(record)) {
            case RecordType::MemberReference:
                value.kind = ValueKind::Reference;
                // The id is stored without a check that such an object exists; FindObject gives -1
                // for an id that never appeared.
                if (!in.I32(value.reference)) {
                    return Fail(in.Problem());
                }
                ++i;
                continue;
            case RecordType::ObjectNull:
                ++i;  // slots start out null
                continue;
            case RecordType::BinaryObjectString:
                if (!ReadString(in, &value)) {
                    return false;
                }
                ++i;
                continue;
            case RecordType::ObjectNullMultiple256: {
                uint8_t count = 0;
                if (!in.U8(count)) {
                    return Fail(in.Problem());
                }
                nulls = count;
                break;
            }
            case RecordType::ObjectNullMultiple: {
                int32_t count = 0;
                if (!in.I32(count)) {
                    return Fail(in.Problem());
                }
                // A negative count becomes 0 and is refused below with the empty runs.
                nulls = count < 0 ? 0 : static_cast<uint32_t>(count);
                break;
            }
            default:
                return Fail("record kind " + std::to_string(record) +
                            " is not supported inside an object");
        }
        // A run of nulls: only between array elements, and not past the array's end.
        if (info != nullptr) {
            return Fail("run of nulls among class members");
        }
        // With 10 elements and i at 7, a run of 3 fits and a run of 4 is refused. The subtraction
        // cannot wrap, since i is below valueCount inside the loop.
        if (nulls == 0 || nulls > object.valueCount - i) {
            return Fail("run of nulls does not fit the array");
        }
        i += nulls;
    }
    return true;
}
