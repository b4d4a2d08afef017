/*
 * Reads a JSON object of strings into a sorted map. Load gathers the file's bytes under a size
 * limit and passes them to Parse, which stores each string after ReplaceNewRow has put in its line
 * breaks. Both clear the map first, so a failure leaves an empty table rather than the previous
 * one.
 */
#include "localization/TextTable.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

bool TextTable::Load(const std::string& path, std::string& error) {
    _texts.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    std::string text;
    char buffer[4096];
    // The last, partial block makes read fail but still counts its bytes: a 5000-byte file gives
    // 4096, then 904 through gcount, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > MAX_BYTES) {
            error = "'" + path + "' is larger than a text table can be";
            return false;
        }
    }
    return Parse(text, path, error);
}

bool TextTable::Parse(std::string_view json, const std::string& source, std::string& error) {
    _texts.clear();
    // The final false turns exceptions off: malformed JSON comes back as a discarded value, tested
    // below.
    const nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "'" + source + "' is not a JSON object of texts";
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().is_string()) {
            Log::Warning(FormatText("The text '{0}' in '{1}' is not a string; it is left out",
                                    {it.key(), source}));
            continue;
        }
        _texts.emplace(it.key(), ReplaceNewRow(it.value().get_ref<const std::string&>()));
    }
    return true;
}

// The pointer leads into the map, so the next Load or Parse invalidates it. The map's std::less<>
// lets a string_view be looked up without building a string.
const std::string* TextTable::Find(std::string_view key) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? nullptr : &it->second;
}

std::vector<std::string> TextTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_texts.size());
    for (const auto& [key, text] : _texts) {
        keys.push_back(key);
    }
    return keys;
}

std::string TextTable::ReplaceNewRow(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Works on what JSON decoding left: a backslash and an n become one line break, so four
        // characters "a\nb" become three. A lone backslash at the end is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
