// The platform of tests and headless runs: a language the test chooses, URLs recorded instead
// of opened, the pacing values recorded, and Quit going to the scene's QuitRequest like the real
// one. Owned by the HeadlessBackend or by a test.
#pragma once

#include <string>
#include <vector>

#include "engine/services/Platform.h"

class FakePlatform final : public Platform {
public:
    // `quit` receives Quit(); may be null (Quit is then only recorded).
    explicit FakePlatform(QuitRequest* quit = nullptr) : _quit(quit) {}

    std::string DeviceLanguage() override;
    bool OpenUrl(const std::string& url) override;
    void SetVSyncCount(int count) override { vsyncCount = count; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    void Quit() override;

    // What DeviceLanguage reports; empty simulates a device that cannot tell ("en", logged).
    std::string language = "en";
    // What OpenUrl returns.
    bool openSucceeds = true;
    std::vector<std::string> openedUrls;
    int vsyncCount = 0;
    int targetFrameRate = 0;
    int quitCalls = 0;

private:
    QuitRequest* _quit;
};
