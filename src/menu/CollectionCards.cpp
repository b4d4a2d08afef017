/*
 * Turns the collections list into cards for the tabs. Read and Parse both hand the reader's result
 * to Of, which copies the listed entries; Find then looks a folder up, and makes a card from the
 * folder's own name when no entry matches, so an empty list still gives labels.
 */
#include "menu/CollectionCards.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

CollectionCards CollectionCards::Read(const std::string& path) {
    // Given an error code, exists does not throw, and a path that cannot be checked counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Info(FormatText("No collections index at '{0}': tabs show folder names", {path}));
        return {};
    }
    std::string error;
    // Of takes `error` by reference, so it sees the reason stored by the reader, whichever
    // argument is evaluated first.
    return Of(CollectionIndex::Read(path, error), path, error);
}

CollectionCards CollectionCards::Parse(const std::string& text, const std::string& source) {
    std::string error;
    return Of(CollectionIndex::Parse(text, error), source, error);
}

CollectionCards CollectionCards::Of(
    const std::optional<std::vector<CollectionIndex::Entry>>& listed, const std::string& source,
    const std::string& error) {
    CollectionCards index;
    if (!listed) {
        // The catalogue, which reads the same list first, has told the player why.
        Log::Info(FormatText("The tabs show folder names: no collections list in '{0}' ({1})",
                             {source, error}));
        return index;
    }
    for (const CollectionIndex::Entry& item : *listed) {
        Entry entry;
        entry.folder = item.folder;
        entry.nameKey = item.nameKey;
        entry.cover = item.cover;
        entry.name = entry.nameKey.empty() ? entry.folder : NameOfKey(entry.nameKey);
        index.entries.push_back(std::move(entry));
    }
    return index;
}

std::string CollectionCards::NameOfKey(const std::string& nameKey) {
    std::string words = nameKey;
    const std::string prefix = "COLLECTION_";
    if (words.starts_with(prefix)) {
        words = words.substr(prefix.size());
    }
    std::string name;
    for (char c : words) {
        // The cast is needed because tolower does not accept the negative values a plain char can
        // hold.
        name += c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

CollectionCards::Entry CollectionCards::Find(const std::string& folder) const {
    const size_t slash = folder.find_last_of('/');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    for (const Entry& entry : entries) {
        // The match is exact, and the first of two equal folders wins.
        if (entry.folder == last) {
            return entry;
        }
    }
    Entry made;
    made.folder = last;
    // "07-treats" reads "Treats".
    std::string name = last;
    // The length test keeps a name that is nothing but a prefix: "07-" is not cut down to an empty
    // string.
    if (name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[0])) && name[2] == '-') {
        name = name.substr(3);
    }
    for (char& c : name) {
        if (c == '-') {
            c = ' ';
        }
    }
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    made.name = name;
    return made;
}
