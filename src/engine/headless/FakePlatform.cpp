/*
 * Stands in for the device by answering from public fields that can be set beforehand and noting
 * what was asked of it.
 */
#include "engine/headless/FakePlatform.h"

#include "engine/Log.h"
#include "engine/services/QuitRequest.h"

std::string FakePlatform::DeviceLanguage() {
    std::string code = LanguageCode(language);
    if (code.empty()) {
        Log::Warning(
            FormatText("The device language '{0}' could not be read; using en", {language}));
        return "en";
    }
    return code;
}

bool FakePlatform::OpenUrl(const std::string& url) {
    // Recorded before the outcome is decided, so refused URLs are listed too.
    openedUrls.push_back(url);
    if (!openSucceeds) {
        Log::Warning(FormatText("Could not open '{0}'", {url}));
    }
    return openSucceeds;
}

void FakePlatform::Quit() {
    quitCalls += 1;
    if (_quit) {
        _quit->Request("the game asked to quit");
    }
}
