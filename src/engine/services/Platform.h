// What the game asks of the device beyond files and the screen: the device language, opening a
// URL, the frame pacing and quitting. The SDL backend implements it for the desktop, the
// headless backend with a recording fake; the backend owns the one instance
// (Services::platform).
#pragma once

#include <string>
#include <string_view>

class QuitRequest;

class Platform {
public:
    virtual ~Platform() = default;

    // The device's language as a lower-case code ("en", "pt", "zh"); "en" after logging a
    // failure to read it.
    virtual std::string DeviceLanguage() = 0;
    // Hands `url` unchanged to the system (browser, store). False, logged, when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Frames wait for this many vertical blanks (0: none).
    virtual void SetVSyncCount(int count) = 0;
    // Frames per second the loop aims at when vertical sync does not pace it.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    // Ends the application after this frame through the one quit path.
    virtual void Quit() = 0;

    // "pt-BR", "EN_us", "zh_Hans" -> "pt", "en", "zh": the language part, lower-case; empty
    // when there is none.
    static std::string LanguageCode(std::string_view locale);
};
