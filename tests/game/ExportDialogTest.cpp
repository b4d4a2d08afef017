// The game screen's share button, driven like a player: its dialog writes the picture on the
// board, with the stitches made so far, as a PNG in its stitched look, as the finished piece, as
// a printable chart in the chosen style, paper, strands and fabric, and as a pattern file, into
// the data folder's exports folder; an exports folder that cannot be made gets its message and
// nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/PixelsController.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/services/FileStore.h"
#include "engine/ui/RectTransform.h"
#include "game/ExportDialog.h"
#include "game/GameScene.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "studio/OxsReader.h"
#include "studio/PictureFile.h"
#include "studio/StitchedLook.h"
#include "studio/ThreadCatalogue.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#ifdef STITCH_HAVE_CHART
#include "studio/ChartPdf.h"
#include "support/FindNamed.h"
#endif

namespace {

namespace fs = std::filesystem;

// One frame at sixty a second. Steps and Step take it as the frame length, while RunFor takes a
// span in seconds.
constexpr float DT = 1.0f / 60.0f;

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// vector, not an error, so check that the file exists, or the vector's size, before indexing into
// the result.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order of the members matters. `launch` is built from the folder's path and the address of
// `files`, so both must be declared before it. Destruction runs the other way, so the game is gone
// before the store and the folder it writes to. `backend` and `game` only point into `launch`.
struct ShareScene : ::testing::Test {
    LogCapture log;
    TempFolder data;
    PosixFileStore files;
    GameLaunch launch{data.Path(), STITCH_ASSETS_DIR, &files, false,
                      GameLaunch::ScreenOf(540, 960)};
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    void SetUp() override {
        backend.Steps(5, DT);
        // Both indexes count from zero: collection 2 is the one whose exported files start with
        // "03-animals".
        game->OpenLevel(2, 4);
        backend.RunFor(1.0);
    }
    void TearDown() override {
#ifdef STITCH_HAVE_CHART
        // Runs after each test while the game still exists, because the fixture's members are
        // destroyed only after TearDown.
        ChartPdf::ReleaseFontCaches();
#endif
    }

    ExportDialog& Dialog() {
        return *game->exportDialog;
    }
    // Looks under the game panel only. A function that returns a reference cannot use ASSERT,
    // which returns nothing, so a missing name is recorded as a failure and the panel itself
    // stands in, which lets the test run on without a null reference.
    SceneObject& Named(const std::string& name) {
        SceneObject* found = FindNamed(game->gamePanel->Object(), name);
        EXPECT_TRUE(found) << name;
        return found ? *found : game->gamePanel->Object();
    }
    // Goes through the finger input instead of calling a handler, so the button must be where a
    // player could reach it. Down and up fall in different frames, and two more frames pass before
    // the caller looks at the result. The point is the middle of the rectangle: x 100 and width 40
    // give 120.
    void Tap(const std::string& name) {
        const UiRect r = RectTransform::Find(Named(name))->ScreenRect();
        const Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        backend.FingerDown(7, at);
        backend.Step(DT);
        backend.FingerUp(7, at);
        backend.Steps(2, DT);
    }
    // Builds the expected message from the game's own text table, so the checks do not depend on
    // the wording or the language.
    std::string Text(std::string_view key, const std::string& arg) {
        return FormatText(game->localizationController->Text(key), {arg});
    }
    // Every file under the data folder whose name ends with `ending`.
    std::vector<fs::path> FilesEndingWith(const std::string& ending) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(data.Path())) {
            const std::string name = entry.path().filename().string();
            // The size check comes first because the subtraction is unsigned and would wrap for a
            // name shorter than the ending. For "a.png" and ".png" the comparison starts at 5 - 4
            // = 1.
            if (name.size() >= ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

}  // namespace

TEST_F(ShareScene, export_png_and_chart_TheShareDialogWritesThePictureOnTheBoardWithItsStitches) {
    ModelController& model = *game->modelController;
    const ModelController::Picture picture = model.ImageCurrent();
    ASSERT_TRUE(picture);
    for (int cell : {0, 1, 2, 7, 11}) {
        game->pixelsController->SetPixel(cell);
    }
    ASSERT_TRUE(model.GetCurrentLevel() && model.GetCurrentLevel()->Pixels);
    // A copy, taken from the model's record and not from the board: it shows that the five
    // stitches reached the record, and it stays fixed as the reference for the exported image.
    const std::vector<bool> stitched = *model.GetCurrentLevel()->Pixels;
    ASSERT_EQ(std::count(stitched.begin(), stitched.end(), true), 5);

    EXPECT_FALSE(Dialog().IsOpen());
    Tap("ButtonShare");
    ASSERT_TRUE(Dialog().IsOpen());
    EXPECT_TRUE(Dialog().Message().empty());

    const fs::path folder = fs::path(data.Path()) / "exports";
    const fs::path png = folder / ("03-animals-" + picture->name + ".png");
    Tap("Picture");
    ASSERT_TRUE(fs::is_regular_file(png)) << Dialog().Message();
    EXPECT_EQ(Dialog().Message(), Text(Texts::EXPORT_SAVED, png.string()));
    SdlImageDecoder decoder;
    RgbaImage decoded;
    std::string error;
    // The PNG is decoded and compared as pixels, so the test does not depend on how the file was
    // compressed.
    ASSERT_TRUE(PictureFile::Read(png.string(), files, decoder, decoded, error)) << error;
    // The expected image must use the cell size the export used, or no pixel comparison can hold.
    // Each cell is a square of `cell` pixels: a picture 10 cells wide at 8 pixels a cell is 80
    // pixels wide.
    const int cell = StitchedLook::FitCellPixels(picture->width, picture->height,
                                                 StitchedLook::DEFAULT_CELL_PIXELS);
    EXPECT_EQ(decoded.width, picture->width * cell);
    EXPECT_EQ(decoded.height, picture->height * cell);
    // Exactly the stitched look with the five stitches, not the bare cloth.
    const RgbaImage expected = StitchedLook::Draw(*picture, stitched, cell);
    EXPECT_TRUE(decoded.rgba == expected.rgba);
    // Guards the comparison above, which would also pass if Draw ignored the stitches it is given.
    // The empty list stands for a picture with none made.
    EXPECT_FALSE(decoded.rgba == StitchedLook::Draw(*picture, {}, cell).rgba);
    EXPECT_TRUE(Dialog().IsOpen()) << "the card stays to say where the file went";

#ifdef STITCH_HAVE_CHART
    const fs::path pdf = folder / ("03-animals-" + picture->name + ".pdf");
    Tap("Chart");
    ASSERT_TRUE(fs::is_regular_file(pdf)) << Dialog().Message();
    EXPECT_EQ(Dialog().Message(), Text(Texts::EXPORT_SAVED, pdf.string()));
    const std::vector<uint8_t> head = Bytes(pdf);
    // Must stop the test here, since the next line reads five bytes from the start.
    ASSERT_GT(head.size(), 4u);
    EXPECT_EQ(std::string(head.begin(), head.begin() + 5), "%PDF-");
#else
    EXPECT_EQ(FindNamed(game->gamePanel->Object(), "Chart"), nullptr);
#endif
    EXPECT_EQ(FilesEndingWith(".tmp").size(), 0u);

    // The back key closes the dialog and leaves the player on the picture.
    backend.KeyDown(Key::Escape);
    backend.RunFor(0.5);
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(game->canvasController->CurrentPanel(), PanelStates::Game);
    // Cancel and the tint close it too, and a tap on the tint stitches nothing under it.
    const std::vector<bool> before = *model.GetCurrentLevel()->Pixels;
    for (const char* closer : {"Cancel", "ExportPanel"}) {
        SCOPED_TRACE(closer);
        Tap("ButtonShare");
        ASSERT_TRUE(Dialog().IsOpen());
        if (std::string(closer) == "ExportPanel") {
            // The tint is the panel behind the card, so a tap on its middle would land on the
            // card. For a panel of 540 by 960 at the origin this point is (189, 816).
            const UiRect r = RectTransform::Find(Named(closer))->ScreenRect();
            const Vec2 above{r.x + r.width * 0.35f, r.y + r.height * 0.85f};  // over an ear
            backend.FingerDown(7, above);
            backend.Step(DT);
            backend.FingerUp(7, above);
            backend.Steps(2, DT);
        } else {
            Tap(closer);
        }
        EXPECT_FALSE(Dialog().IsOpen());
    }
    EXPECT_TRUE(*model.GetCurrentLevel()->Pixels == before);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ShareScene, export_png_and_chart_AnExportsFolderThatCannotBeMadeSaysSoAndWritesNothing) {
    const fs::path blocked = fs::path(data.Path()) / "exports";
    // A plain file under the folder's name makes creating the folder fail. The unnamed stream
    // closes at the end of this statement, so the text is on disk before the dialog opens.
    std::ofstream(blocked) << "a file where the folder would go";
    Tap("ButtonShare");
    ASSERT_TRUE(Dialog().IsOpen());
    std::vector<PictureExport::Kind> kinds{PictureExport::Kind::Picture};
    // The chart is tried only in builds that can write one.
    if (PictureExport::HasChart()) {
        kinds.push_back(PictureExport::Kind::Chart);
    }
    for (PictureExport::Kind kind : kinds) {
        SCOPED_TRACE(kind == PictureExport::Kind::Picture ? "picture" : "chart");
        // Called directly because the returned result tells a missing folder from other failures,
        // which a tap would not show. The dialog stays open, so the next kind runs in the same
        // one.
        const PictureExport::Result result = Dialog().Export(kind);
        EXPECT_FALSE(result.written);
        EXPECT_TRUE(result.noFolder);
        EXPECT_EQ(Dialog().Message(), Text(Texts::EXPORT_NO_FOLDER, blocked.string()));
        EXPECT_TRUE(Dialog().IsOpen());
    }
    // The file in the way must keep its content: the export may not replace it to make room for
    // the folder.
    const std::vector<uint8_t> left = Bytes(blocked);
    EXPECT_EQ(std::string(left.begin(), left.end()), "a file where the folder would go");
    for (const char* ending : {".png", ".pdf", ".tmp"}) {
        EXPECT_EQ(FilesEndingWith(ending).size(), 0u) << ending;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_GE(log.Count(LogLevel::Warning), 1) << "the log says why";
}

TEST_F(ShareScene,
       finished_png_and_oxs_TheDialogWritesTheFinishedPieceThePatternAndTheChartAsChosen) {
    ModelController& model = *game->modelController;
    const ModelController::Picture picture = model.ImageCurrent();
    ASSERT_TRUE(picture);
    Tap("ButtonShare");
    ASSERT_TRUE(Dialog().IsOpen());
    const fs::path folder = fs::path(data.Path()) / "exports";
    const std::string stem = "03-animals-" + picture->name;

    // The finished piece: every cell stitched though none is yet.
    Tap("Finished");
    // The suffix keeps this file apart from the plain picture, which is also a PNG with the same
    // stem.
    const fs::path finished = folder / (stem + "-finished.png");
    ASSERT_TRUE(fs::is_regular_file(finished)) << Dialog().Message();
    SdlImageDecoder decoder;
    RgbaImage decoded;
    std::string error;
    ASSERT_TRUE(PictureFile::Read(finished.string(), files, decoder, decoded, error)) << error;
    std::string threadsError;
    // Loaded from the same assets folder the game was launched with, so the expected drawing uses
    // the same threads.
    const ThreadCatalogue threads = ThreadCatalogue::Load(
        std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, threadsError);
    const int cell = StitchedLook::FitCellPixels(picture->width, picture->height,
                                                 StitchedLook::DEFAULT_CELL_PIXELS);
    EXPECT_TRUE(decoded.rgba == StitchedLook::DrawFinished(*picture, threads, cell).rgba);

    // The pattern file reads back as the picture, titled as the menu names it.
    Tap("Pattern");
    const fs::path oxs = folder / (stem + ".oxs");
    ASSERT_TRUE(fs::is_regular_file(oxs)) << Dialog().Message();
    EXPECT_EQ(Dialog().Message(), Text(Texts::EXPORT_SAVED, oxs.string()));
    OxsReader::Pattern pattern;
    // 128 is the longest side the reader accepts in this call; a larger pattern would be refused.
    ASSERT_TRUE(OxsReader::Read(Bytes(oxs), 128, pattern, error)) << error;
    EXPECT_EQ(pattern.title,
              game->localizationController->Text("COLLECTION_ANIMALS") + " " + picture->name);
    // Equal sizes come first so that the loop can index both pictures. The loop compares only
    // which cells are empty, not their colours.
    ASSERT_EQ(pattern.picture.pixels.size(), picture->pixels.size());
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
        ASSERT_EQ(pattern.picture.pixels[i].a == 0, picture->pixels[i].a == 0) << i;
    }

#ifdef STITCH_HAVE_CHART
    // The chart's choices: each tap moves one on, and the chart follows them.
    Tap("ChartStyle");
    Tap("ChartPaper");
    Tap("ChartStrands");
    Tap("ChartFabric");
    // Checked in the dialog before the chart is written, so a failure shows whether the tap or the
    // PDF went wrong.
    EXPECT_EQ(Dialog().Choices().style, PictureExport::ChartChoices::Style::ColourSymbols);
    EXPECT_TRUE(Dialog().Choices().letter);
    EXPECT_EQ(Dialog().Choices().strands, 3);
    EXPECT_EQ(Dialog().Choices().fabric, 16);
    Tap("Chart");
    const fs::path pdf = folder / (stem + ".pdf");
    ASSERT_TRUE(fs::is_regular_file(pdf)) << Dialog().Message();
    // Returns all that the command prints. A command that cannot be started gives an empty string,
    // as does one that prints nothing. Output of 10000 bytes arrives as 4096, 4096 and 1808, and
    // the read of zero ends the loop.
    auto shell = [](const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
                out.append(buffer, n);
            }
            ::pclose(pipe);
        }
        return out;
    };
    // The shell prints a path only if the tool is installed; without it the PDF's content goes
    // unchecked and the test still passes.
    if (!shell("command -v pdftotext 2>/dev/null").empty()) {
        // US Letter in points, at 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
        EXPECT_NE(shell("pdfinfo '" + pdf.string() + "'").find("612 x 792"), std::string::npos);
        // Extracts page two alone, where the key is expected, and the final dash sends the text to
        // standard output.
        const std::string key = shell("pdftotext -f 2 -l 2 '" + pdf.string() + "' -");
        EXPECT_NE(key.find("3 strands"), std::string::npos) << key;
        EXPECT_NE(key.find("16-count Aida"), std::string::npos) << key;
    }
    // With the one tap above this makes five, a full round, so the choice is back at the 14 it
    // started from.
    for (int i = 0; i < 4; ++i) {
        Tap("ChartFabric");
    }
    EXPECT_EQ(Dialog().Choices().fabric, 14) << "round the five fabrics";
#endif
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ShareScene, export_png_TheTutorialHasNoShareButton) {
    EXPECT_TRUE(Named("ButtonShare").ActiveSelf());
    // The button follows this flag while the game runs, so frames must pass before it is looked at
    // again.
    game->modelController->IsTutorial = true;
    backend.Steps(2, DT);
    EXPECT_FALSE(Named("ButtonShare").ActiveSelf());
    // Opening and exporting past the hidden button must fail too: the dialog itself refuses, and
    // not even the folder is made.
    Dialog().Open();
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_FALSE(Dialog().Export(PictureExport::Kind::Picture).written);
    EXPECT_FALSE(fs::exists(fs::path(data.Path()) / "exports"));
    game->modelController->IsTutorial = false;
}

// Needs no game, since the name is made from the two strings alone.
TEST(ExportPngFileNames, export_png_file_names_KeepOnlySafeCharactersAndNoPathParts) {
    struct Case {
        const char* collection;
        const char* picture;
        const char* name;
    };
    // Letters, digits, dots, dashes and underscores stay, and each other byte becomes an
    // underscore, so the two-byte accented letter gives two. An empty part becomes one underscore,
    // and a part that starts with a dot gets one in front: "../.." turns into "_.._..".
    const Case cases[] = {
        {"03-animals", "5", "03-animals-5.png"},
        {"my-pictures", "Fox_2.v1", "my-pictures-Fox_2.v1.png"},
        {"../..", "x/y", "_.._..-x_y.png"},
        {"a b", "Caf\xC3\xA9", "a_b-Caf__.png"},
        {"", ".hidden", "_-_.hidden.png"},
        {"c\\d", "e:f*g", "c_d-e_f_g.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name =
            PictureExport::FileName(PictureExport::Kind::Picture, c.collection, c.picture);
        EXPECT_EQ(name, c.name);
        // Holds only if the name has no path separator. Where a backslash is not a separator, only
        // the expected name above covers it.
        EXPECT_EQ(fs::path(name).filename().string(), name);
        EXPECT_EQ(fs::path(name).parent_path().string(), "");
    }
    EXPECT_EQ(PictureExport::FileName(PictureExport::Kind::Chart, "a", "b"), "a-b.pdf");
    EXPECT_EQ(PictureExport::FileName(PictureExport::Kind::Pattern, "a", "b"), "a-b.oxs");
    EXPECT_EQ(PictureExport::FileName(PictureExport::Kind::Finished, "a", "b"), "a-b-finished.png");
}
