/*
 * Answers questions about characters and language codes from constant tables and a few direct
 * comparisons, keeping no state between calls. ScriptOf, ExtendsCluster and IsDefaultIgnorable go
 * through the same binary search, FindRange, and differ in the table they pass and in what a miss
 * means: Other for a script, false for the two properties. That search relies on each table being
 * sorted with no overlaps, so a new range has to go in at its place, not at the end.
 * LanguageScript and IsRightToLeftLanguage both match codes through LanguageIs, so they treat
 * region suffixes alike.
 */
#include "engine/text/TextScript.h"

#include <iterator>

namespace {

// Both ends are inclusive; a single character has first equal to last, as 0x00AA does.
struct ScriptRange {
    char32_t first;
    char32_t last;
    TextScript script;
};

// Sorted, non-overlapping. Characters outside every range are Other.
constexpr ScriptRange SCRIPT_RANGES[] = {
    {0x0000, 0x0040, TextScript::Common},
    {0x0041, 0x005A, TextScript::Latin},
    {0x005B, 0x0060, TextScript::Common},
    {0x0061, 0x007A, TextScript::Latin},
    {0x007B, 0x00A9, TextScript::Common},
    {0x00AA, 0x00AA, TextScript::Latin},
    {0x00AB, 0x00B9, TextScript::Common},
    {0x00BA, 0x00BA, TextScript::Latin},
    {0x00BB, 0x00BF, TextScript::Common},
    {0x00C0, 0x00D6, TextScript::Latin},
    {0x00D7, 0x00D7, TextScript::Common},
    {0x00D8, 0x00F6, TextScript::Latin},
    {0x00F7, 0x00F7, TextScript::Common},
    {0x00F8, 0x02B8, TextScript::Latin},
    {0x02B9, 0x02FF, TextScript::Common},
    {0x0300, 0x036F, TextScript::Inherited},
    {0x0370, 0x03FF, TextScript::Greek},
    {0x0400, 0x052F, TextScript::Cyrillic},
    {0x0590, 0x05FF, TextScript::Hebrew},
    {0x0600, 0x064A, TextScript::Arabic},
    {0x064B, 0x065F, TextScript::Inherited},
    {0x0660, 0x066F, TextScript::Arabic},
    {0x0670, 0x0670, TextScript::Inherited},
    {0x0671, 0x06FF, TextScript::Arabic},
    {0x0750, 0x077F, TextScript::Arabic},
    {0x08A0, 0x08FF, TextScript::Arabic},
    {0x0900, 0x0963, TextScript::Devanagari},
    {0x0964, 0x0965, TextScript::Common},  // dandas end sentences in Hindi and Bengali alike
    {0x0966, 0x097F, TextScript::Devanagari},
    {0x0980, 0x09FF, TextScript::Bengali},
    {0x0E00, 0x0E7F, TextScript::Thai},
    {0x1100, 0x11FF, TextScript::Hangul},
    {0x1AB0, 0x1AFF, TextScript::Inherited},
    {0x1C80, 0x1C8F, TextScript::Cyrillic},
    {0x1CD0, 0x1CFF, TextScript::Inherited},
    {0x1D00, 0x1DBF, TextScript::Latin},
    {0x1DC0, 0x1DFF, TextScript::Inherited},
    {0x1E00, 0x1EFF, TextScript::Latin},
    {0x1F00, 0x1FFF, TextScript::Greek},
    {0x2000, 0x200B, TextScript::Common},
    {0x200C, 0x200D, TextScript::Inherited},
    {0x200E, 0x20CF, TextScript::Common},
    {0x20D0, 0x20FF, TextScript::Inherited},
    {0x2100, 0x2BFF, TextScript::Common},
    {0x2C60, 0x2C7F, TextScript::Latin},
    {0x2DE0, 0x2DFF, TextScript::Cyrillic},
    {0x2E00, 0x2E7F, TextScript::Common},
    {0x2E80, 0x2FDF, TextScript::Han},
    {0x2FF0, 0x303F, TextScript::Common},
    {0x3040, 0x30FF, TextScript::Han},  // hiragana, katakana
    {0x3100, 0x312F, TextScript::Han},  // bopomofo
    {0x3130, 0x318F, TextScript::Hangul},
    {0x3190, 0x31FF, TextScript::Han},
    {0x3200, 0x33FF, TextScript::Common},
    {0x3400, 0x4DBF, TextScript::Han},
    {0x4DC0, 0x4DFF, TextScript::Common},
    {0x4E00, 0x9FFF, TextScript::Han},
    {0xA640, 0xA69F, TextScript::Cyrillic},
    {0xA720, 0xA7FF, TextScript::Latin},
    {0xA8E0, 0xA8FF, TextScript::Devanagari},
    {0xA960, 0xA97F, TextScript::Hangul},
    {0xAB30, 0xAB6F, TextScript::Latin},
    {0xAC00, 0xD7FF, TextScript::Hangul},
    {0xF900, 0xFAFF, TextScript::Han},
    {0xFB00, 0xFB06, TextScript::Latin},
    {0xFB1D, 0xFB4F, TextScript::Hebrew},
    {0xFB50, 0xFDFF, TextScript::Arabic},
    {0xFE00, 0xFE0F, TextScript::Inherited},
    {0xFE10, 0xFE1F, TextScript::Common},
    {0xFE20, 0xFE2F, TextScript::Inherited},
    {0xFE30, 0xFE6F, TextScript::Common},
    {0xFE70, 0xFEFE, TextScript::Arabic},
    {0xFEFF, 0xFF20, TextScript::Common},
    {0xFF21, 0xFF3A, TextScript::Latin},
    {0xFF3B, 0xFF40, TextScript::Common},
    {0xFF41, 0xFF5A, TextScript::Latin},
    {0xFF5B, 0xFF65, TextScript::Common},
    {0xFF66, 0xFF9F, TextScript::Han},
    {0xFFA0, 0xFFDC, TextScript::Hangul},
    {0xFFE0, 0xFFFF, TextScript::Common},
    {0x1F000, 0x1FAFF, TextScript::Common},  // symbols and emoji
    {0x20000, 0x3FFFF, TextScript::Han},
    {0xE0100, 0xE01EF, TextScript::Inherited},
};

// Inclusive like ScriptRange but with no value attached, for tables where being found is the whole
// answer. FindRange reads just `first` and `last`, so it serves both types.
struct CodeRange {
    char32_t first;
    char32_t last;
};

// Characters that never start a cluster of their own (sorted).
constexpr CodeRange CLUSTER_EXTENDERS[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},   {0x08D3, 0x08E1},
    {0x08E3, 0x08FF}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F},   {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09C4},   {0x09C7, 0x09C8},
    {0x09CB, 0x09CD}, {0x09D7, 0x09D7}, {0x09E2, 0x09E3}, {0x09FE, 0x09FE},   {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF},   {0x1CD0, 0x1CFF},
    {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x302A, 0x302F},   {0x3099, 0x309A},
    {0xD7B0, 0xD7FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// Binary search over the half-open index window [lo, hi). Looking up 0x200D among the 15
// IGNORABLES entries probes index 7 (starts at 0x202A, too high), 3 (ends at 0x1160, too low), 5
// (ends at 0x180F, too low), then 6, which spans 0x200B to 0x200F and is returned. The result
// points into the table, so it lives as long as the table does.
template <typename Range, size_t N>
const Range* FindRange(const Range (&ranges)[N], char32_t cp) {
    size_t lo = 0;
    size_t hi = N;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (ranges[mid].last < cp) {
            // Leaving out `mid` itself shrinks the window on every pass, which is what ends the
            // loop.
            lo = mid + 1;
        } else if (ranges[mid].first > cp) {
            hi = mid;
        } else {
            return &ranges[mid];
        }
    }
    // The window closed on a gap between ranges, or before the first or after the last one.
    return nullptr;
}

// The comparison is case-sensitive, and a language shorter than the code, the empty one included,
// never matches.
bool LanguageIs(std::string_view language, std::string_view code) {
    // "zh", "zh-cn", "zh_TW" all count as "zh".
    if (language.size() < code.size() || language.substr(0, code.size()) != code) {
        return false;
    }
    // The length test comes first so that the character after the code is read only when there is
    // one. A longer code that merely starts the same fails here: "zha" against "zh" finds 'a'
    // where a separator is needed.
    return language.size() == code.size() || language[code.size()] == '-' ||
           language[code.size()] == '_';
}

}  // namespace

// A gap in the table is an answer too: 0x0530 lies between the Cyrillic range ending at 0x052F and
// the Hebrew one starting at 0x0590, so it yields Other.
TextScript ScriptOf(char32_t cp) {
    const ScriptRange* range = FindRange(SCRIPT_RANGES, cp);
    return range ? range->script : TextScript::Other;
}

// The tags are string literals, so callers may keep the pointer and must not free it.
const char* ScriptTag(TextScript script) {
    switch (script) {
        case TextScript::Common:
            return "Zyyy";
        case TextScript::Inherited:
            return "Zinh";
        case TextScript::Latin:
            return "Latn";
        case TextScript::Greek:
            return "Grek";
        case TextScript::Cyrillic:
            return "Cyrl";
        case TextScript::Hebrew:
            return "Hebr";
        case TextScript::Arabic:
            return "Arab";
        case TextScript::Devanagari:
            return "Deva";
        case TextScript::Bengali:
            return "Beng";
        case TextScript::Thai:
            return "Thai";
        case TextScript::Han:
            return "Hani";
        case TextScript::Hangul:
            return "Hang";
        // Shares its tag with Common, so a tag can't be turned back into a TextScript.
        case TextScript::Other:
            return "Zyyy";
    }
    // Reached only by a value outside the enumerators. The switch has no default case, which lets
    // compilers warn when a new script is left without a tag.
    return "Zyyy";
}

// Scans the table until a code matches. No two entries can match the same language, so their order
// is free. "zh_TW" gives Han, while "en", an empty string and an upper-case "ZH" all fall through
// to Latin.
TextScript LanguageScript(std::string_view language) {
    struct LanguageEntry {
        const char* code;
        TextScript script;
    };
    static constexpr LanguageEntry LANGUAGES[] = {
        {"ru", TextScript::Cyrillic},   {"uk", TextScript::Cyrillic},
        {"bg", TextScript::Cyrillic},   {"ar", TextScript::Arabic},
        {"fa", TextScript::Arabic},     {"ur", TextScript::Arabic},
        {"he", TextScript::Hebrew},     {"hi", TextScript::Devanagari},
        {"mr", TextScript::Devanagari}, {"ne", TextScript::Devanagari},
        {"bn", TextScript::Bengali},    {"th", TextScript::Thai},
        {"zh", TextScript::Han},        {"ja", TextScript::Han},
        {"ko", TextScript::Hangul},     {"el", TextScript::Greek},
    };
    for (const LanguageEntry& entry : LANGUAGES) {
        if (LanguageIs(language, entry.code)) {
            return entry.script;
        }
    }
    return TextScript::Latin;
}

// These are the same four codes that LANGUAGES maps to Arabic or Hebrew; another language in
// either script needs an entry in both places.
bool IsRightToLeftLanguage(std::string_view language) {
    return LanguageIs(language, "ar") || LanguageIs(language, "fa") || LanguageIs(language, "ur") ||
           LanguageIs(language, "he");
}

// Not the same as having the script Inherited: the vowel sign 0x093E is Devanagari in
// SCRIPT_RANGES yet extends its consonant. Both characters IsVirama accepts are in this table as
// well.
bool ExtendsCluster(char32_t cp) {
    return FindRange(CLUSTER_EXTENDERS, cp) != nullptr;
}

// Independent of ExtendsCluster: the joiner 0x200D is in both tables, the soft hyphen 0x00AD only
// in this one.
bool IsDefaultIgnorable(char32_t cp) {
    static constexpr CodeRange IGNORABLES[] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF},
    };
    return FindRange(IGNORABLES, cp) != nullptr;
}

// ExtendsCluster ties a virama to the consonant before it but says nothing of the one after. In
// 0x0915 0x094D 0x0937 the last consonant is no extender, so this test is what shows that it
// belongs with the other two.
bool IsVirama(char32_t cp) {
    return cp == 0x094D || cp == 0x09CD;
}

// The no-break spaces 0x00A0, 0x2007 and 0x202F are left out, hence the hole between the two
// ranges.
bool IsCollapsibleSpace(char32_t cp) {
    return cp == 0x20 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x2006) ||
           (cp >= 0x2008 && cp <= 0x200A) || cp == 0x205F || cp == 0x3000;
}
