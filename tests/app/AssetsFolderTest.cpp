/*
 * Checks how AssetsFolder picks the folder holding the game's assets. The choosing tests build a
 * Layout on disk, hand its program and source paths to Choose, and compare the answer with the
 * layout's own paths. A LogCapture made before the call shows whether the choice was silent or
 * told as an error. The last test asks for the path of the running binary and needs no layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AssetsFolder.h"
#include "engine/headless/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A folder laid out as an installation under `prefix` and a source tree beside it; `installed`
// and `source` say which of the two holds the assets.
struct Layout {
    // Has to stay the first member: members are initialised in declaration order, and the paths
    // below are built from it.
    TempFolder folder;
    std::string program = folder / "prefix/bin/stitchbook";
    std::string installed = folder / "prefix/share/stitchbook";
    std::string source = folder / "src/assets";

    Layout(bool withInstalled, bool withSource) {
        fs::create_directories(fs::path(program).parent_path());
        // Both places get a collections folder either way and differ only in index.json, so a
        // choice that looked just for the directory would fail the {false, true} case.
        for (const auto& [wanted, path] :
             {std::pair{withInstalled, installed}, {withSource, source}}) {
            fs::create_directories(fs::path(path) / "collections");
            if (wanted) {
                std::ofstream(fs::path(path) / "collections/index.json") << "[]";
            }
        }
    }
};

}  // namespace

TEST(InstallAssets, install_assets_TheCopyBesideTheProgramComesFirstThenTheSourceTree) {
    const struct {
        bool installed, source;
        const char* expected;  // "installed" or "source"
    } cases[] = {
        {true, true, "installed"},
        {true, false, "installed"},
        {false, true, "source"},
    };
    for (const auto& c : cases) {
        Layout l(c.installed, c.source);
        LogCapture log;
        const std::string chosen = AssetsFolder::Choose("", l.program, l.source);
        EXPECT_EQ(chosen, std::string(c.expected) == "installed" ? l.installed : l.source);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(InstallAssets, install_assets_AGivenFolderIsTakenAsItIs) {
    Layout l(true, true);
    LogCapture log;
    // "mine" is never created, and both other places hold assets, yet the given path comes back
    // unchanged.
    EXPECT_EQ(AssetsFolder::Choose(l.folder / "mine", l.program, l.source), l.folder / "mine");
    EXPECT_TRUE(log.Lines().empty()) << "a missing piece of a given folder is told where it lacks";
}

TEST(InstallAssets, install_assets_NoFolderHoldingThemIsToldWithWhereTheGameLooked) {
    Layout l(false, false);
    LogCapture log;
    // Even with nothing found the answer is a path, the installed one, not an empty string.
    EXPECT_EQ(AssetsFolder::Choose("", l.program, l.source), l.installed);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text,
              "The game's pictures, sounds and texts are not in " + l.installed + " or " +
                  l.source + ": reinstall the game or give their folder with --assets DIR");
    // Where the program's own place is unknown, the source tree is all there is.
    EXPECT_EQ(AssetsFolder::Candidates("", l.source), std::vector<std::string>{l.source});
}

TEST(InstallAssets, install_assets_ThisProgramIsTheRunningTestBinary) {
    const std::string self = AssetsFolder::ThisProgram();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(fs::path(self).filename(), "stitch_tests");
}
