// Making and sharing pictures with the real binary: a JPEG photo imported by --import becomes a
// picture of "My pictures" that opens on the board, is stitched with mouse taps, and keeps its
// stitches across a restart (read back by --export-png), while the built-in collections' save
// files stay byte for byte what they were; the chart of it comes out as a PDF; and each bad
// input is refused with a message and nothing written.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ReportedLayout.h"

namespace {

namespace fs = std::filesystem;
using e2e::BoardLayout;
using e2e::LayoutsIn;
using e2e::Outcome;
using e2e::Point;

const std::string PHOTO = std::string(E2E_DATA_DIR) + "/studio/photo.jpg";

std::vector<char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

class StudioRun : public e2e::Stitchbook {
protected:
    Outcome Script(const std::vector<std::string>& args, const std::string& name,
                   const std::string& text) {
        const std::string path = (out / name).string();
        std::ofstream(path) << text;
        std::vector<std::string> all = args;
        all.push_back("--script");
        all.push_back(path);
        return Start(all);
    }
    // Every save file of the built-in collections, by name.
    std::map<std::string, std::vector<char>> BuiltInSaves(int collections) {
        std::map<std::string, std::vector<char>> files;
        for (int i = 0; i < collections; ++i) {
            const std::string name = "save_collection_" + std::to_string(i) + ".dat";
            files[name] = Bytes(out / "data" / name);
        }
        return files;
    }
};

}  // namespace

TEST_F(StudioRun, AnImportedPhotoOpensStitchesAndKeepsItsStitchesAcrossARestart) {
#if STITCH_E2E_SANITIZED
    GTEST_SKIP() << "six game starts: run in the release build";
#endif
    // A first start without pictures of the player's own: the built-in files as they are.
    Outcome first = Script({"--open", "0:0"}, "first.txt", "wait 0.5\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_FALSE(fs::exists(out / "data" / "my-pictures"));
    const int builtIn = 14;
    ASSERT_TRUE(
        fs::exists(out / "data" / ("save_collection_" + std::to_string(builtIn - 1) + ".dat")));
    ASSERT_FALSE(
        fs::exists(out / "data" / ("save_collection_" + std::to_string(builtIn) + ".dat")));
    const auto before = BuiltInSaves(builtIn);

    Outcome imported =
        Start({"--import", PHOTO, "--cells", "48", "--colours", "6", "--remove-background"});
    ASSERT_EQ(imported.exitCode, 0) << imported.log;
    EXPECT_NE(imported.log.find("open it with --open 14:0"), std::string::npos) << imported.log;
    ASSERT_TRUE(fs::exists(out / "data" / "my-pictures" / "1.png"));

    // Open it, look at the board, stitch the first colour's cells by mouse taps, leave.
    Outcome look = Script({"--open", "14:0", "--report-layout"}, "look.txt",
                          "wait 1.5\nscreenshot opened\nquit\n");
    ASSERT_EQ(look.exitCode, 0) << look.log;
    std::vector<BoardLayout> layouts = LayoutsIn(look.log);
    ASSERT_FALSE(layouts.empty()) << look.log;
    const BoardLayout board = layouts.back();
    EXPECT_EQ(board.w, 48);
    EXPECT_EQ(board.h, 36);
    ASSERT_GE(board.colours.size(), 2u);
    ASSERT_LE(board.colours.size(), 6u);
    std::ostringstream s;
    s << "wait 1.0\ntap " << Point(board.entries[0].Cx(), board.entries[0].Cy()) << "\n";
    int taps = 0;
    for (int cy = 0; cy < board.h && taps < 12; ++cy) {
        for (int cx = 0; cx < board.w && taps < 12; ++cx) {
            if (board.Want(cx, cy) == 0) {
                s << "tap " << Point(board.CellX(cx), board.CellY(cy)) << "\n";
                ++taps;
            }
        }
    }
    ASSERT_GT(taps, 0);
    s << "wait 0.5\nscreenshot stitched\nquit\n";
    Outcome play = Script({"--open", "14:0", "--report-layout"}, "play.txt", s.str());
    ASSERT_EQ(play.exitCode, 0) << play.log;
    ASSERT_TRUE(fs::exists(out / "data" / ("save_collection_" + std::to_string(builtIn) + ".dat")));

    // After the restart the save still holds those stitches, and the stitched look shows them.
    Outcome exported =
        Start({"--export-png", "14:0", (out / "exported.png").string(), "--cell-size", "8"});
    ASSERT_EQ(exported.exitCode, 0) << exported.log;
    EXPECT_NE(exported.log.find(std::to_string(taps) + " of "), std::string::npos) << exported.log;
    std::shared_ptr<const Texture> png = Resources::LoadPicture((out / "exported.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 48 * 8);
    EXPECT_EQ(png->height, 36 * 8);

    Outcome chart = Start({"--export-chart", "14:0", (out / "chart.pdf").string(), "--style",
                           "blocks", "--strands", "3", "--fabric", "18"});
    ASSERT_EQ(chart.exitCode, 0) << chart.log;
    EXPECT_NE(chart.log.find("cover, key, shopping list"), std::string::npos) << chart.log;
    EXPECT_GT(fs::file_size(out / "chart.pdf"), 1000u);

    // The built-in collections' files are byte for byte those of before.
    EXPECT_TRUE(BuiltInSaves(builtIn) == before) << "a built-in collection's save file changed";
}

TEST_F(StudioRun, BadInputIsRefusedWithAMessageAndNothingIsWritten) {
    const fs::path empty = out / "empty.png";
    std::ofstream(empty).close();
    const fs::path text = out / "notes.jpg";
    std::ofstream(text) << "not a picture at all";
    // A PNG header claiming 20000 x 20 pixels, and nothing after it.
    const fs::path huge = out / "huge.png";
    {
        std::ofstream f(huge, std::ios::binary);
        const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                        13,   'I', 'H', 'D', 'R',  0,    0,    0x4E, 0x20, 0, 0,
                                        0,    20,  8,   6,   0,    0,    0,    0,    0,    0, 0};
        f.write(reinterpret_cast<const char*>(header), sizeof header);
    }
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--import", empty.string()}, "empty"},
        {{"--import", text.string()}, "not a PNG or JPEG"},
        {{"--import", huge.string()}, "16384"},
        {{"--import", (out / "missing.png").string()}, "there is no file"},
        {{"--export-png", "0:0", (out / "no-folder" / "look.png").string()}, "cannot write"},
        {{"--export-chart", "0:0", (out / "no-folder" / "chart.pdf").string()}, "cannot write"},
        {{"--export-png", "14:0", (out / "look.png").string()}, "no levels"},
        {{"--export-png", "0:999", (out / "look.png").string()}, "not 999"},
    };
    for (const Case& c : cases) {
        Outcome refused = Start(c.args);
        EXPECT_EQ(refused.exitCode, 1) << c.args[1] << ": " << refused.log;
        EXPECT_NE(refused.log.find(c.says), std::string::npos) << c.args[1] << ": " << refused.log;
    }
    EXPECT_FALSE(fs::exists(out / "data" / "my-pictures" / "1.png"));
    EXPECT_FALSE(fs::exists(out / "no-folder"));
    EXPECT_FALSE(fs::exists(out / "look.png"));
    // Import settings without an import are a usage error.
    Outcome usage = Start({"--cells", "48"});
    EXPECT_EQ(usage.exitCode, 2) << usage.log;
}
