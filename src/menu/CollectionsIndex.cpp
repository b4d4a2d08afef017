/*
 * Turns a JSON list of collections into entries with a folder, a display name and an optional
 * cover, and looks them up by folder. Read loads the text and hands it to Parse; Find answers from
 * the parsed entries or makes one up from the folder's name. A missing or malformed index is
 * therefore not fatal: it yields an empty list and Find still gives names.
 */
#include "menu/CollectionsIndex.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

CollectionsIndex CollectionsIndex::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Info(FormatText("No collections index at '{0}': tabs show folder names", {path}));
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

CollectionsIndex CollectionsIndex::Parse(const std::string& text, const std::string& source) {
    CollectionsIndex index;
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_array()) {
        Log::Warning(
            FormatText("Collections index '{0}' is not a JSON array: tabs show folder "
                       "names",
                       {source}));
        return index;
    }
    for (const nlohmann::json& item : root) {
        if (!item.is_object()) {
            continue;
        }
        auto folder = item.find("folder");
        // The folder is the key that Find compares, so an item without one is skipped while the
        // rest still load.
        if (folder == item.end() || !folder->is_string()) {
            continue;
        }
        Entry entry;
        entry.folder = folder->get_ref<const std::string&>();
        if (auto key = item.find("nameKey"); key != item.end() && key->is_string()) {
            entry.nameKey = key->get_ref<const std::string&>();
        }
        if (auto cover = item.find("cover"); cover != item.end() && cover->is_string()) {
            entry.cover = cover->get_ref<const std::string&>();
            // Covers come from the assets folder only.
            if (entry.cover.find("..") != std::string::npos || entry.cover.starts_with("/")) {
                Log::Warning(
                    FormatText("Collections index '{0}': cover '{1}' leaves the assets; "
                               "not shown",
                               {source, entry.cover}));
                // Only the cover is dropped; the entry keeps its folder and name.
                entry.cover.clear();
            }
        }
        entry.name = entry.nameKey.empty() ? entry.folder : NameOfKey(entry.nameKey);
        index.entries.push_back(std::move(entry));
    }
    return index;
}

// Makes a readable name from a key: "COLLECTION_SEA_LIFE" loses its prefix and becomes "Sea life".
std::string CollectionsIndex::NameOfKey(const std::string& nameKey) {
    std::string words = nameKey;
    const std::string prefix = "COLLECTION_";
    if (words.starts_with(prefix)) {
        words = words.substr(prefix.size());
    }
    std::string name;
    for (char c : words) {
        name += c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A key that is just the prefix leaves no letters, and there is no first one to raise.
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

CollectionsIndex::Entry CollectionsIndex::Find(const std::string& folder) const {
    // Entries hold bare folder names, so "a/b/07-treats" is looked up as "07-treats". With
    // duplicates the first entry wins.
    const size_t slash = folder.find_last_of('/');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    for (const Entry& entry : entries) {
        if (entry.folder == last) {
            return entry;
        }
    }
    Entry made;
    made.folder = last;
    // "07-treats" reads "Treats".
    std::string name = last;
    // Needs more than three characters, so a bare "07-" is not cut down to nothing.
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
