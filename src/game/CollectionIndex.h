// The list of collections in assets/collections/index.json: each collection's folder, the key of
// its name, its cover picture and how many pictures it should hold. The catalogue keeps a slot
// for every listed folder, so a folder that is missing or cannot be read does not shift the
// collections after it onto each other's save files. The file is read as hostile input: any
// text either gives entries with safe folder and cover names or is refused with a reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CollectionIndex {
public:
    // Larger files are not the game's index.
    static constexpr size_t MAX_BYTES = 1 << 20;
    static constexpr size_t MAX_ENTRIES = 1000;
    // Deepest nesting of arrays and objects read (unknown members may hold any value).
    static constexpr int MAX_DEPTH = 32;

    struct Entry {
        std::string folder;   // a plain folder name under collections/, never a path
        std::string nameKey;  // text key of the collection's name; may be empty
        std::string cover;    // picture under assets/ (no "..", not absolute); may be empty
        int count = -1;       // pictures it should hold; -1 when not given
    };

    // Parses the text of index.json: a JSON array of objects, each with a string "folder".
    // Nothing (with `error` set) when the text is not such a list.
    static std::optional<std::vector<Entry>> Parse(std::string_view text, std::string& error);
    // A folder name that names one folder under collections/ and nothing else.
    static bool IsSafeFolderName(std::string_view name);
    // A relative path below assets/ that cannot climb out of it.
    static bool IsSafeAssetPath(std::string_view path);
};
