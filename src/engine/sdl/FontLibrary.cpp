/*
 * Answers font requests from a chain of sources, remembering each answer, including "nothing
 * found". ForScript and ForCharacter check their cache first; on a miss, ForScript goes through
 * Lookup, which tries configured files, then named families, then a coverage search, while
 * ForCharacter goes straight to the coverage search. The link between opening and choosing is the
 * unusable set: after the text engine reports a bad file through MarkUnusable, cached answers
 * naming it stop counting and the next request searches again. Without fontconfig, whether
 * compiled out, disabled or failed to start, the matching functions return empty choices and just
 * the configured files remain.
 */
#include "engine/sdl/FontLibrary.h"

#if STITCH_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <strings.h>

#include <algorithm>

#include "engine/Log.h"

namespace {

// A letter every font for the script has; a font without it does not cover the script.
char32_t SampleCharacter(TextScript script) {
    // No branch returns 0, because MatchFamily takes a sample of 0 to mean that coverage is not
    // checked.
    switch (script) {
        case TextScript::Greek:
            return 0x03A9;
        case TextScript::Cyrillic:
            return 0x0416;
        case TextScript::Hebrew:
            return 0x05D0;
        case TextScript::Arabic:
            return 0x0628;
        case TextScript::Devanagari:
            return 0x0915;
        case TextScript::Bengali:
            return 0x0995;
        case TextScript::Thai:
            return 0x0E01;
        case TextScript::Han:
            return 0x5B57;
        case TextScript::Hangul:
            return 0xD55C;
        default:
            return 'a';
    }
}

// The name goes into log lines and also into the WarnOnce key in Lookup, so requests that share a
// name share one warning: a missing Han font is reported once, whichever region asked first.
const char* ScriptName(TextScript script) {
    switch (script) {
        case TextScript::Greek:
            return "Greek";
        case TextScript::Cyrillic:
            return "Cyrillic";
        case TextScript::Hebrew:
            return "Hebrew";
        case TextScript::Arabic:
            return "Arabic";
        case TextScript::Devanagari:
            return "Devanagari";
        case TextScript::Bengali:
            return "Bengali";
        case TextScript::Thai:
            return "Thai";
        case TextScript::Han:
            return "Chinese/Japanese";
        case TextScript::Hangul:
            return "Korean";
        default:
            return "Latin";
    }
}

// Fonts for the scripts that share one family are looked up once.
TextScript FamilyScript(TextScript script) {
    // Folding happens before the cache key is built, so Greek, Cyrillic and Latin text end up with
    // the same entry and the same file. WantedFamilies folds again because it is public and can be
    // called with an unfolded script.
    switch (script) {
        case TextScript::Common:
        case TextScript::Inherited:
        case TextScript::Other:
        case TextScript::Greek:
        case TextScript::Cyrillic:
            return TextScript::Latin;
        default:
            return script;
    }
}

// Identifies a face by file and index, leaving synthetic bold out: a face that fails to open is
// ruled out for regular and bold alike, while "x.ttc#0" and "x.ttc#1" stay separate. An empty
// choice gives "#0".
std::string Key(const FontChoice& choice) {
    return choice.path + "#" + std::to_string(choice.faceIndex);
}

#if STITCH_HAVE_FONTCONFIG
// A font can carry several family names, for instance localised ones, so each is compared,
// ignoring case, until fontconfig reports no further value. The strings belong to the pattern and
// must not be freed.
bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// A font without a charset counts as not covering the character. The charset stays owned by the
// pattern, so it is not destroyed here.
bool Covers(FcPattern* font, char32_t cp) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
           FcCharSetHasChar(charset, static_cast<FcChar32>(cp));
}

// Fonts the engine can draw: scalable outlines, not colour bitmaps such as emoji.
bool Drawable(FcPattern* font) {
    // Missing properties count in the font's favour: it is refused only when fontconfig states
    // that it has no outline or that it has colour.
    FcBool outline = FcFalse;
    FcBool color = FcFalse;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) {
        return false;
    }
    return !(FcPatternGetBool(font, FC_COLOR, 0, &color) == FcResultMatch && color);
}

// Copies what is needed out of the pattern, so the choice outlives it and callers can destroy the
// pattern afterwards. A pattern without a file name gives an empty choice.
FontChoice ChoiceOf(FcPattern* font, bool bold) {
    FontChoice choice;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return choice;
    }
    choice.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
        choice.faceIndex = index;
    }
    // The default stands when the font states no weight. Bold is synthesised only below demibold
    // (180): a bold request answered by a medium face (100) is emboldened, one answered by a
    // demibold face is drawn as it is.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    choice.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    return choice;
}

// The caller owns the returned pattern and must destroy it. Its values are preferences that rank
// fonts, not filters, which is why results still go through Drawable and ChoiceOf checks the real
// weight.
FcPattern* MakePattern(bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    return pattern;
}

#endif

// Matches a whole leading subtag, ignoring case: "ja" accepts "ja", "JA" and "ja-JP", but not
// "jam", since the next character must end the tag or be a separator. The size check comes first
// because a string_view need not be null-terminated.
bool LanguageIs(std::string_view language, std::string_view code) {
    if (language.size() < code.size() || strncasecmp(language.data(), code.data(), code.size())) {
        return false;
    }
    return language.size() == code.size() || language[code.size()] == '-' ||
           language[code.size()] == '_';
}

}  // namespace

FontLibrary::FontLibrary(const SdlTextEngineConfig& config) : _config(config) {
#if STITCH_HAVE_FONTCONFIG
    // Leaves the handle null without a warning, since doing without fontconfig was asked for here.
    if (!_config.useFontconfig) {
        return;
    }
    if (_config.fontconfigFile.empty()) {
        _fontconfig = FcInitLoadConfigAndFonts();
    } else {
        // A private configuration holding only what the named file brings in, so the system's
        // fonts are not mixed in unless that file includes them. Fonts are built only after the
        // file has parsed. On failure the handle is kept, so later lookups still run against
        // whatever it holds.
        _fontconfig = FcConfigCreate();
        if (_fontconfig &&
            (!FcConfigParseAndLoad(_fontconfig,
                                   reinterpret_cast<const FcChar8*>(_config.fontconfigFile.c_str()),
                                   FcTrue) ||
             !FcConfigBuildFonts(_fontconfig))) {
            Log::Warning(FormatText("Text: cannot load the font configuration {0}",
                                    {_config.fontconfigFile}));
        }
    }
    if (!_fontconfig) {
        Log::Warning("Text: fontconfig could not be started; only configured fonts are used");
    }
#else
    // Without fontconfig (the browser) only the configured fonts exist.
    _fontconfig = nullptr;
#endif
}

FontLibrary::~FontLibrary() {
#if STITCH_HAVE_FONTCONFIG
    // The handle is null when fontconfig was disabled or did not start.
    if (_fontconfig) {
        FcConfigDestroy(_fontconfig);
    }
#endif
}

std::vector<std::string> FontLibrary::WantedFamilies(TextScript script, std::string_view language) {
    // The UI cuts of the Arabic and Indic families keep Noto Sans' line height, so a button
    // label takes the same height in every language; the book cuts serve where they are missing.
    switch (FamilyScript(script)) {
        case TextScript::Arabic:
            return {"Noto Sans Arabic UI", "Noto Sans Arabic"};
        case TextScript::Hebrew:
            return {"Noto Sans Hebrew"};
        case TextScript::Devanagari:
            return {"Noto Sans Devanagari UI", "Noto Sans Devanagari"};
        case TextScript::Bengali:
            return {"Noto Sans Bengali UI", "Noto Sans Bengali"};
        case TextScript::Thai:
            return {"Noto Sans Thai UI", "Noto Sans Thai"};
        case TextScript::Hangul:
            return {"Noto Sans CJK KR"};
        case TextScript::Han:
            // With "ja" this asks for "Noto Sans CJK JP"; with "en", for "Noto Sans CJK SC".
            return {"Noto Sans CJK " + std::string(CjkRegion(language))};
        default:
            return {"Noto Sans"};
    }
}

// Traditional Chinese and Hong Kong tags are tested by their longer prefixes, so plain "zh" and
// "zh-CN" match none of them and take the final "SC".
std::string_view FontLibrary::CjkRegion(std::string_view language) {
    if (LanguageIs(language, "ja")) {
        return "JP";
    }
    if (LanguageIs(language, "ko")) {
        return "KR";
    }
    if (LanguageIs(language, "zh-tw") || LanguageIs(language, "zh_tw") ||
        LanguageIs(language, "zh-hant")) {
        return "TC";
    }
    if (LanguageIs(language, "zh-hk") || LanguageIs(language, "zh_hk") ||
        LanguageIs(language, "zh-mo")) {
        return "HK";
    }
    // Simplified Chinese also for Han characters quoted in a text of any other language.
    return "SC";
}

bool FontLibrary::HasAnyFont() {
    // The answer is worked out once and kept as 0 or 1. The font set examined below belongs to the
    // configuration and is not freed.
    if (_hasAnyFont < 0) {
        bool any = !_config.fonts.empty();
#if STITCH_HAVE_FONTCONFIG
        if (!any && _fontconfig) {
            FcFontSet* set = FcConfigGetFonts(_fontconfig, FcSetSystem);
            any = set && set->nfont > 0;
        }
#endif
        _hasAnyFont = any ? 1 : 0;
        if (!any) {
            WarnOnce("*", "Text: no fonts found; texts are drawn as boxes");
        }
    }
    return _hasAnyFont == 1;
}

FontChoice FontLibrary::ForScript(TextScript script, std::string_view language, bool bold) {
    script = FamilyScript(script);
    // Only Han varies by language, so only its key carries a region: Japanese text is cached as
    // (Han, "JP", bold). For other scripts the region is empty and the answer found for one
    // language serves all of them.
    std::string region =
        script == TextScript::Han ? std::string(CjkRegion(language)) : std::string();
    auto key = std::make_tuple(script, region, bold);
    auto found = _scriptFonts.find(key);
    // An empty answer passes this test too, because MarkUnusable ignores empty choices; a script
    // without a font is therefore searched once, not on every call.
    if (found != _scriptFonts.end() && Usable(found->second)) {
        return found->second;
    }
    FontChoice choice = Lookup(script, language, bold);
    _scriptFonts[key] = choice;
    return choice;
}

FontChoice FontLibrary::ForCharacter(char32_t cp, bool bold) {
    auto key = std::make_pair(cp, bold);
    auto found = _characterFonts.find(key);
    if (found != _characterFonts.end() && Usable(found->second)) {
        return found->second;
    }
    // Odd texts could ask for thousands of characters; the answers are cheap to find again.
    if (_characterFonts.size() > 4096) {
        _characterFonts.clear();
    }
    FontChoice choice = MatchCharacter(cp, bold);
    _characterFonts[key] = choice;
    return choice;
}

const std::vector<FontChoice>& FontLibrary::SymbolFonts(bool bold) {
    std::vector<FontChoice>& fonts = _symbolFonts[bold ? 1 : 0];
    // The flag, rather than an empty list, marks the work as done, so a machine without symbol
    // fonts is not searched again. The list is not changed after this first fill, so the returned
    // reference stays good, but fonts marked unusable later remain in it.
    if (_symbolFontsFound[bold ? 1 : 0]) {
        return fonts;
    }
    _symbolFontsFound[bold ? 1 : 0] = true;
    for (const SdlFontFile& file : _config.symbolFonts) {
        if (!file.file.empty()) {
            // The symbol families have no bold face; bold text emboldens them.
            fonts.push_back(FontChoice{file.file, file.faceIndex, bold});
        }
    }
    // Noto Sans Math has the minus sign and the arrows in Noto Sans' design; the symbol
    // families have the other signs.
    for (const char* family : {"Noto Sans Math", "Noto Sans Symbols", "Noto Sans Symbols 2"}) {
        // No language and a sample of 0: a symbol font need not have any particular letter, so
        // only the family name and drawability count.
        FontChoice choice = MatchFamily(family, "", bold, 0);
        if (!choice.Empty() && std::find(fonts.begin(), fonts.end(), choice) == fonts.end()) {
            fonts.push_back(choice);
        }
    }
    return fonts;
}

void FontLibrary::MarkUnusable(const FontChoice& choice) {
    // Recording an empty choice would put "#0" in the unusable set and make each cached "no font"
    // answer look stale, repeating the search on every request.
    if (choice.Empty()) {
        return;
    }
    _unusable[Key(choice)] = true;
    WarnOnce("open " + Key(choice),
             FormatText("Text: cannot open the font {0}; another font is used", {choice.path}));
}

FontChoice FontLibrary::Configured(const std::string& tag, bool bold) const {
    const auto& fonts = bold ? _config.boldFonts : _config.fonts;
    // The script's own entry wins over the "*" entry. An entry with an empty file name ends the
    // search with no font and does not fall back to "*".
    auto found = fonts.find(tag);
    if (found == fonts.end()) {
        found = fonts.find("*");
    }
    if (found == fonts.end() || found->second.file.empty()) {
        return {};
    }
    // A file from boldFonts is taken to be bold already, so nothing is synthesised; Lookup sets
    // the flag itself when it makes bold from a regular file.
    return FontChoice{found->second.file, found->second.faceIndex, false};
}

FontChoice FontLibrary::Lookup(TextScript script, std::string_view language, bool bold) {
    const std::string tag = ScriptTag(script);
    FontChoice configured = Configured(tag, bold);
    // Both tests are needed: an empty choice counts as usable, since its key is never recorded as
    // unusable.
    if (!configured.Empty() && Usable(configured)) {
        return configured;
    }
    if (bold) {
        // A configured regular face beats a bold face of another design.
        FontChoice regular = Configured(tag, false);
        if (!regular.Empty() && Usable(regular)) {
            regular.syntheticBold = true;
            return regular;
        }
    }
    if (!HasAnyFont()) {
        return {};
    }
    const std::vector<std::string> families = WantedFamilies(script, language);
    const char32_t sample = SampleCharacter(script);
    FontChoice choice;
    for (const std::string& family : families) {
        choice = MatchFamily(family, language, bold, sample);
        if (!choice.Empty()) {
            return choice;
        }
    }
    // WantedFamilies returns at least one name for every script, so back() is valid. The last,
    // most general family is the one named in the warning.
    const std::string& family = families.back();
    // None of the wanted families served, so any installed font with the sample letter will do.
    // Regular and bold share the warning key, so a missing family is reported once for both.
    choice = MatchCharacter(sample, bold);
    const std::string what = ScriptName(script);
    if (choice.Empty()) {
        WarnOnce("script " + what,
                 FormatText("Text: no font for {0} text ({1} is missing); its letters are drawn "
                            "as boxes",
                            {what, family}));
    } else {
        WarnOnce("script " + what, FormatText("Text: the font {0} is missing; {1} text uses {2}",
                                              {family, what, choice.path}));
    }
    return choice;
}

FontChoice FontLibrary::MatchFamily(const std::string& family, std::string_view language, bool bold,
                                    char32_t sample) {
#if !STITCH_HAVE_FONTCONFIG
    (void)family, (void)language, (void)bold, (void)sample;
    return {};
#else
    if (!_fontconfig) {
        return {};
    }
    FcPattern* pattern = MakePattern(bold);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!language.empty()) {
        std::string lang(language);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    }
    // Both substitutions must run before matching: the first applies the configuration's rules and
    // aliases, the second fills in the properties still unset.
    FcConfigSubstitute(_fontconfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(_fontconfig, pattern, &result);
    FontChoice choice;
    // FcFontMatch returns the nearest font even when the family is not installed, so the name has
    // to be checked; without that, an unrelated font would pass for the wanted family and Lookup
    // would neither try the next name nor warn.
    if (match && HasFamily(match, family) && (sample == 0 || Covers(match, sample)) &&
        Drawable(match)) {
        choice = ChoiceOf(match, bold);
        // A family whose best match failed to open counts as missing, which sends Lookup on to the
        // next family or the coverage search.
        if (!Usable(choice)) {
            choice = {};
        }
    }
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return choice;
#endif
}

FontChoice FontLibrary::MatchCharacter(char32_t cp, bool bold) {
#if !STITCH_HAVE_FONTCONFIG
    (void)cp, (void)bold;
    return {};
#else
    if (!_fontconfig) {
        return {};
    }
    FcPattern* pattern = MakePattern(bold);
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, static_cast<FcChar32>(cp));
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    // The pattern holds its own reference to the set, so this one can be released at once.
    FcCharSetDestroy(charset);
    FcConfigSubstitute(_fontconfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: with it on, fontconfig drops fonts that add no new characters to
    // those ranked earlier, which could remove the fallback needed when an earlier font is refused
    // below.
    FcFontSet* set = FcFontSort(_fontconfig, pattern, FcFalse, nullptr, &result);
    FontChoice choice;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        // Sorting only ranks fonts by closeness to the pattern, so coverage is tested for each
        // one; the first that passes every test is the closest acceptable font.
        if (Covers(font, cp) && Drawable(font)) {
            FontChoice candidate = ChoiceOf(font, bold);
            if (!candidate.Empty() && Usable(candidate)) {
                choice = candidate;
                break;
            }
        }
    }
    if (set) {
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return choice;
#endif
}

bool FontLibrary::Usable(const FontChoice& choice) const {
    return _unusable.find(Key(choice)) == _unusable.end();
}

void FontLibrary::WarnOnce(const std::string& key, const std::string& line) {
    // emplace reports an insertion only the first time a key is seen. The key is separate from the
    // text, so "script Latin" stays silent afterwards even if a later line would name a different
    // replacement font.
    if (_warned.emplace(key, true).second) {
        Log::Warning(line);
    }
}
