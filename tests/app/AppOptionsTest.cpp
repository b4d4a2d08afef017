#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/headless/LogCapture.h"
#include "support/TempFolder.h"

namespace {

std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = AppOptions::Parse(args, e);
    if (error) {
        *error = e;
    }
    return o;
}

}  // namespace

TEST(AppOptions, EveryFlagIsReadAndTheDefaultsArePortraitAndWindowed) {
    auto defaults = Parse({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->width, 540);
    EXPECT_EQ(defaults->height, 960);

    auto o = Parse({"--data-dir",      "/d",
                    "--assets",        "/a",
                    "--seconds",       "2.5",
                    "--script",        "s.txt",
                    "--screenshot",    "out.png",
                    "--lang",          "ar",
                    "--gallery",       "--test-pattern",
                    "--size",          "1280x720",
                    "--open",          "2:14",
                    "--report-layout", "--ads",
                    "fail-show"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dataDir, "/d");
    EXPECT_EQ(o->assetsDir, "/a");
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->language, "ar");
    EXPECT_TRUE(o->gallery);
    EXPECT_TRUE(o->testPattern);
    EXPECT_EQ(o->width, 1280);
    EXPECT_EQ(o->height, 720);
    EXPECT_EQ(o->openCollection, 2);
    EXPECT_EQ(o->openLevel, 14);
    EXPECT_TRUE(o->reportLayout);
    EXPECT_EQ(o->ads, "fail-show");
    EXPECT_EQ(defaults->ads, "ok");
    EXPECT_FALSE(defaults->reportLayout);
    EXPECT_EQ(defaults->openCollection, -1) << "no picture is opened unless asked";
    EXPECT_TRUE(Parse({"--headless", "--script", "s.txt"})->headless);

    auto chart = Parse({"--export-chart", "1:2", "c.pdf", "--style", "color-symbols", "--strands",
                        "3", "--fabric", "28", "--paper", "letter"});
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->chartStyle, "colour-symbols");
    EXPECT_EQ(chart->strands, 3);
    EXPECT_EQ(chart->fabric, 28);
    EXPECT_EQ(chart->paper, "letter");
    EXPECT_EQ(defaults->chartStyle, "symbols");
    EXPECT_EQ(defaults->strands, 2);
    EXPECT_EQ(defaults->fabric, 14);
}

TEST(AppOptions, BadUsageIsRefusedWithAReason) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--script"}, "--script needs a value"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        {{"--size", "big"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "800x"}, "--size needs WIDTHxHEIGHT"},
        {{"--lang", ""}, "--lang needs a language code"},
        {{"--ads", "never"},
         "--ads needs ok, slow, fail-init, fail-load or fail-show, not 'never'"},
        {{"--ads"}, "--ads needs a value"},
        {{"--open", "3"}, "--open needs COLLECTION:LEVEL"},
        {{"--open", "3:"}, "--open needs COLLECTION:LEVEL"},
        {{"--open", "-1:2"}, "--open needs COLLECTION:LEVEL"},
        {{"--open", "1:2x"}, "--open needs COLLECTION:LEVEL"},
        {{"--headless", "--screenshot", "x.png"}, "--headless draws nothing"},
        {{"--style", "fancy"}, "--style needs symbols, colour-symbols or blocks, not 'fancy'"},
        {{"--strands", "7"}, "--strands needs a number from 1 to 6, not '7'"},
        {{"--fabric", "15"}, "--fabric needs 11, 14, 16, 18 or 28, not '15'"},
        {{"--finished"}, "--finished goes with --export-png"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

TEST(AppOptions, HelpListsEveryFlagOnOneLineEach) {
    std::string usage = AppOptions::Usage();
    for (const char* flag :
         {"--data-dir", "--assets", "--size", "--lang", "--script", "--screenshot", "--seconds",
          "--open", "--ads", "--headless", "--gallery", "--test-pattern", "--style", "--strands",
          "--fabric", "--finished", "--export-oxs", "--help"}) {
        size_t at = usage.find(std::string("  ") + flag + " ");
        ASSERT_NE(at, std::string::npos) << flag;
        size_t end = usage.find('\n', at);
        size_t next = usage.find("\n  --", at);
        EXPECT_EQ(end, next == std::string::npos ? usage.rfind('\n') : next) << flag;
    }
}

TEST(AppRun, AHeadlessScriptsQuitRunsTheQuitHookOnce) {
    TempFolder folder;
    std::ofstream(folder / "quit.txt") << "tap 50% 50%\nwait 0.1\nquit\n";
    AppOptions options;
    options.headless = true;
    options.testPattern = true;
    options.dataDir = folder / "data";
    options.script = folder / "quit.txt";
    LogCapture log;
    EXPECT_EQ(App::Run(options), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Quitting: the script said quit"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Test pattern: quit hook ran"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Test pattern: press at 270,480"), 1);
}

TEST(AppRun, ABadScriptStopsBeforeAnythingRuns) {
    TempFolder folder;
    std::ofstream(folder / "bad.txt") << "wait 1\nfly 3\n";
    AppOptions options;
    options.headless = true;
    options.script = folder / "bad.txt";
    LogCapture log;
    EXPECT_EQ(App::Run(options), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, folder / "bad.txt" + ":2: unknown command 'fly'"), 1);
}
