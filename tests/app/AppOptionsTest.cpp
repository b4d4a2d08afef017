/*
 * Feeds argument lists to the command-line parser and checks the fields it fills in, the reasons
 * it gives for refusals and the help text, then runs the app headless on short scripts and reads
 * the exit code and the log. Two of the parser tests walk the flag table itself, so a flag added
 * there is checked without a new case, as long as its argument words have a fitting value. The app
 * tests write their scripts to a temporary folder and capture the log before the run starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/headless/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Gives the parser a local string for its reason, so a test that only wants the result can leave
// the pointer out. The reason is copied out on success as well as on refusal, which overwrites
// whatever the caller's string held before.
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
    // Has to stop the test on failure, because the result is dereferenced here and again further
    // down.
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
    // The defaults are compared after the full command line, to show that the values above came
    // from the arguments: ads is "ok" by itself and "fail-show" only when asked for.
    EXPECT_EQ(defaults->ads, "ok");
    EXPECT_FALSE(defaults->reportLayout);
    EXPECT_EQ(defaults->openCollection, -1) << "no picture is opened unless asked";
    EXPECT_TRUE(Parse({"--headless", "--script", "s.txt"})->headless);

    // The style is given in one spelling, color-symbols, and comes back in the other,
    // colour-symbols, so code that reads the field has a single spelling to compare with.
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
    // Each case pairs the arguments with the start of the reason. The right form is not always
    // enough: 10x10 is shaped like a size and still refused. Trailing characters are not ignored
    // either, as 1:2x shows.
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
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test; the reason may go on after the expected words.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

TEST(AppOptions, HelpListsEveryFlagOfTheTableOnOneLineEach) {
    const std::string usage = AppOptions::Usage();
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The loop below reads lines[i + 1], so a wrong count must end the test here. A help text with
    // a line break in it would also upset the count.
    ASSERT_EQ(lines.size(), AppOptions::Flags().size() + 1) << "a usage line, then one per flag";
    for (size_t i = 0; i < AppOptions::Flags().size(); ++i) {
        const AppFlag& flag = AppOptions::Flags()[i];
        const std::string& line = lines[i + 1];
        std::string head = std::string("  ") + flag.name;
        // A flag without a value has an empty argument string, not a null one, since the first
        // character is read without a check.
        if (*flag.argument) {
            head += std::string(" ") + flag.argument;
        }
        // The space after the head keeps a longer name or argument that starts with the same
        // letters from matching.
        EXPECT_EQ(line.rfind(head + " ", 0), 0u) << line;
        EXPECT_NE(line.find(flag.help), std::string::npos) << line;
    }
    // The data folder's help names the folder the game really picks first.
    EXPECT_NE(usage.find("$XDG_DATA_HOME/stitchbook"), std::string::npos);
}

TEST(AppOptions, EveryFlagOfTheTableIsReadWithItsValues) {
    // Each flag's argument words stand for values the parser hands on; a value that fits every
    // flag of its kind is enough to see the flag is known and takes that many.
    // N is a count of cells (32 to 128, by 16s), of strands (1 to 6) or of colours (4 to 24).
    auto withValues = [](const AppFlag& flag) {
        // The flag's name stays first, because the alias check below replaces args[0].
        std::vector<std::string> args{flag.name};
        std::istringstream words(flag.argument);
        for (std::string word; words >> word;) {
            const std::map<std::string, std::string> fitting = {
                {"C:L", "0:0"},
                {"N", flag.name == std::string("--cells")     ? "48"
                      : flag.name == std::string("--strands") ? "2"
                                                              : "16"},
                {"STYLE", "blocks"},
                {"SHAPE", "square"},
                {"Z", "2"},
                {"X,Y", "0.5,0.25"},
                {"PX", "8"},
                {"S", "2"},
                {"WxH", "800x600"},
                {"MODE", "slow"},
                {"SIZE", "letter"}};
            // Words outside the map, such as FILE, get "x". So "C:L FILE" becomes "0:0" and "x",
            // and an empty argument adds nothing. A new argument word that cannot accept "x" needs
            // an entry in the map.
            args.push_back(fitting.count(word) ? fitting.at(word) : "x");
        }
        return args;
    };
    for (const AppFlag& flag : AppOptions::Flags()) {
        std::vector<std::string> args = withValues(flag);
        // A flag that is refused on its own gets its partner appended, with the partner's values.
        // Only one level is followed: whatever the partner itself goes with is not added. The
        // comparison is with the partner's main name, not its alias.
        if (flag.goesWith) {
            for (const AppFlag& partner : AppOptions::Flags()) {
                if (std::string(partner.name) == flag.goesWith) {
                    const std::vector<std::string> more = withValues(partner);
                    args.insert(args.end(), more.begin(), more.end());
                }
            }
        }
        std::string error;
        EXPECT_TRUE(Parse(args, &error)) << flag.name << ": " << error;
        if (flag.alias) {
            // Only the name changes, so the alias must take the same values and the same partner
            // as the main name.
            args[0] = flag.alias;
            EXPECT_TRUE(Parse(args, &error)) << flag.alias << ": " << error;
        }
    }
    // These calls use the spellings --colors and, below, --crop-center, while the refusal messages
    // are tested with --colours and --crop-centre; both spellings have to be known.
    auto o = Parse({"--import", "p.png", "--colors", "5", "--cells", "96", "--remove-background"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->importColours, 5);
    EXPECT_EQ(o->importCells, 96);
    EXPECT_TRUE(o->removeBackground);
    // The -20 after --contrast begins with a dash and must still be read as its value, not as
    // another flag.
    o = Parse({"--import", "p.png", "--no-tidy", "--contrast", "-20", "--crop", "circle",
               "--crop-zoom", "1.5", "--crop-center", "0.2,0.8"});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->tidyStitches);
    EXPECT_EQ(o->contrast, -20);
    EXPECT_EQ(o->crop, "circle");
    EXPECT_DOUBLE_EQ(o->cropZoom, 1.5);
    EXPECT_DOUBLE_EQ(o->cropCentreX, 0.2);
    EXPECT_DOUBLE_EQ(o->cropCentreY, 0.8);
    o = Parse({"--export-chart", "3:4", "c.pdf", "--paper", "letter"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->exportKind, AppOptions::Export::Chart);
    EXPECT_EQ(o->exportCollection, 3);
    EXPECT_EQ(o->exportLevel, 4);
    EXPECT_EQ(o->exportFile, "c.pdf");
    EXPECT_TRUE(Parse({"-h"})->help);
}

TEST(AppOptions, FlagsThatNeedAnotherOrExcludeOneAreRefused) {
    // 501 and 101 lie one past the upper limits of 500 and 100. The brightness of 10 is refused
    // for the lack of --import, whereas the paper a3 is refused for its value, although no export
    // is given either.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--cells", "48"}, "--cells goes with --import"},
        {{"--remove-background"}, "--remove-background goes with --import"},
        {{"--export-png", "0:0"}, "--export-png needs C:L FILE"},
        {{"--export-png", "0:0", "a.png", "--export-chart", "0:1", "b.pdf"},
         "one export at a time"},
        {{"--import", "p.png", "--export-png", "0:0", "a.png"}, "--import and an export are"},
        {{"--import", "p.png", "--cells", "501"},
         "--cells needs a number from 10 to 500, not '501'"},
        {{"--import", "p.png", "--colours", "101"},
         "--colours needs a number from 2 to 100, not '101'"},
        {{"--brightness", "10"}, "--brightness goes with --import"},
        {{"--import", "p.png", "--crop", "oval"}, "--crop needs original, square or circle, not"},
        {{"--import", "p.png", "--crop-centre", "0.5"}, "--crop-centre needs X,Y with each"},
        {{"--paper", "a3"}, "--paper needs a4 or letter, not 'a3'"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

TEST(AppRun, AHeadlessScriptsQuitRunsTheQuitHookOnce) {
    TempFolder folder;
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // written out and closed before the app opens it.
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
    // The script taps at 50% 50% and the size is left at its default of 540 by 960, which gives
    // 270,480. Changing the default size changes this line too.
    EXPECT_EQ(log.Count(LogLevel::Info, "Test pattern: press at 270,480"), 1);
}

TEST(AppRun, ABadScriptStopsBeforeAnythingRuns) {
    TempFolder folder;
    // The first line is a valid command and the second is not, so the ":2:" expected below shows
    // that script lines are counted from 1.
    std::ofstream(folder / "bad.txt") << "wait 1\nfly 3\n";
    AppOptions options;
    options.headless = true;
    options.script = folder / "bad.txt";
    LogCapture log;
    // A script that cannot be read through gives exit code 2, apart from the 0 of a normal quit.
    EXPECT_EQ(App::Run(options), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, folder / "bad.txt" + ":2: unknown command 'fly'"), 1);
}
