// The interface texts of one language, read from its table: assets/texts/<code>.json, one JSON
// object whose members are the text keys (Texts.h and the collection names) with their strings.
// The localization component keeps two, the chosen language's and English for the keys that
// one lacks. A plain value; it owns its strings.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TextTable {
public:
    // The largest table read; anything bigger is not a text table.
    static constexpr size_t MAX_BYTES = 1 << 20;

    // Replaces the table with the one in the file at `path`. False, the table left empty and the
    // reason in `error`, when the file cannot be read or is not a JSON object; members whose
    // value is not a string are left out, each named in a warning.
    bool Load(const std::string& path, std::string& error);
    // The same from the file's text (`source` names it in the messages).
    bool Parse(std::string_view json, const std::string& source, std::string& error);

    // The string of `key`, or null when the table has none.
    const std::string* Find(std::string_view key) const;
    // Every key, in sorted order.
    std::vector<std::string> Keys() const;
    size_t Size() const { return _texts.size(); }

    // `text` with every backslash followed by "n" (as a text is written in one line) turned
    // into a line break.
    static std::string ReplaceNewRow(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> _texts;
};
