/*
 * Turns JSON text into two lists of entries: Read loads the whole file and hands it to Parse,
 * which runs one shared reader over both lists. Damage stays local: a bad root empties both lists,
 * a bad list only itself, a bad entry only that entry. File order and duplicates are kept.
 */
#include "menu/MoreGamesFile.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

bool MoreGamesFile::IsValidAppId(const std::string& appId) {
    // The limit is inclusive: 255 characters pass, 256 do not.
    if (appId.empty() || appId.size() > 255) {
        return false;
    }
    for (char c : appId) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '.') {
            return false;
        }
    }
    return true;
}

MoreGamesFile MoreGamesFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Info(FormatText("No more-games list at '{0}': the panel lists no games", {path}));
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

MoreGamesFile MoreGamesFile::Parse(const std::string& text, const std::string& source) {
    MoreGamesFile file;
    // The last argument turns parse exceptions off: a syntax error, or an empty file, gives a
    // discarded value that the next check catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning(
            FormatText("More-games list '{0}' is not a JSON object: no games listed", {source}));
        return file;
    }
    auto readList = [&](const char* key, std::vector<Entry>& out) {
        auto it = root.find(key);
        if (it == root.end()) {
            return;
        }
        if (!it->is_array()) {
            Log::Warning(FormatText("More-games list '{0}': '{1}' is not an array", {source, key}));
            return;
        }
        for (const nlohmann::json& item : *it) {
            if (!item.is_object()) {
                Log::Warning(FormatText("More-games list '{0}': an entry of '{1}' is not an object",
                                        {source, key}));
                continue;
            }
            auto id = item.find("appId");
            // The order matters: the iterator is tested before it is followed, and the type before
            // get_ref, which throws on a mismatch.
            if (id == item.end() || !id->is_string() ||
                !IsValidAppId(id->get_ref<const std::string&>())) {
                Log::Warning(FormatText(
                    "More-games list '{0}': an entry of '{1}' has no usable appId; left out",
                    {source, key}));
                continue;
            }
            Entry entry;
            entry.appId = id->get_ref<const std::string&>();
            // A missing or non-string icon leaves the field empty; the entry is still listed,
            // without a log line.
            if (auto icon = item.find("icon"); icon != item.end() && icon->is_string()) {
                entry.icon = icon->get_ref<const std::string&>();
            }
            out.push_back(std::move(entry));
        }
    };
    readList("series", file.series);
    readList("other", file.other);
    return file;
}
