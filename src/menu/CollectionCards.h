// What the collections drawer shows for each collection folder, from the catalogue's reader of
// assets/collections/index.json: the folder, the key of its name in the texts, its cover picture
// (relative to the assets folder) and an English name made from the key for a table without it
// ("COLLECTION_SEA_LIFE" reads "Sea life"). A missing or broken file, or a folder it does not
// list, is logged and gets its folder's name and no cover.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/CollectionIndex.h"

class CollectionCards {
public:
    struct Entry {
        std::string folder;   // "03-animals"
        std::string nameKey;  // "COLLECTION_ANIMALS"
        std::string cover;    // "ui/covers/03-animals.png"; may be empty
        std::string name;     // "Animals"
    };

    static CollectionCards Read(const std::string& path);
    static CollectionCards Parse(const std::string& text, const std::string& source);
    // The English name a name key stands for.
    static std::string NameOfKey(const std::string& nameKey);
    // The entry of `folder` (its last path part is compared), or one made from the folder name.
    Entry Find(const std::string& folder) const;

    std::vector<Entry> entries;

private:
    static CollectionCards Of(const std::optional<std::vector<CollectionIndex::Entry>>& listed,
                               const std::string& source, const std::string& error);
};
