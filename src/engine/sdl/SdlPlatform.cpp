/*
 * Answers the game's requests to the system through SDL and the quit request. The language is
 * worked out afresh on each call, while the vertical sync count and frame-rate target are kept as
 * plain values for others to read. Failures are logged and never thrown from here: the caller gets
 * a fallback or false.
 */
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/services/QuitRequest.h"

SdlPlatform::SdlPlatform(SDL_Renderer* renderer, QuitRequest& quit, std::string languageOverride,
                         bool openUrls)
    : _renderer(renderer),
      _quit(quit),
      _languageOverride(std::move(languageOverride)),
      _openUrls(openUrls) {}

std::string SdlPlatform::DeviceLanguage() {
    // An override always settles the matter: one that yields no code gives "en" without asking the
    // device.
    if (!_languageOverride.empty()) {
        std::string code = LanguageCode(_languageOverride);
        if (!code.empty()) {
            return code;
        }
        Log::Warning(
            FormatText("The language '{0}' given on the command line is not a language "
                       "code; using en",
                       {_languageOverride}));
        return "en";
    }
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) {
        Log::Warning(
            FormatText("The device language could not be read ({0}); using en", {SDL_GetError()}));
        return "en";
    }
    std::string code;
    // SDL ends the list with an entry whose language is null; the first entry that yields a code
    // wins.
    for (const SDL_Locale* l = locales; l->language != nullptr && code.empty(); ++l) {
        code = LanguageCode(l->language);
    }
    // The list is one allocation, so a single free releases the entries and their strings.
    SDL_free(locales);
    if (code.empty()) {
        Log::Warning("The device names no usable language; using en");
        return "en";
    }
    return code;
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    if (!_openUrls) {
        Log::Info(FormatText("Would open '{0}' (not in a scripted run)", {url}));
        // Reports success, so a scripted run follows the same path as a real one.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(FormatText("Could not open '{0}': {1}", {url, SDL_GetError()}));
        return false;
    }
    return true;
}

void SdlPlatform::SetVSyncCount(int count) {
    // The count is kept even if SDL refuses the change. SDL itself is told only on or off, so 2 is
    // stored as 2 but sent as 1.
    _vsync = count < 0 ? 0 : count;
    if (_renderer && SDL_RenderSetVSync(_renderer, _vsync > 0 ? 1 : 0) != 0) {
        Log::Info(FormatText("Vertical sync cannot be changed here: {0}", {SDL_GetError()}));
    }
}

void SdlPlatform::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = framesPerSecond < 0 ? 0 : framesPerSecond;
}

void SdlPlatform::Quit() {
    _quit.Request("the game asked to quit");
}
