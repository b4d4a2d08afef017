#include "engine/web/WebFonts.h"

#include <utility>

namespace {

struct ScriptFonts {
    const char* tag;
    const char* regular;
    const char* bold;
};

// The same families the desktop asks fontconfig for (the UI cuts where there are).
constexpr ScriptFonts FONTS[] = {
    {"*", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"Arab", "NotoSansArabicUI-Regular.ttf", "NotoSansArabicUI-Bold.ttf"},
    {"Deva", "NotoSansDevanagariUI-Regular.ttf", "NotoSansDevanagariUI-Bold.ttf"},
    {"Beng", "NotoSansBengaliUI-Regular.ttf", "NotoSansBengaliUI-Bold.ttf"},
    {"Hani", "NotoSansCJK-Regular.otf", "NotoSansCJK-Bold.otf"},
    {"Hang", "NotoSansCJK-Regular.otf", "NotoSansCJK-Bold.otf"},
};

}  // namespace

SdlTextEngineConfig WebFonts::Config(const std::string& folder) {
    SdlTextEngineConfig config;
    config.useFontconfig = false;
    for (const ScriptFonts& fonts : FONTS) {
        config.fonts[fonts.tag] = SdlFontFile{folder + "/" + fonts.regular, 0};
        config.boldFonts[fonts.tag] = SdlFontFile{folder + "/" + fonts.bold, 0};
    }
    // The signs Noto Sans lacks (the minus sign of "+ or −"), as the desktop takes them from
    // Noto Sans Math.
    config.symbolFonts.push_back(SdlFontFile{folder + "/NotoSansMath-Regular.ttf", 0});
    return config;
}
