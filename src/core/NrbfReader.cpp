#include "core/NrbfReader.h"

#include <utility>

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Bounds-checked little-endian reading from the input; every read fails instead of passing the
// end.
class NrbfReader::Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : _data(data) {}

    size_t Left() const { return _data.size() - _pos; }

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
            length |= static_cast<uint32_t>(group & 0x7f) << shift;
            if ((group & 0x80) == 0) {
                break;
            }
        }
        std::span<const uint8_t> bytes;
        if (length > 0x7fffffffu || !Bytes(length, bytes)) {
            return false;
        }
        text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

private:
    std::span<const uint8_t> _data;
    size_t _pos = 0;
};

namespace {

constexpr const char* ENDS_EARLY = "file ends early";

bool IsKnownBinaryType(uint8_t code) {
    return code <= static_cast<uint8_t>(BinaryType::PrimitiveArray);
}

}  // namespace

bool NrbfReader::Fail(std::string reason) {
    _error = std::move(reason);
    return false;
}

int NrbfReader::FindObject(int32_t id) const {
    auto found = _objectIndex.find(id);
    return found == _objectIndex.end() ? -1 : static_cast<int>(found->second);
}

bool NrbfReader::Parse(std::span<const uint8_t> input) {
    _error.clear();
    _objects.clear();
    _classes.clear();
    _values.clear();
    _objectIndex.clear();
    _libraries.clear();
    _slotBudget = input.size() + MAX_EXTRA_SLOTS;
    // A save file holds few objects; the values are the larger table (about one per 5 bytes).
    _values.reserve(input.size() / 8 + 16);

    Cursor in(input);
    uint8_t record = 0;
    int32_t headerId = 0;
    int32_t major = 0;
    int32_t minor = 0;
    if (!in.U8(record) || !in.I32(_rootId) || !in.I32(headerId) || !in.I32(major) ||
        !in.I32(minor)) {
        return Fail(ENDS_EARLY);
    }
    if (record != static_cast<uint8_t>(RecordType::SerializationHeader)) {
        return Fail("no stream header");
    }
    if (major != 1 || minor != 0) {
        return Fail("unknown stream version");
    }

    for (;;) {
        if (!in.U8(record)) {
            return Fail(ENDS_EARLY);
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
        return Fail(ENDS_EARLY);
    }
    if (!_libraries.emplace(id, name).second) {
        return Fail("duplicate library id");
    }
    return true;
}

bool NrbfReader::ReadTypeInfo(Cursor& in, BinaryType type, PrimitiveType& primitive) {
    std::string_view className;
    int32_t libraryId = 0;
    uint8_t code = 0;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!in.U8(code)) {
                return Fail(ENDS_EARLY);
            }
            primitive = static_cast<PrimitiveType>(code);
            if (nrbf::PrimitiveSize(primitive) == 0) {
                return Fail("primitive type " + std::to_string(code) + " is not supported");
            }
            return true;
        case BinaryType::SystemClass:
            return in.String(className) || Fail(ENDS_EARLY);
        case BinaryType::Class:
            if (!in.String(className) || !in.I32(libraryId)) {
                return Fail(ENDS_EARLY);
            }
            return _libraries.count(libraryId) != 0 || Fail("class names an unknown library");
        default:
            return true;
    }
}

bool NrbfReader::AddObject(Object object) {
    if (!_objectIndex.emplace(object.id, static_cast<uint32_t>(_objects.size())).second) {
        return Fail("duplicate object id");
    }
    _objects.push_back(object);
    return true;
}

bool NrbfReader::ReserveSlots(uint32_t count, Object& object) {
    if (count > _slotBudget) {
        return Fail("more values than the file can hold");
    }
    _slotBudget -= count;
    object.firstValue = static_cast<uint32_t>(_values.size());
    object.valueCount = count;
    _values.resize(_values.size() + count);
    return true;
}

bool NrbfReader::ReadClassWithMembersAndTypes(Cursor& in) {
    Object object;
    ClassInfo info;
    int32_t memberCount = 0;
    if (!in.I32(object.id) || !in.String(info.name) || !in.I32(memberCount)) {
        return Fail(ENDS_EARLY);
    }
    // Every member has a name of at least one byte.
    if (memberCount < 0 || static_cast<size_t>(memberCount) > in.Left()) {
        return Fail(memberCount < 0 ? "negative member count" : ENDS_EARLY);
    }
    info.members.resize(static_cast<size_t>(memberCount));
    for (MemberInfo& member : info.members) {
        if (!in.String(member.name)) {
            return Fail(ENDS_EARLY);
        }
    }
    for (MemberInfo& member : info.members) {
        uint8_t code = 0;
        if (!in.U8(code)) {
            return Fail(ENDS_EARLY);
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
        return Fail(ENDS_EARLY);
    }
    auto library = _libraries.find(libraryId);
    if (library == _libraries.end()) {
        return Fail("class names an unknown library");
    }
    info.libraryName = library->second;

    object.kind = ObjectKind::Class;
    object.classIndex = static_cast<uint32_t>(_classes.size());
    _classes.push_back(std::move(info));
    if (!ReserveSlots(static_cast<uint32_t>(memberCount), object) || !AddObject(object)) {
        return false;
    }
    return ReadValues(in, object, &_classes.back());
}

bool NrbfReader::ReadClassWithId(Cursor& in) {
    Object object;
    int32_t metadataId = 0;
    if (!in.I32(object.id) || !in.I32(metadataId)) {
        return Fail(ENDS_EARLY);
    }
    const int metadata = FindObject(metadataId);
    if (metadata < 0 || ObjectAt(metadata).kind != ObjectKind::Class) {
        return Fail("class instance refers to unknown metadata");
    }
    object.kind = ObjectKind::Class;
    object.classIndex = ObjectAt(metadata).classIndex;
    const auto memberCount = static_cast<uint32_t>(_classes[object.classIndex].members.size());
    if (!ReserveSlots(memberCount, object) || !AddObject(object)) {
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
        return Fail(ENDS_EARLY);
    }
    if (shape != 0 || rank != 1) {
        return Fail("only one-dimensional arrays are supported");
    }
    if (!in.I32(length) || !in.U8(code)) {
        return Fail(ENDS_EARLY);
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
        const auto bytes = static_cast<uint64_t>(length) *
                           static_cast<uint64_t>(nrbf::PrimitiveSize(primitive));
        if (bytes > in.Left() || !in.Bytes(static_cast<size_t>(bytes), object.elements)) {
            return Fail(ENDS_EARLY);
        }
        object.kind = ObjectKind::PrimitiveArray;
        object.elementType = primitive;
        return AddObject(object);
    }
    object.kind = ObjectKind::ReferenceArray;
    if (!ReserveSlots(static_cast<uint32_t>(length), object) || !AddObject(object)) {
        return false;
    }
    return ReadValues(in, object, nullptr);
}

bool NrbfReader::ReadArraySinglePrimitive(Cursor& in) {
    Object object;
    int32_t length = 0;
    uint8_t code = 0;
    if (!in.I32(object.id) || !in.I32(length) || !in.U8(code)) {
        return Fail(ENDS_EARLY);
    }
    if (length < 0) {
        return Fail("negative array length");
    }
    object.elementType = static_cast<PrimitiveType>(code);
    const int size = nrbf::PrimitiveSize(object.elementType);
    if (size == 0) {
        return Fail("primitive type " + std::to_string(code) + " is not supported");
    }
    const auto bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(size);
    if (bytes > in.Left() || !in.Bytes(static_cast<size_t>(bytes), object.elements)) {
        return Fail(ENDS_EARLY);
    }
    object.kind = ObjectKind::PrimitiveArray;
    return AddObject(object);
}

bool NrbfReader::ReadValues(Cursor& in, const Object& object, const ClassInfo* info) {
    Value* slots = _values.data() + object.firstValue;
    uint32_t i = 0;
    while (i < object.valueCount) {
        Value& value = slots[i];
        if (info != nullptr && info->members[i].type == BinaryType::Primitive) {
            value.kind = ValueKind::Primitive;
            value.primitive = info->members[i].primitive;
            if (!in.Bits(nrbf::PrimitiveSize(value.primitive), value.bits)) {
                return Fail(ENDS_EARLY);
            }
            ++i;
            continue;
        }
        uint8_t record = 0;
        if (!in.U8(record)) {
            return Fail(ENDS_EARLY);
        }
        uint32_t nulls = 0;
        switch (static_cast<RecordType>(record)) {
            case RecordType::MemberReference:
                value.kind = ValueKind::Reference;
                if (!in.I32(value.reference)) {
                    return Fail(ENDS_EARLY);
                }
                ++i;
                continue;
            case RecordType::ObjectNull:
                ++i;  // slots start out null
                continue;
            case RecordType::ObjectNullMultiple256: {
                uint8_t count = 0;
                if (!in.U8(count)) {
                    return Fail(ENDS_EARLY);
                }
                nulls = count;
                break;
            }
            case RecordType::ObjectNullMultiple: {
                int32_t count = 0;
                if (!in.I32(count)) {
                    return Fail(ENDS_EARLY);
                }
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
        if (nulls == 0 || nulls > object.valueCount - i) {
            return Fail("run of nulls does not fit the array");
        }
        i += nulls;
    }
    return true;
}
