// The save files' byte layout: writes the main file from a SaveData and a collection file from a
// SaveCollection, and reads either back. The files are binary serialization streams holding the
// records of ModelController's nested classes SaveData, SaveCollection and LevelImage, laid out
// byte for byte as the game has always written them. Stateless; SaveData calls it for every file
// it reads or writes, and the savetool uses it too.
//
// Reading (see NrbfReader for the records accepted): the root's class decides what the file is;
// class names must match exactly, the library name may be anything. Members are found by name, in
// any order; extra members of any type the stream may hold are skipped; a missing member, or one
// of another type (e.g. Width stored as Int64), makes the file unreadable. A null in place of the
// lock array, the level array, a level record or a Pixels array reads as a missing value. A
// reference to an object that is not in the file, or to an object of the wrong kind (a lock array
// that is no boolean array, a level that is no LevelImage), makes the file unreadable, and so
// does an object that is referred to twice (the game never shares one, and copies of a shared
// array could grow without bound).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveCollection.h"
#include "core/SaveData.h"

class SaveFileFormat {
public:
    // Display name of the game's code library, written into every file.
    static constexpr std::string_view LIBRARY_NAME =
        "Stitchbook.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view SAVE_DATA_CLASS = "ModelController+SaveData";
    static constexpr std::string_view SAVE_COLLECTION_CLASS = "ModelController+SaveCollection";
    static constexpr std::string_view LEVEL_IMAGE_CLASS = "ModelController+LevelImage";
    static constexpr std::string_view LEVEL_ARRAY_TYPE = "ModelController+LevelImage[]";
    // Every main file has this size, whatever its values.
    static constexpr size_t MAIN_FILE_SIZE = 241;
    // A level array longer than this makes a file unreadable: no collection comes near it, and
    // a few bytes of nulls would otherwise describe a huge array of level records.
    static constexpr size_t MAX_LEVELS = 65536;
    // Larger files are not save files of this game: they are not read, so none is written.
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;
    // Whether a collection file of `bytes` bytes with `levels` levels can be read back; when
    // not, false with the reason in `error`.
    static bool FitsInFile(size_t bytes, size_t levels, std::string& error);

    struct ReadResult {
        enum class Kind { Unreadable, SaveData, SaveCollection };
        Kind kind = Kind::Unreadable;
        std::string error;  // Unreadable: why, in a few words ("file ends early")
        // Kind::SaveData: the six fields of the main file (Collections stays empty).
        SaveData saveData;
        SaveCollection collection;  // Kind::SaveCollection
    };

    // The main file for `data`: always MAIN_FILE_SIZE bytes.
    static std::vector<uint8_t> WriteSaveData(const SaveData& data);
    // The collection file for `collection`; missing arrays and records are written as nulls.
    static std::vector<uint8_t> WriteSaveCollection(const SaveCollection& collection);
    // Reads a main or collection file; never fails harder than returning Kind::Unreadable.
    static ReadResult Read(std::span<const uint8_t> bytes);
};
