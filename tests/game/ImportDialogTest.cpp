// The import dialog, driven like a player on the whole game scene: a picture file dropped on the
// window, chosen in a file chooser (a stand-in on a temporary PATH) or typed as a path opens the
// dialog; its settings redo the preview; OK saves the picture into My pictures, whose tab then
// shows with the picture in it, ready to open; Cancel and a bad file write nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/services/FileStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/GameScene.h"
#include "game/ImportDialog.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "menu/CollectionPanel.h"
#include "menu/LevelPanel.h"
#include "menu/MenuPanel.h"
#include "screens/CanvasController.h"
#include "studio/MyPicturesCollection.h"
#include "studio/PictureFile.h"
#include "support/FindNamed.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "uikit/MyButton.h"

namespace {

namespace fs = std::filesystem;

// One frame at 60 Hz. The tests hand it to each Step, so frame counts turn into time: 600 frames
// are ten seconds.
constexpr float DT = 1.0f / 60.0f;
const std::string PHOTO = std::string(STITCH_TEST_DATA_DIR) + "/studio/photo.jpg";
// The same index is used for the menu's Collections() and the model's Images(), so both lists must
// keep the player's collection at this place.
constexpr int MINE = 14;  // after the built-in collections

// Reads the whole file unformatted. A file that can't be opened gives an empty vector, so a
// comparison with encoded bytes fails as a plain mismatch instead of throwing.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty vector still creates the file, with no bytes in it; the test of unusable files relies
// on that.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A photo of 24 colours at least a CIEDE2000 of 19 apart, in blocks whose edges fall on cell
// edges at every choice of cells, so no cell mixes two: every choice of colours keeps as many as
// it asks for.
RgbaImage ManyColours() {
    static constexpr uint8_t COLOURS[24][3] = {
        {255, 255, 255}, {0, 0, 0},       {204, 0, 255},   {255, 0, 0},     {0, 153, 0},
        {0, 153, 255},   {204, 153, 0},   {0, 102, 102},   {204, 255, 0},   {0, 0, 153},
        {0, 204, 204},   {102, 51, 0},    {255, 153, 204}, {102, 0, 51},    {153, 153, 153},
        {0, 51, 0},      {102, 102, 153}, {102, 102, 0},   {153, 102, 102}, {0, 255, 153},
        {255, 153, 102}, {204, 204, 153}, {204, 204, 255}, {255, 0, 102}};
    RgbaImage image;
    image.width = 384;  // 3 x 128, 4 x 96, 6 x 64, 8 x 48, 12 x 32
    // Ten rows of 24-pixel blocks. The height also divides by each cell size listed for the width:
    // at 64 cells across, a cell is 6 pixels, which gives 240 / 6 = 40 rows.
    image.height = 240;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Blocks are numbered row by row, 16 to a row. Pixel (50, 30) is in column 2 of row 1,
            // so block 18, and takes entry 18 * 7 % 24 = 6.
            const int block = (y / 24) * 16 + x / 24;
            // 7 and 24 share no factor, so 24 blocks in a row go through all 24 entries. A step
            // right moves 7 entries on and a step down 16 * 7 % 24 = 16, so neither lands on the
            // same colour.
            const uint8_t* c = COLOURS[(block * 7) % 24];  // neighbours differ
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    }
    return image;
}

// Counts exact colours among the cells that are not fully transparent. Two shades that differ in
// the last bit count as two, so the result matches the number asked for only if no cell holds a
// blend.
size_t DistinctOpaque(const Texture& picture) {
    std::set<std::tuple<float, float, float>> colours;
    for (const Color& c : picture.pixels) {
        if (c.a > 0) {
            colours.insert({c.r, c.g, c.b});
        }
    }
    return colours.size();
}

// PATH set for one test, and put back.
class PathFor {
public:
    // PATH belongs to the whole process, so the object has to live as long as the code that looks
    // for a chooser. The old value is copied before setenv, because the pointer from getenv may
    // not outlast the change.
    explicit PathFor(const std::string& path) {
        if (const char* old = std::getenv("PATH")) {
            _old = old;
        }
        setenv("PATH", path.c_str(), 1);
    }
    ~PathFor() { setenv("PATH", _old.c_str(), 1); }

private:
    std::string _old;
};

// A file chooser stand-in named zenity in `folder`: it prints `answer` and ends with `code`.
void StandIn(const fs::path& folder, const std::string& answer, int code) {
    // The folder has to exist first, as an output stream creates a file but not its parent
    // folders.
    fs::create_directories(folder);
    const fs::path script = folder / "zenity";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before anything tries to run it. The answer goes between single quotes in the shell line, so
    // it must not contain one.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' '" << answer << "'\nexit " << code << "\n";
    // Without the execute bits the script could not be started as a program.
    chmod(script.c_str(), 0755);
}

// Member order matters: launch comes after data, files and decoder, so it is destroyed before
// them, and the scene is gone before the objects it holds pointers to. Those objects also outlast
// a restart, which replaces only the game.
struct ImportScene : ::testing::Test {
    LogCapture log;
    TempFolder data;
    PosixFileStore files;
    SdlImageDecoder decoder;
    std::optional<GameLaunch> launch;
    // Points into launch, as game does. Both are set again by Launch(), and a reference taken from
    // the old scene must not be used after that.
    HeadlessBackend* backend = nullptr;
    GameScene* game = nullptr;

    void SetUp() override { Launch(); }

    // A start (again) on the same folders.
    void Launch() {
        // The old game is torn down before the new one is built, so a restart knows only what was
        // saved in the data folder.
        launch.reset();
        launch.emplace(data.Path(), STITCH_ASSETS_DIR, &files, false,
                       [this](Scene& s, HeadlessBackend& b) {
                           // The scene gets a pointer to the fixture's decoder, which is what lets
                           // it read JPEG and PNG files in the headless run.
                           s.GetServices().images = &decoder;
                           b.SetScreenSize(540, 960);
                       });
        backend = &launch->backend;
        game = &launch->game;
        backend->Steps(5, DT);
        backend->RunFor(4.0);  // past the menu's launch animation
    }

    ImportDialog& Dialog() { return *game->importDialog; }
    ModelController& Model() { return *game->modelController; }
    std::string Text(std::string_view key) { return game->localizationController->Text(key); }
    // Searches below `under`, or the whole dialog when it is null. A missing name is recorded as a
    // failure and the root is returned, so the caller still has a valid object and the test goes
    // on.
    SceneObject& Named(const std::string& name, SceneObject* under = nullptr) {
        SceneObject& root = under ? *under : Dialog().Object();
        SceneObject* found = FindNamed(root, name);
        EXPECT_TRUE(found) << name;
        return found ? *found : root;
    }
    // Presses the centre of the rectangle. The frame between down and up lets the press be seen by
    // itself, and the two frames after let the release take effect.
    void TapAt(const UiRect& r) {
        const Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        backend->FingerDown(7, at);
        backend->Step(DT);
        backend->FingerUp(7, at);
        backend->Steps(2, DT);
    }
    void Tap(SceneObject& object) { TapAt(RectTransform::Find(object)->ScreenRect()); }
    // Several rows have buttons with the same name, so `row` narrows the search: Tap("More",
    // "Cells") finds the Cells row first and then the More inside it.
    void Tap(const std::string& name, const std::string& row = {}) {
        Tap(row.empty() ? Named(name) : Named(name, &Named(row)));
    }
    void Drop(const std::string& path) {
        backend->GetInput().FileDropped(path);
        backend->Step(DT);
    }
    // Steps frames until the preview for the current settings is ready; the frames it took.
    int UntilPreview(int most = 600) {
        int frames = 0;
        // The limit keeps a preview that never gets ready from hanging the test; the check after
        // the loop then reports it. A preview that is ready already gives 0 frames.
        while (!Dialog().IsPreviewReady() && frames < most) {
            backend->Step(DT);
            ++frames;
        }
        EXPECT_TRUE(Dialog().IsPreviewReady());
        return frames;
    }
    // The menu's My pictures button, in its options panel.
    void TapMyPicturesButton() {
        // The My pictures button is inside the options panel, so that panel is opened first and
        // given half a second to appear.
        Tap(game->menuPanel->ButtonOptions()->Object());
        backend->RunFor(0.5);
        Tap(game->menuPanel->ButtonMyPictures()->Object());
    }
    // Where OK saves. Other tests check that this folder does not exist to show that nothing was
    // written.
    fs::path Mine() const { return MyPicturesCollection::Folder(data.Path()); }
};

}  // namespace

TEST_F(ImportScene, import_dialog_TheSettingsRedoThePreviewWithTheCellsAndColoursChosen) {
    const fs::path file = data / "blocks.png";
    WriteBytes(file, PictureFile::EncodePng(ManyColours()));
    Drop(file);
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
    UntilPreview();
    ASSERT_TRUE(Dialog().Preview());
    // The cell count sets the longer side: 384 pixels over 64 cells is 6 pixels a cell, so the 240
    // pixels of height make 40 rows.
    EXPECT_EQ(Dialog().Preview()->picture.width, 64) << "the usual size to begin with";
    EXPECT_EQ(Dialog().Preview()->picture.height, 40);
    EXPECT_EQ(DistinctOpaque(Dialog().Preview()->picture), 16u);

    // The player's own way: the steppers.
    Tap("More", "Cells");
    Tap("Less", "Colours");
    // Cells go through set sizes, here from 64 to 96, while colours change by one, from 16 to 15.
    EXPECT_EQ(Dialog().GetSettings().cells, 96);
    EXPECT_EQ(Dialog().GetSettings().colours, 15);
    UntilPreview();
    EXPECT_EQ(Dialog().Preview()->picture.width, 96);
    EXPECT_EQ(DistinctOpaque(Dialog().Preview()->picture), 15u);

    struct Case {
        int cells;
        int colours;
    };
    for (const Case c : {Case{32, 4}, Case{48, 9}, Case{128, 24}, Case{128, 5}}) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, " + std::to_string(c.colours));
        // Both settings change before any frame is stepped, so the wait below is for the pair
        // together. The last two cases differ in colours alone, which checks that a change of
        // colours redoes the preview too.
        Dialog().SetCells(c.cells);
        Dialog().SetColours(c.colours);
        const int frames = UntilPreview();
        const Texture& preview = Dialog().Preview()->picture;
        EXPECT_EQ(std::max(preview.width, preview.height), c.cells);
        EXPECT_EQ(DistinctOpaque(preview), static_cast<size_t>(c.colours));
        // The palette must hold no colour that the cells leave unused, so its size equals the
        // count taken from the pixels.
        EXPECT_EQ(Dialog().Preview()->palette.size(), static_cast<size_t>(c.colours));
        if (c.cells == 128 && c.colours == 24) {
            EXPECT_GT(frames, 1) << "a large preview is spread over frames";
        }
        // The card shows it: one texture pixel a cell.
        const UiImage* image = Dialog().GetParts().preview;
        // Stops the test here if there is no sprite, since the next lines read through both
        // pointers.
        ASSERT_TRUE(image && image->GetSprite());
        EXPECT_EQ(image->GetSprite()->width, preview.width);
        EXPECT_EQ(image->GetSprite()->height, preview.height);
    }
    // The steppers stop at the ends.
    Dialog().SetColours(130);
    // 130 is over the limit and is brought down to 100 instead of being refused.
    EXPECT_EQ(Dialog().GetSettings().colours, 100);
    UntilPreview();
    Dialog().SetCells(500);
    UntilPreview();
    Tap("More", "Cells");
    // 500 is the top size, so one more press leaves it as it is.
    EXPECT_EQ(Dialog().GetSettings().cells, 500);
    EXPECT_FALSE(fs::exists(Mine())) << "nothing written before OK";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ImportScene, import_dialog_OkSavesThePreviewIntoMyPicturesWhoseTabShowsWithItAtOnce) {
    // The tab's panel exists from the start and is merely inactive, so this one reference can show
    // it appearing later. It belongs to this launch and is not used after the restart at the end.
    const CollectionPanel& tab = *game->menuPanel->Collections().at(MINE).Get();
    EXPECT_FALSE(tab.Object().ActiveSelf()) << "no My pictures before the first import";
    EXPECT_EQ(Model().MyPicturesIndex(), -1);

    Drop(PHOTO);
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
    // One step down from 64 is 48 cells, the number the expected picture is made with further
    // down.
    Tap("Less", "Cells");
    Tap("Background");
    ASSERT_TRUE(Dialog().GetSettings().removeBackground);
    UntilPreview();
    Tap("Ok");
    EXPECT_EQ(Dialog().Message(), Text(Texts::IMPORT_DONE));
    const fs::path saved = Mine() / "1.png";
    ASSERT_TRUE(fs::is_regular_file(saved));
    // Exactly what the importer makes of the photo with the same settings.
    RgbaImage photo;
    std::string error;
    // Read with the same file store and decoder as the game, so a difference in the saved bytes
    // can't come from decoding.
    ASSERT_TRUE(PictureFile::Read(PHOTO, files, decoder, photo, error)) << error;
    PictureImporter::Result expected;
    const ThreadCatalogue threads = ThreadCatalogue::Load(
        std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    // The settings not named here keep their struct defaults, so the bytes match only if the
    // dialog left those untouched as well.
    ASSERT_TRUE(PictureImporter::Import(
        photo, {.cells = 48, .colours = 16, .removeBackground = true}, threads, expected, error))
        << error;
    EXPECT_EQ(Bytes(saved), PictureFile::EncodePng(expected.picture));

    // The tab came without a restart, and the menu shows the new picture once the card closes.
    EXPECT_EQ(Model().MyPicturesIndex(), MINE);
    EXPECT_TRUE(tab.Object().ActiveSelf());
    // The card stays up with its message for DONE_SECONDS and then closes by itself; the extra 0.2
    // seconds leaves room for the closing frames.
    backend->RunFor(ImportDialog::DONE_SECONDS + 0.2);
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(game->menuPanel->CollectionIndex(), MINE);
    // Stops the test if the tile is missing, because the first panel is tapped next.
    ASSERT_EQ(game->menuPanel->Panels().size(), 1u);
    // And it opens.
    backend->RunFor(0.5);
    Tap(game->menuPanel->Panels()[0]->Object());
    backend->RunFor(1.5);
    EXPECT_EQ(game->canvasController->CurrentPanel(), PanelStates::Game);
    ASSERT_TRUE(Model().ImageCurrent());
    EXPECT_EQ(Model().ImageCurrent()->width, 48);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // After a restart it is still there.
    Launch();
    // Checked before MINE is used as an index into the images read by the new launch.
    ASSERT_EQ(Model().MyPicturesIndex(), MINE);
    ASSERT_EQ(Model().Images()[MINE].size(), 1u);
    EXPECT_TRUE(Model().IsPictureUsable(MINE, 0));
}

TEST_F(ImportScene, import_dialog_pattern_studio_AdjustmentsCropAndTidyGiveWhatTheImporterMakes) {
    Drop(PHOTO);
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
    // Circle is the second shape after the starting one, so it takes two presses.
    Tap("More", "Crop");
    Tap("More", "Crop");
    EXPECT_EQ(Dialog().GetSettings().adjust.crop, PictureAdjuster::Shape::Circle);
    Tap("More", "Brightness");
    Tap("Less", "Saturation");
    Tap("Less", "Saturation");
    Tap("More", "Contrast");
    Tap("Tidy");
    // A reference to the dialog's live settings: every later check through it sees the current
    // values without asking again.
    const PictureImporter::Settings& settings = Dialog().GetSettings();
    // One press is 10 points from a start of 0, so the two presses on Saturation give -20. Tidy
    // starts switched on, and its one press turns it off.
    EXPECT_EQ(settings.adjust.brightness, 10);
    EXPECT_EQ(settings.adjust.saturation, -20);
    EXPECT_EQ(settings.adjust.contrast, 10);
    EXPECT_FALSE(settings.tidy);
    // Zoomed in twice, then dragged: the framed part moves against the pointer, and stops at
    // the photo's edge.
    // The wheel over the preview zooms in; a drag on it moves the picture with the finger.
    const UiRect shown = Dialog().GetParts().preview->Rect()->ScreenRect();
    const Vec2 middle{shown.x + shown.width * 0.5f, shown.y + shown.height * 0.5f};
    // The pointer has to be over the preview before the wheel turns, as the wheel acts on what is
    // under it.
    backend->MouseMove(middle);
    backend->Step(DT);
    backend->Wheel(2);
    backend->Step(DT);
    // Each notch multiplies the zoom, so two notches from 1 give the step squared, not twice the
    // step.
    EXPECT_NEAR(settings.adjust.zoom, ImportDialog::ZOOM_STEP * ImportDialog::ZOOM_STEP, 1e-9);
    backend->FingerDown(8, middle);
    backend->Step(DT);
    // The 60 pixels are covered in six moves with a frame after each, so the dialog sees a drag
    // and not a single jump.
    for (int i = 1; i <= 6; ++i) {
        backend->FingerMove(8, {middle.x + 10.0f * static_cast<float>(i), middle.y});
        backend->Step(DT);
    }
    backend->FingerUp(8, {middle.x + 60, middle.y});
    backend->Steps(2, DT);
    EXPECT_LT(settings.adjust.centreX, 0.5) << "the picture went right: the frame went left";
    EXPECT_NEAR(settings.adjust.centreY, 0.5, 1e-9);
    // Now exactly twice, and back to the middle, for the moves below.
    Dialog().ZoomCrop(2.0 / settings.adjust.zoom);
    // ZoomCrop multiplies the current zoom, so passing 2 divided by it lands on 2 whatever the
    // wheel left.
    EXPECT_DOUBLE_EQ(settings.adjust.zoom, 2.0);
    // MoveCrop takes a shift as a fraction of the photo, so this difference brings the centre back
    // to 0.5 and the next call takes it to 0.4.
    Dialog().MoveCrop(0.5 - settings.adjust.centreX, 0);
    Dialog().MoveCrop(-0.1, 0);
    EXPECT_NEAR(settings.adjust.centreX, 0.4, 1e-9);
    // Far too large on purpose. The centre stops where the frame meets the photo's edge, half a
    // frame short of 0 or 1, hence the bounds below.
    Dialog().MoveCrop(-5, 5);
    EXPECT_LT(settings.adjust.centreX, 0.4);
    EXPECT_GT(settings.adjust.centreX, 0.0) << "the frame stays inside the photo";
    EXPECT_LT(settings.adjust.centreY, 1.0);
    UntilPreview();
    const Texture& preview = Dialog().Preview()->picture;
    EXPECT_EQ(preview.width, preview.height) << "a circle is framed in a square";
    // The corner of the square lies outside the circle, so it has to be fully transparent.
    EXPECT_EQ(preview.GetPixel(0, 0).a, 0.0f);
    const std::string size = Dialog().GetParts().finishedSize->Text();
    EXPECT_NE(size.find("64 \xC3\x97 64"), std::string::npos) << size;
    // 64 stitches at 14 to the inch are 4.57 inches, and times 2.54 that is 11.6 centimetres.
    EXPECT_NE(size.find("11.6"), std::string::npos) << size;  // 64 stitches on 14-count Aida

    // A copy this time, which keeps the settings as they were when OK was pressed, whatever the
    // dialog does with its own afterwards.
    const PictureImporter::Settings asked = settings;
    Tap("Ok");
    ASSERT_EQ(Dialog().Message(), Text(Texts::IMPORT_DONE));
    RgbaImage photo;
    std::string error;
    ASSERT_TRUE(PictureFile::Read(PHOTO, files, decoder, photo, error)) << error;
    PictureImporter::Result expected;
    const ThreadCatalogue threads = ThreadCatalogue::Load(
        std::string(STITCH_ASSETS_DIR) + "/" + ThreadCatalogue::FILE_NAME, error);
    ASSERT_TRUE(PictureImporter::Import(photo, asked, threads, expected, error)) << error;
    EXPECT_EQ(Bytes(Mine() / "1.png"), PictureFile::EncodePng(expected.picture));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ImportScene, import_dialog_pattern_studio_TwoFingersPinchTheCropToZoom) {
    Drop(PHOTO);
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
    const PictureImporter::Settings& settings = Dialog().GetSettings();
    const UiRect shown = Dialog().GetParts().preview->Rect()->ScreenRect();
    const Vec2 middle{shown.x + shown.width * 0.5f, shown.y + shown.height * 0.5f};
    // Both fingers step out, one then the other, each frame.
    auto pinch = [&](float from, float to) {
        // Both fingers are down before the first frame, so the gesture starts with two. `from` and
        // `to` are distances from the middle, half the gap between the fingers.
        backend->FingerDown(1, {middle.x - from, middle.y});
        backend->FingerDown(2, {middle.x + from, middle.y});
        backend->Step(DT);
        for (int i = 1; i <= 8; ++i) {
            // Goes evenly from one half gap to the other: for 20 to 60, the fourth of the eight
            // steps is at 40.
            const float half = from + (to - from) * static_cast<float>(i) / 8.0f;
            backend->FingerMove(1, {middle.x - half, middle.y});
            backend->FingerMove(2, {middle.x + half, middle.y});
            backend->Step(DT);
        }
        backend->FingerUp(1, {middle.x - to, middle.y});
        backend->FingerUp(2, {middle.x + to, middle.y});
        backend->Steps(2, DT);
    };
    // The gap grows from 40 to 120 pixels, three times as wide, so a zoom starting at 1 can reach
    // 3 at most.
    pinch(20, 60);
    const double spread = settings.adjust.zoom;
    EXPECT_GT(spread, 2.0) << "fingers three times as far apart zoom in about as much";
    EXPECT_LE(spread, 3.0 + 1e-9);
    // The fingers move one after the other, so their midpoint shifts a little between the two
    // moves; the tolerance across allows for that. Nothing moves up or down, so that check is
    // tight.
    EXPECT_NEAR(settings.adjust.centreX, 0.5, 0.05) << "the point between them barely moved";
    EXPECT_NEAR(settings.adjust.centreY, 0.5, 1e-9);
    pinch(60, 20);
    EXPECT_LT(settings.adjust.zoom, spread / 2) << "fingers together zoom out";
    // The gap grows 14 times, enough to run into the limit, and the zoom must then equal it
    // exactly.
    pinch(10, 140);
    EXPECT_DOUBLE_EQ(settings.adjust.zoom, PictureAdjuster::MAX_ZOOM) << "and no further";
    // One finger still only moves the frame.
    const double zoom = settings.adjust.zoom;
    backend->FingerDown(3, middle);
    backend->Step(DT);
    for (int i = 1; i <= 4; ++i) {
        backend->FingerMove(3, {middle.x, middle.y + 10.0f * static_cast<float>(i)});
        backend->Step(DT);
    }
    backend->FingerUp(3, {middle.x, middle.y + 40});
    backend->Steps(2, DT);
    EXPECT_DOUBLE_EQ(settings.adjust.zoom, zoom);
    // Screen y grows upwards while centreY grows down the photo, so a rising finger raises
    // centreY. Across, both grow to the right, which is why the drag to the right in the test
    // above lowered centreX.
    EXPECT_GT(settings.adjust.centreY, 0.5) << "the picture went up: the frame went down";
    UntilPreview();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ImportScene, import_dialog_CancelTheTintAndTheBackKeyCloseItAndWriteNothing) {
    // All three ways run in one scene, so each pass also shows that the dialog opens again after
    // the close before it.
    for (const char* closer : {"Cancel", "ImportPanel", "back key"}) {
        SCOPED_TRACE(closer);
        Drop(PHOTO);
        ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
        UntilPreview();
        // Made a std::string so that == compares the text; on two char pointers it would compare
        // addresses.
        const std::string how(closer);
        if (how == "back key") {
            backend->KeyDown(Key::Escape);
            backend->Steps(2, DT);
        } else if (how == "ImportPanel") {
            const UiRect r = RectTransform::Find(Named(closer))->ScreenRect();
            // The card covers the middle of the panel, so the tap must land outside it. TapAt
            // takes the centre of this small rectangle: 5% of the width in and 92.5% of the
            // height.
            TapAt({r.x, r.y + r.height * 0.9f, r.width * 0.1f, r.height * 0.05f});  // a corner
        } else {
            Tap(closer);
        }
        EXPECT_FALSE(Dialog().IsOpen());
        EXPECT_EQ(game->canvasController->CurrentPanel(), PanelStates::Menu)
            << "the back key closes the dialog only";
    }
    EXPECT_FALSE(fs::exists(Mine()));
    EXPECT_EQ(Model().MyPicturesIndex(), -1);
}

TEST_F(ImportScene, import_dialog_AFileThatCannotBecomeAPictureSaysSoAndWritesNothing) {
    const fs::path empty = data / "empty.png";
    WriteBytes(empty, {});
    const fs::path notes = data / "notes.jpg";
    std::ofstream(notes) << "not a picture at all";
    RgbaImage clear;
    clear.width = clear.height = 20;
    // A valid picture that decodes without trouble but has no visible pixel, so the failure has to
    // come from the import and not from the decoder.
    clear.rgba.assign(20 * 20 * 4, 0);
    const fs::path transparent = data / "clear.png";
    WriteBytes(transparent, PictureFile::EncodePng(clear));
    for (const fs::path& file : {fs::path(data / "missing.png"), empty, notes, transparent}) {
        SCOPED_TRACE(file.string());
        // Counted again for each file, so every one of the four must add a warning of its own.
        const int warnings = log.Count(LogLevel::Warning);
        Drop(file);
        EXPECT_EQ(Dialog().GetMode(), ImportDialog::Mode::Failed);
        // The message gives the file's name without its folder.
        EXPECT_EQ(Dialog().Message(),
                  Text(Texts::IMPORT_FAILED) + "\n\n" + file.filename().string());
        EXPECT_FALSE(Named("Ok").ActiveInHierarchy()) << "nothing to confirm";
        // Hiding the button is not enough: confirming directly must be refused as well.
        EXPECT_FALSE(Dialog().Confirm());
        EXPECT_GT(log.Count(LogLevel::Warning), warnings) << "the log says why";
        Tap("Cancel");
        EXPECT_FALSE(Dialog().IsOpen());
    }
    EXPECT_FALSE(fs::exists(Mine()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ImportScene, import_dialog_WithoutAFileChooserATypedPathOpensTheFile) {
    // The folder is not created, so no chooser can be found on PATH and the dialog falls back to
    // the typed path. The object stays in scope to the end of the test.
    PathFor path(data / "no-programs");
    TapMyPicturesButton();
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Path);
    // A wrong path first: the field stays, with the reason.
    backend->GetInput().TextTyped("/no/such/picture.png");
    backend->Step(DT);
    backend->KeyDown(Key::Enter);
    backend->Steps(2, DT);
    EXPECT_EQ(Dialog().GetMode(), ImportDialog::Mode::Path);
    EXPECT_EQ(Dialog().Message(), Text(Texts::IMPORT_FAILED));
    // Then the right one, quoted as a file manager copies it, with a slip put right.
    for (int i = 0; i < 20; ++i) {
        // The wrong path has 20 characters and each press removes one, so the 20 presses leave the
        // field exactly empty.
        backend->KeyDown(Key::Backspace);
        backend->Step(DT);
    }
    EXPECT_EQ(Dialog().TypedPath(), "");
    backend->GetInput().TextTyped("'" + PHOTO + "'x");
    backend->Step(DT);
    backend->KeyDown(Key::Backspace);
    backend->Step(DT);
    // The field keeps the quotes as typed; they are dropped when the file is opened, as the OK
    // below shows.
    EXPECT_EQ(Dialog().TypedPath(), "'" + PHOTO + "'");
    Tap("Ok");
    ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
    UntilPreview();
    ASSERT_TRUE(Dialog().Confirm());
    EXPECT_TRUE(fs::is_regular_file(Mine() / "1.png"));
}

// A file whose name really ends in a space opens as typed; spaces around any other path go.
TEST_F(ImportScene, import_dialog_ATypedPathKeepsTheSpacesOfAFileThatHasThem) {
    PathFor path(data / "no-programs");
    const std::string spaced = data / "photo.jpg ";
    fs::copy_file(PHOTO, spaced);
    // The first path names an existing file with its last space kept. The second has one space
    // before and two after, and opens only once they are trimmed.
    for (const std::string& typed : {spaced, " " + PHOTO + "  "}) {
        SCOPED_TRACE("'" + typed + "'");
        TapMyPicturesButton();
        ASSERT_EQ(Dialog().GetMode(), ImportDialog::Mode::Path);
        backend->GetInput().TextTyped(typed);
        backend->Step(DT);
        Tap("Ok");
        EXPECT_EQ(Dialog().GetMode(), ImportDialog::Mode::Settings);
        // Closed by hand so that the next pass starts again from the menu.
        Dialog().Close();
        backend->Steps(2, DT);
    }
}

TEST_F(ImportScene, import_dialog_TheFileChooserOnPathOpensTheChosenFile) {
    struct Case {
        const char* name;
        std::string answer;
        int code;
        ImportDialog::Mode mode;  // once the chooser is done
    };
    const Case cases[] = {
        {"chosen", PHOTO, 0, ImportDialog::Mode::Settings},
        {"cancelled", "", 1, ImportDialog::Mode::Closed},
        {"broken", "", 5, ImportDialog::Mode::Path},  // the typed path instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so a script left by an earlier case can't answer for this
        // one.
        const fs::path bin = fs::path(data.Path()) / c.name;
        StandIn(bin, c.answer, c.code);
        PathFor path(bin.string() + ":/usr/bin:/bin");
        // Checked before the button is pressed, so the test can't open a real chooser window and
        // wait for someone to answer it.
        ASSERT_EQ(FileChooser::Find(), (bin / "zenity").string());
        TapMyPicturesButton();
        // The game keeps its frames while the chooser runs.
        for (int i = 0; i < 400 && Dialog().IsChoosing(); ++i) {
            backend->Step(DT);
            // The chooser is a real process while headless frames take almost no real time, so the
            // loop sleeps to let it finish. 400 rounds of 5 ms give it at least two seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(Dialog().IsChoosing());
        EXPECT_EQ(Dialog().GetMode(), c.mode);
        Dialog().Close();
        backend->RunFor(0.3);
    }
    EXPECT_FALSE(fs::exists(Mine()));
}

// The tutorial's cards would cover the dialog: a picture dropped during it opens once it ends.
TEST_F(ImportScene, import_dialog_ADropDuringTheTutorialOpensWhenItEnds) {
    // Set by hand in place of playing the tutorial; the dialog has to look at this flag while the
    // drop is waiting.
    Model().IsTutorial = true;
    Drop(PHOTO);
    backend->Steps(3, DT);
    EXPECT_FALSE(Dialog().IsOpen());
    Model().IsTutorial = false;
    // No second drop is made, so the dialog can open only if the first one was remembered.
    backend->Steps(2, DT);
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_FALSE(fs::exists(Mine())) << "nothing written until the player says so";
}
