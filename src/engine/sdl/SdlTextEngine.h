// The desktop text engine: lays texts out with TextLayout, shapes each run (one script, font and
// direction) with HarfBuzz and draws its glyphs with FreeType. Fonts come from fontconfig — the
// Noto families for each interface script, the Chinese, Japanese or Korean face of the CJK
// collection by language — or from files named in its config, with a fallback chain when one is
// missing: a missing font is reported once and never stops a text from drawing (with no font at
// all, letters are drawn as boxes). The backend owns the one instance; it needs no video device.
// Opened fonts, shaped runs and rasterised glyphs are cached for as long as the engine lives,
// within fixed memory bounds, so drawing a text again costs little more than copying pixels.
// (SDL_ttf is not used: it keeps 256 glyphs per font, too few for Chinese, Japanese or Indic
// texts, reshapes a text on every measure and draw, and hides the glyph positions the layout
// needs to place runs of several fonts and directions on one line.)
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextEngine.h"
#include "engine/text/TextLayout.h"

// A font file and the face inside it (collections such as .ttc hold several).
struct SdlFontFile {
    std::string file;
    int faceIndex = 0;
};

struct SdlTextEngineConfig {
    // Fonts to try before fontconfig, by ISO 15924 script tag ("Latn", "Arab", "Deva", "Beng",
    // "Cyrl", "Hani", "Hang", ...) or "*" for every script. `boldFonts` likewise for bold text;
    // a script without a bold file is emboldened from its regular one.
    std::map<std::string, SdlFontFile> fonts;
    std::map<std::string, SdlFontFile> boldFonts;
    // Whether fontconfig may be asked for the fonts not listed above and for fallbacks.
    bool useFontconfig = true;
    // A fontconfig configuration file to load instead of the system's (empty: the system's).
    std::string fontconfigFile;
    // Fonts for the signs no script's font has (the minus sign, arrows), tried in order after
    // the script's, the language's and the Latin font; with fontconfig, the Noto symbol
    // families it knows follow them.
    std::vector<SdlFontFile> symbolFonts;
    // Asked when a font file cannot be opened: true when the file is on its way (the browser
    // page fetches a script's font the first time a text needs it), in which case the text
    // draws with the other fonts for now (boxes where none has a letter) and `done` is called,
    // on the main thread, with true once the file is there, or with false when it did not come
    // (a failed or timed-out fetch: the texts keep the other fonts, and a text laid out
    // `fetchRetrySeconds` later asks for the file again); false (or no function) when it will
    // not come.
    std::function<bool(const std::string& path, std::function<void(bool arrived)> done)> fetchFont;
    double fetchRetrySeconds = 30;
};

// Cache sizes and how often they answered, for benchmarks and memory checks.
struct SdlTextCacheStats {
    size_t glyphs = 0;       // rasterised glyphs held
    size_t glyphBytes = 0;   // their coverage bytes
    size_t glyphHits = 0;    // glyph look-ups served from the cache since the last clear
    size_t glyphMisses = 0;  // glyphs rasterised since the last clear
    size_t shapedRuns = 0;   // shaped runs held
    size_t openFaces = 0;    // font faces open
};

class SdlTextEngine final : public TextEngine {
public:
    // Creates FreeType and, if allowed, loads the fontconfig configuration; fonts open lazily.
    explicit SdlTextEngine(SdlTextEngineConfig config = {});
    ~SdlTextEngine() override;
    SdlTextEngine(const SdlTextEngine&) = delete;
    SdlTextEngine& operator=(const SdlTextEngine&) = delete;

    TextImage Render(std::string_view utf8, const TextStyle& style, int boxWidthPx,
                     int boxHeightPx) override;
    Vec2 Measure(std::string_view utf8, const TextStyle& style, int boxWidthPx) override;
    // The lines `utf8` takes wrapped at boxWidthPx with these fonts (checks of how texts wrap).
    TextLayout Layout(std::string_view utf8, const TextStyle& style, int boxWidthPx);

    // Forgets shaped runs and glyphs and, if `closeFonts`, closes every opened font (font
    // choices are kept); for low-memory moments and for timing a cold start.
    void ClearCaches(bool closeFonts = true);

    // What the caches hold now.
    SdlTextCacheStats CacheStats() const;

    // Counts the fonts that arrived after texts were drawn without them (see fetchFont).
    int Revision() const override;

    // The characters of `utf8` (in order, each once) that neither the fonts of their script,
    // the style's language and Latin nor the symbol fonts have: on the desktop some other font
    // of the machine may still draw them, in the browser they are boxes. Line breaks, tabs and
    // characters no font draws are never missing.
    std::u32string MissingCharacters(std::string_view utf8, const TextStyle& style);

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};
