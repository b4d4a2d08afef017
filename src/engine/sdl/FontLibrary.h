// Finds the font files the desktop text engine draws with: for each script and weight the file
// the engine's config names, else the Noto family fontconfig knows for that script (the Chinese,
// Japanese or Korean face of the CJK collection by language), else any installed font that
// covers the script; and for a character the chosen font lacks, any font that has it. A font
// that is missing is reported once, with what is used instead. The text engine owns the one
// instance; answers are cached for its life. No fontconfig type leaks out of this header.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/sdl/SdlTextEngine.h"
#include "engine/text/TextScript.h"

struct _FcConfig;

// A font the engine can open: a file, the face inside it and whether bold must be synthesised
// because the family has no bold face. An empty path means no font at all.
struct FontChoice {
    std::string path;
    int faceIndex = 0;
    bool syntheticBold = false;

    bool Empty() const { return path.empty(); }
    bool operator==(const FontChoice&) const = default;
};

class FontLibrary {
public:
    // Loads fontconfig's configuration (the system's, or config.fontconfigFile) if allowed.
    explicit FontLibrary(const SdlTextEngineConfig& config);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font for text in `script` written in `language` (which picks the CJK region); empty
    // when no font on the machine covers the script.
    FontChoice ForScript(TextScript script, std::string_view language, bool bold);

    // A font that has `cp`, for a character the script's font lacks; empty when none has it.
    FontChoice ForCharacter(char32_t cp, bool bold);

    // The fonts for signs no script's font has, in the order they are tried: the configured
    // ones, then the symbol families fontconfig knows. Whether one has a character is the
    // caller's to check (it opens the fonts).
    const std::vector<FontChoice>& SymbolFonts(bool bold);

    // Called when a chosen file cannot be opened: the next ForScript for that script looks
    // again without it, and the failure is reported once.
    void MarkUnusable(const FontChoice& choice);

    // Whether any font at all was found (false: texts are drawn as boxes).
    bool HasAnyFont();

    // The families the game asks fontconfig for, for `script` in `language`, best first.
    static std::vector<std::string> WantedFamilies(TextScript script, std::string_view language);
    // The region of the CJK face that writes Han characters the way `language` does: "SC",
    // "TC", "HK", "JP" or "KR".
    static std::string_view CjkRegion(std::string_view language);

private:
    FontChoice Configured(const std::string& tag, bool bold) const;
    FontChoice Lookup(TextScript script, std::string_view language, bool bold);
    FontChoice MatchFamily(const std::string& family, std::string_view language, bool bold,
                           char32_t sample);
    FontChoice MatchCharacter(char32_t cp, bool bold);
    bool Usable(const FontChoice& choice) const;
    void WarnOnce(const std::string& key, const std::string& line);

    SdlTextEngineConfig _config;
    _FcConfig* _fontconfig = nullptr;
    int _hasAnyFont = -1;  // -1 until asked
    std::map<std::tuple<TextScript, std::string, bool>, FontChoice> _scriptFonts;
    std::map<std::pair<char32_t, bool>, FontChoice> _characterFonts;
    std::map<std::string, bool> _unusable;  // path#index
    std::map<std::string, bool> _warned;
    std::vector<FontChoice> _symbolFonts[2];  // regular, bold
    bool _symbolFontsFound[2] = {false, false};
};
