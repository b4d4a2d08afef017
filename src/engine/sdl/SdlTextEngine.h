// The desktop text engine: lays texts out with TextLayout and draws them with SDL_ttf (FreeType
// and HarfBuzz), one shaped run per script, font and direction. Fonts come from fontconfig — the
// Noto families for each interface script, the Chinese, Japanese or Korean face of the CJK
// collection by language — or from files named in its config, with a fallback chain when one is
// missing: a missing font is reported once and never stops a text from drawing. The backend owns
// the one instance; it needs no video device. Opened fonts, measured runs and drawn runs are
// cached for as long as the engine lives.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/text/TextEngine.h"

// A font file and the face inside it (collections such as .ttc hold several).
struct SdlFontFile {
    std::string file;
    int faceIndex = 0;
};

struct SdlTextEngineConfig {
    // Fonts to try before fontconfig, by ISO 15924 script tag ("Latn", "Arab", "Deva", "Beng",
    // "Cyrl", "Hani", "Hang", ...) or "*" for every script.
    std::map<std::string, SdlFontFile> fonts;
    // Whether fontconfig may be asked for the fonts not listed above and for fallbacks.
    bool useFontconfig = true;
};

class SdlTextEngine final : public TextEngine {
public:
    // Starts SDL_ttf (no video needed) and, if allowed, loads the fontconfig configuration.
    explicit SdlTextEngine(SdlTextEngineConfig config = {});
    ~SdlTextEngine() override;
    SdlTextEngine(const SdlTextEngine&) = delete;
    SdlTextEngine& operator=(const SdlTextEngine&) = delete;

    TextImage Render(std::string_view utf8, const TextStyle& style, int boxWidthPx,
                     int boxHeightPx) override;
    Vec2 Measure(std::string_view utf8, const TextStyle& style, int boxWidthPx) override;

    // Closes every opened font and forgets measured and drawn runs (font choices are kept);
    // for low-memory moments and for timing a cold start.
    void ClearCaches();

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};
