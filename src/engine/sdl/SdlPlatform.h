// The desktop platform: the device language from SDL's preferred locales (or a --lang
// override), URLs handed to the system's opener through SDL_OpenURL, vertical sync on the SDL
// renderer and the frame-rate target the SdlBackend paces to, and Quit through the QuitRequest.
// The SdlBackend owns it. Scripted runs keep URLs from being opened: they are logged instead.
#pragma once

#include <string>

#include "engine/services/Platform.h"

struct SDL_Renderer;

class SdlPlatform final : public Platform {
public:
    // `renderer` (may be null) gets the vertical sync; `quit` receives Quit().
    SdlPlatform(SDL_Renderer* renderer, QuitRequest& quit, std::string languageOverride,
                bool openUrls);

    std::string DeviceLanguage() override;
    bool OpenUrl(const std::string& url) override;
    void SetVSyncCount(int count) override;
    void SetTargetFrameRate(int framesPerSecond) override;
    void Quit() override;

    int VSyncCount() const { return _vsync; }
    int TargetFrameRate() const { return _targetFrameRate; }

private:
    SDL_Renderer* _renderer;
    QuitRequest& _quit;
    std::string _languageOverride;
    bool _openUrls;
    int _vsync = 1;
    int _targetFrameRate = 60;
};
