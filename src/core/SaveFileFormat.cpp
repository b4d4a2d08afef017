/*
 * Converts save records to and from the bytes of .NET's binary serialization format (NRBF). On the
 * way out, the two Write functions push one class instance and the objects it refers to through an
 * NrbfWriter, and an assert compares the length with a size worked out separately. On the way in,
 * Read lets NrbfReader build a table of objects, then a Resolver follows references from the root
 * and copies members into SaveData or SaveCollection. The constexpr member tables fix the order in
 * which values are written, while reading finds members by name. Failures come back as text in the
 * result, and the first one found is the one reported.
 */
#include "core/SaveFileFormat.h"

#include <cassert>
#include <cstring>
#include <optional>
#include <utility>

#include "core/BoolBytes.h"
#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using Member = NrbfWriter::Member;

// Both kinds of file carry this name in their library record, so a change in its length changes
// the size of each of them.
static_assert(SaveFileFormat::LIBRARY_NAME.size() == 70);

namespace {

// The root is always object 1 and the game's library always id 2; the other objects follow in
// the order the root leads to them, breadth first.
constexpr int32_t ROOT_ID = 1;
// Ids 1 and 2 are used up by the root and the library, so the numbering of further objects starts
// at ROOT_ID + 2 = 3.
constexpr int32_t LIBRARY_ID = 2;

// The file stores the values without names, so WriteSaveData must write them in exactly this order
// and with these types. A member added here needs a matching write there and a matching read in
// ReadSaveData.
constexpr Member SAVE_DATA_MEMBERS[] = {
    {"CollectionIndex", BinaryType::Primitive, PrimitiveType::Int32},
    {"LevelIndex", BinaryType::Primitive, PrimitiveType::Int32},
    {"IsSoundOn", BinaryType::Primitive, PrimitiveType::Boolean},
    {"IsFirstStart", BinaryType::Primitive, PrimitiveType::Boolean},
    {"IsCollectionsOpened", BinaryType::Primitive, PrimitiveType::Boolean},
    {"LaunchCount", BinaryType::Primitive, PrimitiveType::Int32},
};

// Neither member is stored inline: the root holds a reference or a null for each, and the arrays
// follow as objects of their own.
constexpr Member SAVE_COLLECTION_MEMBERS[] = {
    {"IsLevelLocked", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"Levels", BinaryType::Class, PrimitiveType::Null, SaveFileFormat::LEVEL_ARRAY_TYPE,
     LIBRARY_ID},
};

// This table goes into a file at most once, with the first level record; later records point back
// to that one for their layout.
constexpr Member LEVEL_IMAGE_MEMBERS[] = {
    {"Width", BinaryType::Primitive, PrimitiveType::Int32},
    {"Height", BinaryType::Primitive, PrimitiveType::Int32},
    {"PixelsCount", BinaryType::Primitive, PrimitiveType::Int32},
    {"Pixels", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"Percentage", BinaryType::Primitive, PrimitiveType::Single},
};

// Member values of one level record: three Int32, the Pixels reference (or null), a Single.
size_t LevelValuesSize(const LevelImage& level) {
    // With Pixels this is 12 + 5 + 4 = 21 bytes; without, the reference shrinks to a one-byte null
    // and it is 17.
    return 12 + (level.Pixels ? NrbfWriter::MemberReferenceSize() : 1) + 4;
}

// A reference to `id`, or a null when the object is missing.
void ReferenceOrNull(NrbfWriter& out, bool present, int32_t id) {
    if (present) {
        out.MemberReference(id);
    } else {
        out.Nulls(1);
    }
}

// A class name from a file, safe to put into a one-line message.
std::string Printable(std::string_view text) {
    // Only the first 60 characters are kept, so a 70-character name comes out as 60 characters
    // plus "...". Bytes outside 0x20 to 0x7e turn into '?', whether char is signed or not.
    constexpr size_t MAX_LENGTH = 60;
    std::string result;
    for (char c : text.substr(0, MAX_LENGTH)) {
        result += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    if (text.size() > MAX_LENGTH) {
        result += "...";
    }
    return result;
}

// Turns the object table of a parsed file into save records. Each object may be taken once.
class Resolver {
public:
    using Object = NrbfReader::Object;
    using Value = NrbfReader::Value;

    // Only a reference to the reader is kept, so the reader must outlive the resolver.
    explicit Resolver(const NrbfReader& reader)
        : _reader(reader), _taken(reader.ObjectCount(), false) {}

    const std::string& Error() const { return _error; }

    // The object `id`, marked as taken; null (with an error) if missing or already taken.
    const Object* Take(int32_t id) {
        const int index = _reader.FindObject(id);
        if (index < 0) {
            Fail("reference to a missing object");
            return nullptr;
        }
        // Refusing a second visit rules out cycles and shared arrays: two levels naming the same
        // Pixels id make the file unreadable, and so does a member that points back at the root,
        // which Read takes first.
        if (_taken[static_cast<size_t>(index)]) {
            Fail("an object is referred to twice");
            return nullptr;
        }
        _taken[static_cast<size_t>(index)] = true;
        return &_reader.ObjectAt(index);
    }

    // Meant for class instances only; callers check the object's kind before asking for the name.
    std::string_view ClassName(const Object& object) const { return _reader.ClassOf(object).name; }

    // Stops at the first member that fails, leaving the earlier ones already filled in. Read then
    // returns a separate error result, so the half-filled data is not handed out.
    bool ReadSaveData(const Object& root, SaveData& data) {
        return Int32(root, "CollectionIndex", data.CollectionIndex) &&
               Int32(root, "LevelIndex", data.LevelIndex) &&
               Bool(root, "IsSoundOn", data.IsSoundOn) &&
               Bool(root, "IsFirstStart", data.IsFirstStart) &&
               Bool(root, "IsCollectionsOpened", data.IsCollectionsOpened) &&
               Int32(root, "LaunchCount", data.LaunchCount);
    }

    // Both members are looked up before either array is followed, so a missing Levels is found
    // before the locks are converted.
    bool ReadSaveCollection(const Object& root, SaveCollection& collection) {
        const Value* locks = FindMember(root, "IsLevelLocked");
        const Value* levels = FindMember(root, "Levels");
        return locks && levels && BoolArray(*locks, "IsLevelLocked", collection.IsLevelLocked) &&
               LevelArray(*levels, collection.Levels);
    }

private:
    // Keeps the first reason, which is closest to the cause, and returns false so that callers can
    // fail in one statement.
    bool Fail(std::string reason) {
        if (_error.empty()) {
            _error = std::move(reason);
        }
        return false;
    }

    // The value of the member `name` of a class instance; null (with an error) if missing.
    const Value* FindMember(const Object& object, std::string_view name) {
        // Member descriptions and values run in parallel, so index i serves both. The scan goes on
        // after a match in order to catch duplicates, and members that nobody asks for are
        // ignored.
        const auto& members = _reader.ClassOf(object).members;
        const Value* found = nullptr;
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i].name != name) {
                continue;
            }
            if (found) {
                Fail("member " + std::string(name) + " appears twice");
                return nullptr;
            }
            found = &_reader.ValuesOf(object)[i];
        }
        if (!found) {
            Fail("member " + std::string(name) + " is missing");
        }
        return found;
    }

    // The type must match exactly; nothing is converted, so a number stored with another width is
    // refused even if its value would fit.
    const Value* Primitive(const Object& object, std::string_view name, PrimitiveType type) {
        const Value* value = FindMember(object, name);
        if (value &&
            (value->kind != NrbfReader::ValueKind::Primitive || value->primitive != type)) {
            Fail("member " + std::string(name) + " has another type");
            return nullptr;
        }
        return value;
    }

    bool Int32(const Object& object, std::string_view name, int32_t& out) {
        const Value* value = Primitive(object, name, PrimitiveType::Int32);
        if (value) {
            // The low 32 bits are taken as a signed number: 0xFFFFFFFF becomes -1.
            out = static_cast<int32_t>(static_cast<uint32_t>(value->bits));
        }
        return value != nullptr;
    }

    bool Bool(const Object& object, std::string_view name, bool& out) {
        const Value* value = Primitive(object, name, PrimitiveType::Boolean);
        if (value) {
            out = value->bits != 0;
        }
        return value != nullptr;
    }

    bool Single(const Object& object, std::string_view name, float& out) {
        const Value* value = Primitive(object, name, PrimitiveType::Single);
        if (value) {
            const auto bits = static_cast<uint32_t>(value->bits);
            // Copies the bit pattern instead of converting the number: 0x3F800000 must become
            // 1.0f, not 1065353216.0f.
            std::memcpy(&out, &bits, sizeof(out));
        }
        return value != nullptr;
    }

    // The object a member refers to: false (with an error) for a primitive value; `object`
    // stays null for a null reference.
    bool Referenced(const Value& value, std::string_view name, const Object*& object) {
        object = nullptr;
        // A null reference counts as success, so callers must test the returned bool first and the
        // object pointer second.
        switch (value.kind) {
            case NrbfReader::ValueKind::Null:
                return true;
            case NrbfReader::ValueKind::Reference:
                object = Take(value.reference);
                return object != nullptr;
            default:
                return Fail("member " + std::string(name) + " has another type");
        }
    }

    bool BoolArray(const Value& value, std::string_view name,
                   std::optional<std::vector<bool>>& out) {
        const Object* array = nullptr;
        if (!Referenced(value, name, array)) {
            return false;
        }
        // Null and empty stay distinct: a null leaves the optional unset and is written back as a
        // null, while an array of length 0 gives a set but empty vector.
        if (!array) {
            out.reset();
            return true;
        }
        if (array->kind != NrbfReader::ObjectKind::PrimitiveArray ||
            array->elementType != PrimitiveType::Boolean) {
            return Fail(std::string(name) + " is not an array of booleans");
        }
        // Any byte other than 0 reads as true, as the format's own readers take it.
        BoolBytes::Read(array->elements, out.emplace());
        return true;
    }

    bool LevelArray(const Value& value,
                    std::optional<std::vector<std::optional<LevelImage>>>& out) {
        const Object* array = nullptr;
        if (!Referenced(value, "Levels", array)) {
            return false;
        }
        if (!array) {
            out.reset();
            return true;
        }
        if (array->kind != NrbfReader::ObjectKind::ReferenceArray) {
            return Fail("Levels is not an array of level records");
        }
        const std::span<const Value> elements = _reader.ValuesOf(*array);
        // Checked before the vector is allocated, so the element count in a file cannot force a
        // larger one. Missing levels count too.
        if (elements.size() > SaveFileFormat::MAX_LEVELS) {
            return Fail("more levels than a collection holds");
        }
        // Every slot starts unset, and a null element keeps its place, so the records after it
        // keep their level index.
        auto& levels = out.emplace(elements.size());
        for (size_t i = 0; i < elements.size(); ++i) {
            const Object* record = nullptr;
            if (!Referenced(elements[i], "Levels", record)) {
                return false;
            }
            if (!record) {
                continue;  // stays a missing level
            }
            // The kind comes first because only a class instance has a class name to compare.
            if (record->kind != NrbfReader::ObjectKind::Class ||
                ClassName(*record) != SaveFileFormat::LEVEL_IMAGE_CLASS) {
                return Fail("Levels holds an object that is not a level record");
            }
            if (!Level(*record, levels[i].emplace())) {
                return false;
            }
        }
        return true;
    }

    // The numbers are taken as stored: Width, Height, PixelsCount and the length of Pixels are not
    // compared with each other here.
    bool Level(const Object& record, LevelImage& level) {
        if (!Int32(record, "Width", level.Width) || !Int32(record, "Height", level.Height) ||
            !Int32(record, "PixelsCount", level.PixelsCount)) {
            return false;
        }
        const Value* pixels = FindMember(record, "Pixels");
        return pixels && BoolArray(*pixels, "Pixels", level.Pixels) &&
               Single(record, "Percentage", level.Percentage);
    }

    const NrbfReader& _reader;
    // Indexed by position in the reader's object table, not by object id.
    std::vector<bool> _taken;
    std::string _error;
};

SaveFileFormat::ReadResult Unreadable(std::string reason) {
    SaveFileFormat::ReadResult result;
    result.error = std::move(reason);
    return result;
}

}  // namespace

// The member names and value widths are fixed, so the length is the same for any data. Collections
// is not written here.
std::vector<uint8_t> SaveFileFormat::WriteSaveData(const SaveData& data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(MAIN_FILE_SIZE);
    NrbfWriter out(bytes);
    out.Header(ROOT_ID);
    out.Library(LIBRARY_ID, LIBRARY_NAME);
    out.ClassWithMembersAndTypes(ROOT_ID, SAVE_DATA_CLASS, SAVE_DATA_MEMBERS, LIBRARY_ID);
    out.Int32(data.CollectionIndex);
    out.Int32(data.LevelIndex);
    out.Bool(data.IsSoundOn);
    out.Bool(data.IsFirstStart);
    out.Bool(data.IsCollectionsOpened);
    out.Int32(data.LaunchCount);
    out.MessageEnd();
    assert(bytes.size() == MAIN_FILE_SIZE && "main file size computed wrong");
    return bytes;
}

// Works in two passes over the levels: the first adds up the exact size and finds where the ids of
// each group start, the second writes. Both must treat null runs, the first record and missing
// Pixels alike, or the assert at the end fails.
std::vector<uint8_t> SaveFileFormat::WriteSaveCollection(const SaveCollection& collection) {
    // Object ids in the order the writer meets the objects: the lock array and the level array
    // (those present), then the level records, then their Pixels arrays.
    int32_t nextId = ROOT_ID + 2;
    // An absent array takes no id, and 0 marks it as absent. With both arrays and two records that
    // have Pixels, the ids are 3 for the locks, 4 for the levels, 5 and 6 for the records, 7 and 8
    // for their pixels; without locks each moves down by one.
    const int32_t locksId = collection.IsLevelLocked ? nextId++ : 0;
    const int32_t levelsId = collection.Levels ? nextId++ : 0;
    // A named constant of the same type lets `levels` bind by reference in both cases; a temporary
    // in its place would make the expression copy the whole vector.
    static const std::vector<std::optional<LevelImage>> NO_LEVELS;
    const auto& levels = collection.Levels ? *collection.Levels : NO_LEVELS;

    // A reference takes 5 bytes and a null 1; the last 1 is the end-of-message record.
    size_t size =
        NrbfWriter::HeaderSize() + NrbfWriter::LibrarySize(LIBRARY_NAME) +
        NrbfWriter::ClassWithMembersAndTypesSize(SAVE_COLLECTION_CLASS, SAVE_COLLECTION_MEMBERS) +
        (locksId ? 5 : 1) + (levelsId ? 5 : 1) + 1;
    if (collection.IsLevelLocked) {
        size += NrbfWriter::BoolArraySize(collection.IsLevelLocked->size());
    }
    if (collection.Levels) {
        size += NrbfWriter::ClassArraySize(LEVEL_IMAGE_CLASS);
    }
    const int32_t firstLevelId = nextId;
    // Neighbouring missing levels share one nulls record: record, missing, missing, record is
    // stored as a reference, a run of 2 and a reference. The run is closed by the next record or,
    // for trailing gaps, after the loop.
    int32_t nullRun = 0;
    for (const std::optional<LevelImage>& level : levels) {
        if (!level) {
            ++nullRun;
            continue;
        }
        if (nullRun > 0) {
            size += NrbfWriter::NullsSize(nullRun);
            nullRun = 0;
        }
        // nextId still equals firstLevelId only at the first record present, which is charged for
        // the full class description; the others pay for the short form.
        size += NrbfWriter::MemberReferenceSize() + LevelValuesSize(*level) +
                (nextId == firstLevelId ? NrbfWriter::ClassWithMembersAndTypesSize(
                                              LEVEL_IMAGE_CLASS, LEVEL_IMAGE_MEMBERS)
                                        : NrbfWriter::ClassWithIdSize());
        if (level->Pixels) {
            size += NrbfWriter::BoolArraySize(level->Pixels->size());
        }
        ++nextId;
    }
    if (nullRun > 0) {
        size += NrbfWriter::NullsSize(nullRun);
    }
    // By now nextId has passed every level record, so the Pixels arrays are numbered from here.
    const int32_t firstPixelsId = nextId;

    std::vector<uint8_t> bytes;
    bytes.reserve(size);
    NrbfWriter out(bytes);
    out.Header(ROOT_ID);
    out.Library(LIBRARY_ID, LIBRARY_NAME);
    out.ClassWithMembersAndTypes(ROOT_ID, SAVE_COLLECTION_CLASS, SAVE_COLLECTION_MEMBERS,
                                 LIBRARY_ID);
    // These references point forward to objects written further down, so the ids must be settled
    // before anything is written.
    ReferenceOrNull(out, locksId != 0, locksId);
    ReferenceOrNull(out, levelsId != 0, levelsId);
    if (collection.IsLevelLocked) {
        out.BoolArray(locksId, *collection.IsLevelLocked);
    }
    if (collection.Levels) {
        // The length counts missing levels as well, since the null runs below fill their places.
        out.ClassArray(levelsId, static_cast<int32_t>(levels.size()), LEVEL_IMAGE_CLASS,
                       LIBRARY_ID);
        int32_t levelId = firstLevelId;
        nullRun = 0;
        for (const std::optional<LevelImage>& level : levels) {
            if (!level) {
                ++nullRun;
                continue;
            }
            if (nullRun > 0) {
                out.Nulls(nullRun);
                nullRun = 0;
            }
            out.MemberReference(levelId++);
        }
        if (nullRun > 0) {
            out.Nulls(nullRun);
        }
    }
    // Starts the numbering again, so that each record gets the id its reference in the level array
    // has just announced.
    int32_t levelId = firstLevelId;
    int32_t pixelsId = firstPixelsId;
    for (const std::optional<LevelImage>& level : levels) {
        if (!level) {
            continue;
        }
        // The first record present carries the class layout, even if the levels before it are
        // missing; the rest name its id instead of repeating the layout.
        if (levelId == firstLevelId) {
            out.ClassWithMembersAndTypes(levelId, LEVEL_IMAGE_CLASS, LEVEL_IMAGE_MEMBERS,
                                         LIBRARY_ID);
        } else {
            out.ClassWithId(levelId, firstLevelId);
        }
        ++levelId;
        out.Int32(level->Width);
        out.Int32(level->Height);
        out.Int32(level->PixelsCount);
        ReferenceOrNull(out, level->Pixels.has_value(), pixelsId);
        // Only levels with Pixels use up an id. The last loop skips the same levels, which keeps
        // each array under the id written here.
        if (level->Pixels) {
            ++pixelsId;
        }
        out.Single(level->Percentage);
    }
    pixelsId = firstPixelsId;
    for (const std::optional<LevelImage>& level : levels) {
        if (level && level->Pixels) {
            out.BoolArray(pixelsId++, *level->Pixels);
        }
    }
    out.MessageEnd();
    assert(bytes.size() == size && "collection file size computed wrong");
    return bytes;
}

// The root's class name decides which kind of save this is, so the caller needs no advance
// knowledge. The kind is set only after all members have been read.
SaveFileFormat::ReadResult SaveFileFormat::Read(std::span<const uint8_t> bytes) {
    NrbfReader reader;
    if (!reader.Parse(bytes)) {
        return Unreadable(reader.Error());
    }
    Resolver resolver(reader);
    // Taking the root also marks it, so nothing inside the file can refer to it again.
    const NrbfReader::Object* root = resolver.Take(reader.RootId());
    if (!root) {
        return Unreadable("root object is missing");
    }
    if (root->kind != NrbfReader::ObjectKind::Class) {
        return Unreadable("root is not a class instance");
    }
    ReadResult result;
    const std::string_view name = resolver.ClassName(*root);
    if (name == SAVE_DATA_CLASS) {
        if (!resolver.ReadSaveData(*root, result.saveData)) {
            return Unreadable(resolver.Error());
        }
        result.kind = ReadResult::Kind::SaveData;
    } else if (name == SAVE_COLLECTION_CLASS) {
        if (!resolver.ReadSaveCollection(*root, result.collection)) {
            return Unreadable(resolver.Error());
        }
        result.kind = ReadResult::Kind::SaveCollection;
    } else {
        return Unreadable("root is another class (" + Printable(name) + ")");
    }
    return result;
}

// Both limits are inclusive, and `error` is touched only on failure. MAX_LEVELS is the same bound
// that reading applies, so a collection with exactly that many levels passes both ways.
bool SaveFileFormat::FitsInFile(size_t bytes, size_t levels, std::string& error) {
    if (bytes <= MAX_FILE_BYTES && levels <= MAX_LEVELS) {
        return true;
    }
    error = "its save would hold " + std::to_string(levels) + " pictures in " +
            std::to_string(bytes) + " bytes, more than the game reads back (" +
            std::to_string(MAX_LEVELS) + " pictures, " + std::to_string(MAX_FILE_BYTES) + " bytes)";
    return false;
}
