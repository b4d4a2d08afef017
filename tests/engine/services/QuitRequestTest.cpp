/*
 * Checks that a quit request keeps its first reason and runs its hooks a single time, and that the
 * platform layer passes a quit on and reads the device language. Saver plays the hook owner: its
 * counter shows how often a hook ran. LogCapture, where used, is built before the calls whose log
 * lines are counted.
 */
#include <gtest/gtest.h>

#include "engine/headless/FakePlatform.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/Platform.h"
#include "engine/services/QuitRequest.h"

namespace {

struct Saver {
    int saves = 0;
    void Save() { ++saves; }
    QuitRequest* quit = nullptr;
    // Changes the hook list and asks again while the first request is still running its hooks.
    // `quit` has to be set first, since it is used without a null check.
    void SaveAndLeave() {
        ++saves;
        quit->RemoveHook(Callback::Of<&Saver::SaveAndLeave>(this));
        quit->Request("again, from a hook");
    }
};

}  // namespace

TEST(QuitPath, TheFirstRequestRunsEveryHookOnceInOrder) {
    LogCapture log;
    QuitRequest quit;
    Saver a, b;
    quit.AddHook(Callback::Of<&Saver::Save>(&a));
    quit.AddHook(Callback::Of<&Saver::Save>(&a));  // the same hook is kept once
    quit.AddHook(Callback::Of<&Saver::Save>(&b));
    EXPECT_FALSE(quit.IsRequested());
    quit.Request("SIGTERM received");
    quit.Request("the window was closed");
    EXPECT_TRUE(quit.IsRequested());
    EXPECT_EQ(quit.Reason(), "SIGTERM received");
    EXPECT_EQ(a.saves, 1);
    EXPECT_EQ(b.saves, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Quitting: SIGTERM received"), 1);
}

TEST(QuitPath, AHookMayAskAgainOrLeaveWhileTheHooksRun) {
    QuitRequest quit;
    Saver s, removed;
    s.quit = &quit;
    quit.AddHook(Callback::Of<&Saver::SaveAndLeave>(&s));
    quit.AddHook(Callback::Of<&Saver::Save>(&removed));
    quit.RemoveHook(Callback::Of<&Saver::Save>(&removed));
    quit.Request("the game asked to quit");
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(removed.saves, 0);
}

TEST(QuitPath, ThePlatformsQuitGoesThroughTheRequest) {
    QuitRequest quit;
    FakePlatform platform(&quit);
    platform.Quit();
    EXPECT_TRUE(quit.IsRequested());
    EXPECT_EQ(platform.quitCalls, 1);
}

TEST(DeviceLanguage, CodesAreTheLowerCaseLanguagePart) {
    // The language part ends at '-', '_', '.' or '@'. With no letters in front of that, as in "12"
    // or "-en", the code is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"},       {"EN-us", "en"}, {"pt_BR", "pt"},    {"zh-Hans-CN", "zh"},
        {"de.UTF-8", "de"}, {"ar", "ar"},    {"sr@latin", "sr"}, {"", ""},
        {"C", "c"},         {"12", ""},      {"-en", ""},
    };
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(Platform::LanguageCode(locale), code) << "'" << locale << "'";
    }
}

TEST(DeviceLanguage, AnUnreadableLanguageIsEnglishAfterALogLine) {
    LogCapture log;
    FakePlatform platform;
    platform.language = "";
    EXPECT_EQ(platform.DeviceLanguage(), "en");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // A readable value afterwards is used at once, so the English fallback does not stick.
    platform.language = "ru-RU";
    EXPECT_EQ(platform.DeviceLanguage(), "ru");
}
