/*
 * Turns raw UTF-8 into parallel per-character arrays. Clean has to come first, since the other
 * passes read the characters it stores. The paragraph passes take a character range and write
 * scripts, faces and levels by index, so those arrays must already have an entry for each
 * character. ResolveScripts goes before ChooseFaces, which hands the resolved script to the
 * measurer; levels depend on the characters and the style alone.
 */
#include "engine/text/TextSource.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace {

// Does not check `cp`: Decode has already ruled out surrogates and values above 0x10FFFF. U+00E9,
// for example, becomes 0xC3 0xA9.
void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Cleans `utf8` into `source`: "\r\n", "\r" and the Unicode line/paragraph separators become
// "\n", tabs become spaces, other control characters and byte order marks go.
void Clean(std::string_view utf8, TextSource& source) {
    source.text.reserve(utf8.size());
    source.chars.reserve(utf8.size());
    size_t pos = 0;
    bool truncated = false;
    while (pos < utf8.size()) {
        char32_t cp = Utf8::Decode(utf8, pos);
        if (cp == '\r') {
            if (pos < utf8.size() && utf8[pos] == '\n') {
                ++pos;
            }
            cp = '\n';
        } else if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
            // 0x85 has to be tested before the 0x7F to 0x9F range below, which would drop it
            // instead of starting a new line.
            cp = '\n';
        } else if (cp == '\t') {
            cp = ' ';
        } else if (cp < 0x20 && cp != '\n') {
            continue;
        } else if ((cp >= 0x7F && cp < 0xA0) || cp == 0xFEFF) {
            continue;
        }
        // Tested after the filters, so dropped control characters use up none of the limit.
        if (source.chars.size() >= TextLayout::MAX_CHARACTERS) {
            truncated = true;
            break;
        }
        source.offsets.push_back(static_cast<int>(source.text.size()));
        source.chars.push_back(cp);
        AppendUtf8(cp, source.text);
    }
    // The closing offset lets character i span offsets[i] to offsets[i + 1] even when it is the
    // last: "aé" gives 0, 1, 3.
    source.offsets.push_back(static_cast<int>(source.text.size()));
    if (truncated) {
        Log::Warning(FormatText("Text: a text longer than {0} characters was cut short",
                                {std::to_string(TextLayout::MAX_CHARACTERS)}));
    }
}

void FindLineBreaks(const TextStyle& style, TextSource& source) {
    source.breaks = LineBreaker::Find(source.chars, style.language);
}

// Punctuation, symbols and spaces: what a line of "one character and its punctuation" holds
// besides that character.
bool IsPunctuationLike(char32_t c) {
    if (c < 0x80) {
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    }
    // The gaps in the 0xFF block leave out full-width digits and letters, which count as
    // characters just as their ASCII forms do.
    return (c >= 0x00A0 && c <= 0x00BF) || (c >= 0x2000 && c <= 0x206F) ||
           (c >= 0x3000 && c <= 0x303F) || c == 0x30FB || (c >= 0xFF01 && c <= 0xFF0F) ||
           (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
           (c >= 0xFF5B && c <= 0xFF65) || c == 0x0964 || c == 0x0965 || c == 0x060C ||
           c == 0x061F || c == 0x06D4 || c == 0x2212;
}

// Gives digits, punctuation and marks the script of the letters around them, so a sentence is
// shaped in as few runs as its writing allows.
void ResolveScripts(int begin, int end, TextScript fallback, TextSource& source) {
    TextScript last = TextScript::Common;
    TextScript first = TextScript::Common;
    for (int i = begin; i < end; ++i) {
        TextScript script = ScriptOf(source.chars[static_cast<size_t>(i)]);
        if (script == TextScript::Inherited) {
            // The entry before is already resolved, so a mark gets the script its base received,
            // and so does a chain of marks.
            script = i > begin ? source.scripts[static_cast<size_t>(i - 1)] : TextScript::Common;
        }
        if (script == TextScript::Common) {
            script = last;
        } else {
            last = script;
            if (first == TextScript::Common) {
                first = script;
            }
        }
        source.scripts[static_cast<size_t>(i)] = script;
    }
    if (first == TextScript::Common) {
        first = fallback;
    }
    // Only characters ahead of the first one with a script of its own can still be Common, so the
    // walk stops there. In "12 abc" the digits and the space become Latin; a range with no such
    // character takes the fallback throughout.
    for (int i = begin; i < end && source.scripts[static_cast<size_t>(i)] == TextScript::Common;
         ++i) {
        source.scripts[static_cast<size_t>(i)] = first;
    }
}

void ChooseFaces(int begin, int end, const TextStyle& style, TextMeasurer& measurer,
                 TextSource& source) {
    for (int i = begin; i < end; ++i) {
        const auto index = static_cast<size_t>(i);
        char32_t cp = source.chars[index];
        // A mark must share its base's face, because a run has one face and the two would
        // otherwise be shaped apart. The first character of the range asks the measurer even if it
        // is a mark.
        if (i > begin && ExtendsCluster(cp)) {
            source.faces[index] = source.faces[index - 1];
        } else {
            source.faces[index] = measurer.ChooseFace(cp, source.scripts[index], style);
        }
    }
}

// Fills the levels of one paragraph and returns whether it runs right to left.
bool ResolveLevels(int begin, int end, const TextStyle& style, TextSource& source) {
    // The weak directions (WLTR, WRTL) yield to the first strong letter, while the plain ones
    // override it. With Auto and an Arabic interface, "123" therefore runs right to left, but
    // "abc" still runs left to right.
    FriBidiParType direction = FRIBIDI_PAR_WLTR;
    if (style.direction == TextDirection::LeftToRight) {
        direction = FRIBIDI_PAR_LTR;
    } else if (style.direction == TextDirection::RightToLeft) {
        direction = FRIBIDI_PAR_RTL;
    } else if (IsRightToLeftLanguage(style.language)) {
        direction = FRIBIDI_PAR_WRTL;
    }
    const auto length = static_cast<FriBidiStrIndex>(end - begin);
    if (length == 0) {
        return FRIBIDI_IS_RTL(direction);
    }
    std::vector<FriBidiChar> chars(source.chars.begin() + begin, source.chars.begin() + end);
    std::vector<FriBidiCharType> types(static_cast<size_t>(length));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(length));
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    FriBidiLevel* levels = source.levels.data() + begin;
    // `direction` goes in as a request and comes back resolved from the text, so the result is
    // read from it after this call.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels) == 0) {
        // Out of memory inside fribidi: lay the paragraph out in one direction.
        std::fill(levels, levels + length, FRIBIDI_IS_RTL(direction) ? 1 : 0);
    }
    return FRIBIDI_IS_RTL(direction);
}
