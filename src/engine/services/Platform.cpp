/*
 * Cuts a locale name at its first separator and lower-cases what precedes it; a non-letter there,
 * as in "e1-US", empties the result.
 */
#include "engine/services/Platform.h"

std::string Platform::LanguageCode(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '-' || c == '_' || c == '.' || c == '@') {
            break;
        }
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c < 'a' || c > 'z') {
            return {};
        }
        code.push_back(c);
    }
    return code;
}
