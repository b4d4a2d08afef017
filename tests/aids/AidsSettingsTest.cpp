// The aids settings file: what it keeps, and what a damaged file gives.
#include <gtest/gtest.h>

#include <fstream>

#include "aids/AidsController.h"
#include "aids/AidsSettings.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/FileStore.h"
#include "support/CountingFileStore.h"
#include "support/EventRecorder.h"
#include "support/TempFolder.h"

namespace {

// Sends AidsSettings through a real temporary folder: saved and loaded back, loaded from damaged
// text, and saved while the store refuses. Loading gives usable settings in each of these cases,
// with defaults standing in for what could not be read and a warning that names the file. The last
// test runs the same file through AidsController in a small scene and counts its writes and change
// events. Where the log is checked, the capture starts after the setup, so its lines come from the
// load or save being tested.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both switches are the opposite of their defaults, so a load that quietly fell back to defaults
// would not compare equal.
AidsSettings Sample() {
    AidsSettings s;
    s.highlight = false;
    s.symbols = true;
    s.views["animals/cat.png"] = {3.5f, -12.25f, 40.125f, 0x336699FFu};
    // 0.1f and 1e-3f have no exact binary form, so the file must hold enough digits to give back
    // the very same float. This view also has no colour, which must come back as none.
    s.views["my-pictures/photo 1.png"] = {0.75f, 0.1f, 1e-3f, std::nullopt};
    return s;
}

}  // namespace

TEST(AidsSettingsFile, WhatIsSavedIsReadBackExactly) {
    TempFolder dir;
    PosixFileStore files;
    ASSERT_TRUE(Sample().Save(files, dir.Path()));
    LogCapture log;
    EXPECT_EQ(AidsSettings::Load(files, dir.Path()), Sample());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(AidsSettingsFile, NoFileYetGivesTheDefaultsQuietly) {
    TempFolder dir;
    PosixFileStore files;
    LogCapture log;
    const AidsSettings s = AidsSettings::Load(files, dir.Path());
    EXPECT_TRUE(s.highlight);
    EXPECT_FALSE(s.symbols);
    EXPECT_TRUE(s.views.empty());
    // No line at any level: a missing file is an ordinary first start, unlike an empty file, which
    // warns.
    EXPECT_EQ(log.Lines().size(), 0u);
}

struct BadText {
    const char* name;
    std::string text;
    bool highlight;
    bool symbols;
    size_t views;  // views that survive
    // Bytes of padding the test writes into the text's one "%" (a file too long to be ours);
    // made when the test runs, not in every test process's list of cases.
    size_t padding = 0;
};

class AidsSettingsBadFile : public testing::TestWithParam<BadText> {};

TEST_P(AidsSettingsBadFile, GivesDefaultsForWhatCannotBeReadAndWarns) {
    TempFolder dir;
    PosixFileStore files;
    std::string text = GetParam().text;
    if (GetParam().padding > 0) {
        // A case with padding must contain a "%": without one, find gives npos and replace throws.
        text.replace(text.find('%'), 1, std::string(GetParam().padding, 'x'));
    }
    WriteFile(AidsSettings::FilePath(dir.Path()), text);
    LogCapture log;
    const AidsSettings s = AidsSettings::Load(files, dir.Path());
    EXPECT_EQ(s.highlight, GetParam().highlight);
    EXPECT_EQ(s.symbols, GetParam().symbols);
    EXPECT_EQ(s.views.size(), GetParam().views);
    // At least one, as a single text can hold several bad parts.
    ASSERT_GE(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines().back().text.find(AidsSettings::FILE_NAME), std::string::npos);
}

// Put in among broken parts to show that a good view is still kept.
const std::string kGoodView = R"("a/b.png": {"zoom": 4, "x": 1, "y": 2, "color": 255})";

// Text that does not parse is dropped whole: Truncated says highlight false before the cut, yet
// the default true is expected. In text that parses, bad parts fall one by one: ViewsNotAnObject
// keeps symbols true, and of the ten views in BadViewsLeftOutGoodKept one stays. 4294967296 is 2
// to the power 32, one more than 32 bits can hold. The padded text is longer than MAX_BYTES, so
// even its valid symbols true is not taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, AidsSettingsBadFile,
    testing::Values(
        BadText{"Empty", "", true, false, 0},
        BadText{"Truncated", R"({"highlight": false, "symbols": tr)", true, false, 0},
        BadText{"NotAnObject", "[true, false]", true, false, 0},
        BadText{"Binary", std::string("\x00\xff\xfe{", 4), true, false, 0},
        BadText{"SwitchesOfWrongType", R"({"highlight": "no", "symbols": 1, "views": {)" +
                                           kGoodView + "}}",
                true, false, 1},
        BadText{"ViewsNotAnObject", R"({"symbols": true, "views": [1, 2]})", true, true, 0},
        BadText{"BadViewsLeftOutGoodKept",
                R"({"highlight": false, "views": {)" + kGoodView +
                    R"(, "zero": {"zoom": 0, "x": 1, "y": 2},
                        "negative": {"zoom": -3, "x": 1, "y": 2},
                        "missing": {"zoom": 3, "x": 1},
                        "text": {"zoom": "3", "x": 1, "y": 2},
                        "huge": {"zoom": 1e300, "x": 1, "y": 2},
                        "colour too big": {"zoom": 3, "x": 1, "y": 2, "color": 4294967296},
                        "colour negative": {"zoom": 3, "x": 1, "y": 2, "color": -1},
                        "": {"zoom": 3, "x": 1, "y": 2},
                        "not a view": 7}})",
                false, false, 1},
        BadText{"LongerThanAnyFileOfOurs", R"({"symbols": true, "pad": "%"})", true, false, 0,
                AidsSettings::MAX_BYTES}),
    [](const testing::TestParamInfo<BadText>& param) { return std::string(param.param.name); });

TEST(AidsSettingsFile, AFailedWriteLeavesThePreviousFileWhole) {
    TempFolder dir;
    CountingFileStore files;
    ASSERT_TRUE(AidsSettings{}.Save(files, dir.Path()));
    const std::string before = ReadFile(AidsSettings::FilePath(dir.Path()));
    for (bool full : {true, false}) {
        // One round fails the write and the other the rename, with the other flag cleared, so each
        // step is shown to protect the old file alone.
        files.failWrites = full;
        files.failRenames = !full;
        LogCapture log;
        EXPECT_FALSE(Sample().Save(files, dir.Path()));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(ReadFile(AidsSettings::FilePath(dir.Path())), before);
    }
}

TEST(AidsSettingsFile, TheControllerReadsAtStartAndWritesEachChange) {
    TempFolder dir;
    CountingFileStore files;
    Sample().Save(files, dir.Path());
    Scene scene;
    scene.GetServices().files = &files;
    scene.GetServices().dataPath = dir.Path();
    scene.CreateObject("Model")->AddComponent<EventManager>();
    AidsController* aids = scene.CreateObject("Aids")->AddComponent<AidsController>();
    auto* heard = scene.CreateObject("Ears")->AddComponent<EventRecorder>(
        std::vector<std::string_view>{Events::AIDS_CHANGED});
    scene.StartUp();
    EXPECT_EQ(aids->Settings(), Sample());
    // Forgets the write that stored the sample, so that the changes below are counted from zero.
    files.writes.clear();
    aids->SetSymbols(true);  // already on: nothing
    aids->SetHighlight(true);
    aids->RememberView("a/b.png", {2, 3, 4, std::nullopt});
    aids->RememberView("a/b.png", {2, 3, 4, std::nullopt});  // unchanged: not written again
    // Only the highlight change is announced; remembering a view is written but raises no event.
    // That makes one event and two writes from the four calls.
    EXPECT_EQ(heard->Count(Events::AIDS_CHANGED), 1);
    EXPECT_EQ(files.TotalWrites(), 2);
    AidsSettings expected = Sample();
    expected.highlight = true;
    expected.views["a/b.png"] = {2, 3, 4, std::nullopt};
    EXPECT_EQ(AidsSettings::Load(files, dir.Path()), expected);
}
