#include "engine/web/WebFonts.h"

#include <map>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#endif

namespace {

// The tag is the key in both font maps, so a repeated tag would replace the earlier row; different
// tags may share files, as Hani and Hang do.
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

#ifdef __EMSCRIPTEN__
// The page's data package carries the Latin fonts; the others are files beside the page,
// fetched into the font folder the first time a text needs one (pre.js: Module.stitchFetchFont,
// which answers whether the file can come and then calls stitch_font_fetched or, when the fetch
// failed or took too long, stitch_font_failed with the ticket).
EM_JS(int, stitch_fetch_font, (const char* path, int ticket), {
    return Module["stitchFetchFont"] ? Module["stitchFetchFont"](UTF8ToString(path), ticket) : 0;
});

// Who waits for which fetch. The page has one text engine, for the game's whole life.
std::map<int, std::function<void(bool)>>& Waiting() {
    static std::map<int, std::function<void(bool)>> waiting;
    return waiting;
}

bool FetchFont(const std::string& path, std::function<void(bool)> done) {
    static int nextTicket = 1;
    const int ticket = nextTicket++;
    if (!stitch_fetch_font(path.c_str(), ticket)) {
        return false;
    }
    Waiting()[ticket] = std::move(done);
    return true;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// Ends the wait of `ticket`: its font is there (`arrived`) or will not come this time.
void EndTicket(int ticket, bool arrived) {
    auto found = Waiting().find(ticket);
    if (found == Waiting().end()) {
        return;
    }
    std::function<void(bool)> done = std::move(found->second);
    Waiting().erase(found);
    done(arrived);
    // A sleeping game wakes for a frame that draws its texts again.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace

// The page's script: the font of `ticket` is written into the font folder.
extern "C" EMSCRIPTEN_KEEPALIVE void stitch_font_fetched(int ticket) {
    EndTicket(ticket, true);
}

// The page's script: the fetch of `ticket`'s font failed or took too long.
extern "C" EMSCRIPTEN_KEEPALIVE void stitch_font_failed(int ticket) {
    EndTicket(ticket, false);
}
#endif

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
#ifdef __EMSCRIPTEN__
    config.fetchFont = FetchFont;
#endif
    return config;
}
