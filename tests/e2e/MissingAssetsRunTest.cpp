// Missing pieces: the real game started on a copy of its assets with one piece taken away (the
// fonts, a sound, an icon, a collection folder, the collection list, everything). Each absence is
// told in one clear log line, the game falls back and still starts and draws, and no save slot
// shifts onto another collection's progress.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "e2e/E2eRunner.h"

namespace {

using e2e::fs::path;
namespace fs = e2e::fs;

// Returns an empty string when the file can't be opened, so a missing save and an empty one look
// the same to the caller.
std::string ReadAll(const path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MissingAssets : public e2e::Stitchbook {
protected:
    path Assets() const { return out / "assets"; }
    // Plain recursive copy without an overwrite option: it throws if a file is already there, so
    // an earlier copy must be removed first.
    void CopyAssets() { fs::copy(STITCH_ASSETS_DIR, Assets(), fs::copy_options::recursive); }
    e2e::Outcome StartGame() {
        return Start({"--assets", Assets().string(), "--lang", "en", "--screenshot", "shot.png"});
    }
    // Also covers a test that ends early, so the font setting can't leak into later tests in this
    // process.
    void TearDown() override { unsetenv("FONTCONFIG_FILE"); }
};

struct Case {
    const char* name;
    // Runs on a fresh, complete copy of the assets, before the game starts.
    std::function<void(const path& assets, const path& out)> breakIt;
    // A fragment is enough; the folder cases start partway through the path, which keeps the run's
    // own output folder out of the match.
    const char* line;  // the one line that tells it
};

const Case CASES[] = {
    {"no fonts",
     [](const path&, const path& out) {
         // A valid fontconfig file that names no font directories, so the fonts installed on the
         // machine aren't found either.
         std::ofstream(out / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>";
         setenv("FONTCONFIG_FILE", (out / "fonts.conf").c_str(), 1);
     },
     "Text: no fonts found; texts are drawn as boxes"},
    {"a missing sound", [](const path& a, const path&) { fs::remove(a / "sounds/win.wav"); },
     "Sound 'win.wav' is missing"},
    {"a missing icon", [](const path& a, const path&) { fs::remove(a / "ui/icons/back.png"); },
     "Interface picture 'back.png' is missing"},
    {"a missing collection folder",
     [](const path& a, const path&) { fs::remove_all(a / "collections/02-little-things"); },
     "collections/02-little-things' could not be read"},
    {"an unreadable collection folder",
     [](const path& a, const path&) {
         // The folder has to go first, because a file can't be opened for writing at a path that
         // is a directory.
         fs::remove_all(a / "collections/03-animals");
         std::ofstream(a / "collections/03-animals") << "a file where the folder should be";
     },
     "collections/03-animals' could not be read"},
    {"a broken collection list",
     [](const path& a, const path&) {
         // Replaces the list with JSON cut off before its closing brace and bracket.
         std::ofstream(a / "collections/index.json") << "[{\"folder\": \"01-first-stitches\"";
     },
     "index.json' is unreadable"},
};

TEST_F(MissingAssets, missing_assets_EachMissingPieceIsToldOnceAndTheGameStillStarts) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Assets());
        // Saves from the previous case would otherwise carry over into this one.
        fs::remove_all(out / "data");
        CopyAssets();
        c.breakIt(Assets(), out);
        // Without this, the previous case's picture would satisfy the check that this run drew
        // something.
        fs::remove(out / "shot.png");
        e2e::Outcome run = StartGame();
        // The cases share one process, so the next one must get its fonts back.
        unsetenv("FONTCONFIG_FILE");
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.Count(c.line), 1) << run.log;
        EXPECT_EQ(run.Count("[error]"), 0) << run.log;
        EXPECT_TRUE(fs::exists(out / "shot.png")) << "the game drew its first frames";
    }
}

TEST_F(MissingAssets, missing_assets_AMissingCollectionFolderKeepsItsSlotAndEveryonesProgress) {
    CopyAssets();
    // The run on complete assets writes the saves that the second run is compared with.
    ASSERT_EQ(StartGame().exitCode, 0);
    const std::string own = ReadAll(out / "data/save_collection_1.dat");
    const std::string next = ReadAll(out / "data/save_collection_2.dat");
    // Two missing files would compare equal below, so the first save must have content.
    ASSERT_FALSE(own.empty());

    // Slots count from 0: folder 02 owns save 1 and folder 03 owns save 2. If the list closed up
    // over the gap, folder 03 would take save 1.
    fs::remove_all(Assets() / "collections/02-little-things");
    e2e::Outcome run = StartGame();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Count("Collection (1) has no pictures; its saved progress is kept"), 1) << run.log;
    EXPECT_EQ(ReadAll(out / "data/save_collection_1.dat"), own) << "kept for when it is back";
    EXPECT_EQ(ReadAll(out / "data/save_collection_2.dat"), next)
        << "the collection after it still reads its own file";
    EXPECT_EQ(run.Count("is different!"), 0) << run.log;
}

TEST_F(MissingAssets, missing_assets_EmptyAssetsFolderStartsAndSaysWhatIsMissing) {
    // Only the bare folder is created, with nothing copied into it.
    fs::create_directories(Assets());
    e2e::Outcome run = StartGame();
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.Count("No collections found under"), 1) << run.log;
    EXPECT_EQ(run.Count("tutorial.png"), 1) << run.log;
    EXPECT_EQ(run.Count("No interface pictures in"), 1) << run.log;
    EXPECT_EQ(run.Count("the game plays silently"), 1) << run.log;
    EXPECT_TRUE(fs::exists(out / "shot.png"));
}

}  // namespace
