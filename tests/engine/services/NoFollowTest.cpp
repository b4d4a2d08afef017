// The one file writer against what a hostile or careless user leaves in its way: links planted at
// the temporary names of every file the game writes, devices, pipes and folders as targets, and
// the leftovers of writes cut short. Nothing outside the data folder may change, and nothing
// that is not a regular file is ever replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "aids/AidsSettings.h"
#include "app/AppOptions.h"
#include "app/StudioCommands.h"
#include "core/PictureCellCache.h"
#include "core/SaveData.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/FileStore.h"
#include "game/PictureExport.h"
#include "studio/MyPicturesCollection.h"
#include "support/CountingFileStore.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().ends_with(".tmp")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

class NoFollow : public ::testing::Test {
protected:
    TempFolder data;
    TempFolder outside;  // what a planted link points at: must never change
    PosixFileStore files;
    LogCapture log;

    // A file outside the data folder and a link to it at `linkPath`.
    fs::path PlantLink(const fs::path& linkPath, const std::string& name) {
        const fs::path victim = outside / name;
        WriteText(victim, "precious " + name);
        fs::create_directories(linkPath.parent_path());
        fs::create_symlink(victim, linkPath);
        return victim;
    }
};

// A link at the temporary name of each kind of file the game writes is removed (as a link), the
// file is written beside it, and what the link pointed at keeps its bytes.
TEST_F(NoFollow, no_follow_LinksAtTemporaryNamesAreNeverWrittenThrough) {
    const std::vector<std::string> targets = {"save.dat",
                                              "save_collection_2.dat",
                                              AidsSettings::FILE_NAME,
                                              PictureCellCache::FILE_NAME,
                                              "my-pictures/2.png",
                                              "exports/c.pdf"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const fs::path path = data / target;
        const fs::path victim = PlantLink(PosixFileStore::TemporaryPath(path.string()),
                                          fs::path(target).filename().string());
        std::string error;
        ASSERT_TRUE(files.WriteAtomic(path.string(), Bytes("new bytes"), error)) << error;
        EXPECT_EQ(ReadText(path), "new bytes");
        EXPECT_EQ(ReadText(victim), "precious " + fs::path(target).filename().string());
        EXPECT_FALSE(fs::is_symlink(path));
    }
    EXPECT_TRUE(Temporaries(data.Path()).empty());
}

// Something that is not a regular file is refused as a target and stays what it was; a link at
// the target itself is replaced as a link, its target untouched.
TEST_F(NoFollow, no_follow_SpecialFilesAreNeverReplaced) {
    const fs::path pipe = data / "exports/pipe.pdf";
    fs::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path folder = data / "exports/folder.png";
    fs::create_directories(folder);
    for (const fs::path& target : {pipe, folder}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(files.WriteAtomic(target.string(), Bytes("pdf"), error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder));

    const fs::path link = data / "exports/link.png";
    const fs::path victim = PlantLink(link, "link.png");
    std::string error;
    ASSERT_TRUE(files.WriteAtomic(link.string(), Bytes("png"), error)) << error;
    EXPECT_EQ(ReadText(victim), "precious link.png");
    EXPECT_EQ(ReadText(link), "png");
    EXPECT_TRUE(Temporaries(data.Path()).empty());
}

// The command line's exports refuse a special file as their target (a pipe stands in for a
// device here: a test that went wrong must not replace a real one) and say so with a failure.
TEST_F(NoFollow, no_follow_AnExportToASpecialFileIsRefused) {
    TempFolder assets;
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    const fs::path pipe = outside / "full";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    AppOptions options;
    options.dataDir = data.Path();
    options.exportKind = AppOptions::Export::Png;
    options.exportCollection = 0;
    options.exportLevel = 0;
    options.exportFile = pipe.string();
    EXPECT_EQ(StudioCommands::Run(options, assets.Path()), 1);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
    EXPECT_TRUE(Temporaries(outside.Path()).empty());
}

// A write that fails part way leaves no temporary file; a stale one from a write cut short is
// taken over by the next write of the same file.
TEST_F(NoFollow, no_follow_TemporariesNeverOutliveAWrite) {
    CountingFileStore failing;
    failing.failWrites = true;
    const fs::path path = data / "exports/a.png";
    fs::create_directories(path.parent_path());
    std::string error;
    EXPECT_FALSE(failing.WriteAtomic(path.string(), Bytes("half"), error));
    EXPECT_TRUE(Temporaries(data.Path()).empty());

    WriteText(PosixFileStore::TemporaryPath(path.string()), "cut short");
    ASSERT_TRUE(files.WriteAtomic(path.string(), Bytes("whole"), error)) << error;
    EXPECT_EQ(ReadText(path), "whole");
    EXPECT_TRUE(Temporaries(data.Path()).empty());
}

// A start removes what writes cut short left in the data folder and its folders (links by those
// names as links), and a folder where a save file belongs is moved aside once, so the save is
// written again.
TEST_F(NoFollow, no_follow_AStartClearsLeftoversAndMovesAFolderInTheWayAside) {
    TempFolder assets;
    ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 13, 12, 100));
    ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    WriteText(data / "aids.json.tmp", "half");
    WriteText(data / "my-pictures/3.png.tmp", "half");
    const fs::path victim = PlantLink(data / "exports/c.pdf.tmp", "c.pdf");
    WriteText(data / "notes.txt.tmp", "the player's own");  // not ours: it stays
    fs::create_directories(data / "save_collection_0.dat");
    {
        GameLaunch g(data.Path(), assets.Path(), &files);
        g.backend.Step();
        g.Data().SaveAll();
    }
    EXPECT_EQ(Temporaries(data.Path()), std::vector<std::string>{data / "notes.txt.tmp"});
    EXPECT_EQ(ReadText(victim), "precious c.pdf");
    EXPECT_TRUE(fs::is_directory(data / "save_collection_0.dat.corrupt"));
    EXPECT_TRUE(fs::is_regular_file(data / "save_collection_0.dat"));
    // Once: the next start finds the save where it belongs.
    log.Clear();
    {
        GameLaunch g(data.Path(), assets.Path(), &files);
        g.backend.Step();
    }
    EXPECT_FALSE(fs::exists(data / "save_collection_0.dat.corrupt.1"));
}

}  // namespace
