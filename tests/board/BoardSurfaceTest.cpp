#include "board/BoardSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BoardFixture.h"
#include "aids/HighlightLook.h"
#include "core/LevelImage.h"
#include "engine/headless/HeadlessRenderer.h"
#include "menu/LevelThumbnails.h"

namespace {

using board_test::Picture;
using board_test::Rgb;

// The game's board (the pool of cells, the grid meshes) on a headless backend that draws pixels,
// with a surface beside it that draws the same picture from a Board value.
struct SurfaceRig : BoardRig {
    static constexpr int SCREEN = 480;

    TempFolder assets;
    TempFolder data;
    LogCapture log;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), assets.Path()};
    std::unique_ptr<BoardArt> art;
    Board value;
    BoardSurface* surface = nullptr;

    explicit SurfaceRig(std::shared_ptr<Texture> picture, float zoom) {
        backend.SetScreenSize(SCREEN, SCREEN);
        backend.GetRenderer().KeepPixels(true);
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU());
        std::string error;
        std::filesystem::create_directories(assets / "collections/01-test");
        EXPECT_TRUE(PngWriter::Write(assets / "collections/01-test/1.png", *picture, error))
            << error;
        BoardRigOptions rig;
        rig.collection = "collections/01-test";
        rig.tutorial = board_test::Solid(2, 2);
        rig.zoom = zoom;
        BuildBoard(scene, *art, rig);
        value = Board::FromPixels(picture->width, picture->height, picture->pixels);
        surface = scene.CreateObject("Surface")->AddComponent<BoardSurface>();
        surface->Wire({art->Square(), art->Cross(), grid->LineColor()});
        surface->SetBoard(&value);
        surface->Object().SetActive(false);
        backend.Step();
        model->LoadLevelImage(0);
        EventManager::TriggerEvent(Events::LEVEL_SELECTED);
        backend.Step();
        // The palette bar's label of every colour, as the pool's cells show them.
        std::vector<SpritePtr> labels(value.Palette().size());
        for (int cell = 0; cell < value.CellCount(); ++cell) {
            labels[static_cast<size_t>(value.PaletteIndexOf(cell))] =
                board->Pixels()[static_cast<size_t>(cell)]->Number()->GetSprite();
        }
        surface->SetLabelSprites(labels);
        // The canvas is the same for both; it stays out of the way.
        canvas->Object().SetActive(false);
    }

    // Stitches cell (x, y) with palette colour `k` on both boards.
    void Stitch(int k, int x, int y) {
        colorsPanel->SetColorPalette(k);
        board->DrawPixel({static_cast<float>(x) - (value.Width() - 1) * 0.5f,
                          static_cast<float>(y) - (value.Height() - 1) * 0.5f, 0});
        const int cell = value.CellAt(x, y);
        value.Stitch(cell, colorsPanel->SelectedColor(), colorsPanel->SelectedColorGrayscale());
        surface->CellChanged(cell);
    }
    void Fade(float alpha) {
        board->SetPixelsAlpha(alpha);
        grid->SetAlpha(alpha);
        surface->SetLabelAlpha(alpha);
    }
    // One frame drawn by the pool and the grid meshes, one by the surface.
    std::pair<Texture, Texture> BothPaths() {
        backend.Steps(30);  // crosses settle
        std::optional<Texture> cells = backend.GetRenderer().ReadFrame();
        pool->SetActive(false);
        grid->Grids()->SetActive(false);
        surface->Object().SetActive(true);
        backend.Step();
        std::optional<Texture> drawn = backend.GetRenderer().ReadFrame();
        return {*cells, *drawn};
    }
};

// Pixels whose colours differ by more than a rounding step, with the first few named.
::testing::AssertionResult SamePicture(const Texture& a, const Texture& b) {
    if (a.width != b.width || a.height != b.height) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    int differ = 0;
    std::string first;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Color& p = a.GetPixel(x, y);
            const Color& q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) > 1e-4f || std::abs(p.g - q.g) > 1e-4f ||
                std::abs(p.b - q.b) > 1e-4f) {
                if (++differ <= 3) {
                    first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
            }
        }
    }
    if (differ == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differ << " pixels differ, first at" << first;
}

int CountNot(const Texture& t, Color background) {
    int n = 0;
    for (const Color& c : t.pixels) {
        n += std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                         std::abs(c.b - background.b) >
                     1e-3f
                 ? 1
                 : 0;
    }
    return n;
}

std::shared_ptr<Texture> SmallPicture() {
    return Picture({"RRYYBB.",  //
                    "RRYYBBB",  //
                    ".YYRRBB",  //
                    "BBYYRR."},
                   {{'R', Rgb(220, 40, 40)}, {'Y', Rgb(250, 230, 120)}, {'B', Rgb(30, 40, 120)}});
}

TEST(BoardSurface, big_board_SurfaceAtLabelZoomDrawsWhatThePoolDraws) {
    SurfaceRig rig(SmallPicture(), 4);  // 60 pixels a cell
    ASSERT_EQ(rig.board->PaletteColors(), rig.value.Palette());
    rig.Fade(0.8f);
    // Right stitches of each colour, wrong ones (light and dark), cells the aids mark.
    rig.Stitch(rig.value.PaletteIndexOf(Rgb(220, 40, 40)), 0, 0);
    rig.Stitch(rig.value.PaletteIndexOf(Rgb(250, 230, 120)), 2, 3);
    rig.Stitch(rig.value.PaletteIndexOf(Rgb(30, 40, 120)), 6, 2);
    rig.Stitch(rig.value.PaletteIndexOf(Rgb(30, 40, 120)), 1, 0);
    rig.Stitch(rig.value.PaletteIndexOf(Rgb(250, 230, 120)), 5, 3);
    for (auto [x, y, selected] : {std::tuple{3, 1, true}, std::tuple{4, 1, false}}) {
        const int cell = rig.value.CellAt(x, y);
        PixelCross* pooled = rig.board->CellAt(x, y);
        const Color look = selected ? HighlightLook::Selected(pooled->Grayscale())
                                    : HighlightLook::Dimmed(pooled->Grayscale());
        const float fade = selected ? 1.0f : HighlightLook::DIM_LABEL;
        pooled->SetUnstitchedLook(look, fade);
        rig.surface->SetUnstitchedLook(cell, look, fade);
    }
    auto [pool, surface] = rig.BothPaths();
    if (const char* dump = std::getenv("BOARD_SURFACE_DUMP")) {
        std::string error;
        PngWriter::Write(std::string(dump) + "-pool.png", pool, error);
        PngWriter::Write(std::string(dump) + "-surface.png", surface, error);
    }
    EXPECT_EQ(rig.surface->LastMode(), BoardSurface::Mode::Quads);
    // Something was drawn, and it is the same picture.
    const Color background = rig.camera->BackgroundColor();
    EXPECT_GT(CountNot(pool, background), SurfaceRig::SCREEN * SurfaceRig::SCREEN / 4);
    EXPECT_TRUE(SamePicture(pool, surface));
}

TEST(BoardSurface, big_board_SurfaceFadesLabelsAndGridAsThePoolDoes) {
    for (float alpha : {1.0f, 0.3f, 0.0f}) {
        SCOPED_TRACE(alpha);
        SurfaceRig rig(SmallPicture(), 4);
        rig.Fade(alpha);
        rig.Stitch(0, 3, 2);
        auto [pool, surface] = rig.BothPaths();
        EXPECT_TRUE(SamePicture(pool, surface));
    }
}

// A large picture alone: the surface on a scene with a camera.
struct LargeRig {
    TempFolder folder;
    LogCapture log;
    Scene scene;
    HeadlessBackend backend{scene, folder.Path(), folder.Path()};
    std::unique_ptr<BoardArt> art;
    Board value;
    BoardSurface* surface = nullptr;
    Camera* camera = nullptr;

    explicit LargeRig(int side) {
        backend.SetScreenSize(1920, 1080);
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU());
        std::vector<Color> pixels(static_cast<size_t>(side) * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                pixels[static_cast<size_t>(y * side + x)] =
                    Rgb(40 * ((x / 3) % 6), 30 * ((y / 5) % 8), 200);
            }
        }
        value = Board::FromPixels(side, side, pixels);
        surface = scene.CreateObject("Surface")->AddComponent<BoardSurface>();
        surface->Wire({art->Square(), art->Cross(), {0, 0, 0, 1}});
        surface->SetBoard(&value);
        std::vector<SpritePtr> labels;
        for (size_t k = 0; k < value.Palette().size(); ++k) {
            labels.push_back(art->NumbersEN()[k % art->NumbersEN().size()]);
        }
        surface->SetLabelSprites(labels);
        SceneObject* eye = scene.CreateObject("Camera");
        eye->GetTransform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
        camera->SetZoom(15);  // 36 pixels a cell
        surface->SetLabelAlpha(1);
        backend.Step();
    }
    void LookAt(float x, float y) { camera->Object().GetTransform().localPosition = {x, y, -10}; }
};

TEST(BoardSurface, big_board_CellsOutsideTheViewAreNotBuilt) {
    LargeRig rig(500);
    const Board& b = rig.value;
    EXPECT_EQ(rig.surface->LastMode(), BoardSurface::Mode::Quads);
    // About 54 x 30 cells show; the chunks around them are built, nothing else.
    const size_t built = rig.surface->CellsBuilt();
    EXPECT_GE(built, 54u * 30u);
    EXPECT_LE(built, 4u * 3u * BoardSurface::CHUNK * BoardSurface::CHUNK);
    EXPECT_TRUE(rig.surface->IsCellBuilt(b.CellAt(250, 250)));
    EXPECT_FALSE(rig.surface->IsCellBuilt(b.CellAt(0, 0)));
    EXPECT_FALSE(rig.surface->IsCellBuilt(b.CellAt(499, 250)));

    // Nothing changed: nothing is built again.
    rig.backend.Steps(3);
    EXPECT_EQ(rig.surface->CellsBuilt(), built);

    // A stitch writes its one cell; one out of view writes none.
    rig.value.Stitch(b.CellAt(250, 250), b.ColorOf(b.CellAt(250, 250)), 0.5f);
    rig.surface->CellChanged(b.CellAt(250, 250));
    rig.value.Stitch(b.CellAt(10, 10), b.ColorOf(b.CellAt(10, 10)), 0.5f);
    rig.surface->CellChanged(b.CellAt(10, 10));
    rig.backend.Step();
    EXPECT_EQ(rig.surface->CellsBuilt(), built + 1);

    // Panning to the corner builds the corner and lets the middle go.
    rig.LookAt(-240, -240);
    rig.backend.Step();
    EXPECT_TRUE(rig.surface->IsCellBuilt(b.CellAt(0, 0)));
    EXPECT_FALSE(rig.surface->IsCellBuilt(b.CellAt(250, 250)));
    EXPECT_LE(rig.surface->ChunksHeld(), 4u * 3u);
}

TEST(BoardSurface, big_board_LabelsNeverShowOnCellsTooSmallToCarryThem) {
    // A glide towards a close zoom sets the labels' fade before the cells get there.
    LargeRig rig(500);
    rig.surface->SetLabelAlpha(1);
    for (auto [zoom, mode, alpha] :
         {std::tuple{300.0f, BoardSurface::Mode::Texture, 0.0f},  // 1.8 pixels a cell
          std::tuple{49.0f, BoardSurface::Mode::Quads, 0.505f},   // 11 pixels
          std::tuple{15.0f, BoardSurface::Mode::Quads, 1.0f}}) {  // 36 pixels
        rig.camera->SetZoom(zoom);
        rig.backend.Step();
        EXPECT_EQ(rig.surface->LastMode(), mode) << zoom;
        EXPECT_NEAR(rig.surface->DrawnAlpha(), alpha, 0.01f) << zoom;
    }
}

TEST(BoardSurface, big_board_ZoomedOutTheBoardIsOneTextureUpdatedInPlace) {
    LargeRig rig(500);
    rig.camera->SetZoom(300);
    rig.surface->SetLabelAlpha(0);
    rig.backend.Step();
    const size_t builtBefore = rig.surface->CellsBuilt();
    EXPECT_EQ(rig.surface->LastMode(), BoardSurface::Mode::Texture);
    EXPECT_EQ(rig.surface->QuadsDrawn(), 1u);
    const TextureId texture = rig.surface->BoardTexture();
    ASSERT_NE(texture, 0u);
    const auto* info = rig.backend.GetRenderer().Find(texture);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 500);
    EXPECT_EQ(info->height, 500);
    const size_t uploads = info->uploads;

    const Board& b = rig.value;
    const int right = b.CellAt(7, 9);
    const int wrong = b.CellAt(8, 9);
    const Color other = b.ColorOf(b.CellAt(100, 100));
    ASSERT_NE(other, b.ColorOf(wrong));
    rig.value.Stitch(right, b.ColorOf(right), 0.5f);
    rig.surface->CellChanged(right);
    rig.value.Stitch(wrong, other, 0.5f);
    rig.surface->CellChanged(wrong);
    rig.backend.Step();
    // Two texels went up, the texture was not sent again whole.
    EXPECT_EQ(info->regionUploads, 2u);
    EXPECT_EQ(info->texelsUploaded, 2u);
    EXPECT_EQ(info->uploads, uploads);
    EXPECT_EQ(rig.surface->Texels().GetPixel(7, 9), b.ColorOf(right));
    EXPECT_EQ(rig.surface->Texels().GetPixel(8, 9), other);
    const float v = PixelCross::GrayValue(b.ColorOf(b.CellAt(9, 9)));
    EXPECT_EQ(rig.surface->Texels().GetPixel(9, 9), (Color{v, v, v, 1}));
    // No cell quads were written zoomed out.
    EXPECT_EQ(rig.surface->CellsBuilt(), builtBefore);
}

TEST(BoardSurface, big_board_TextureRegionUpdateChangesOnlyTheRectangle) {
    LogCapture log;
    HeadlessRenderer renderer;
    renderer.KeepPixels(true);
    Texture t;
    t.width = 4;
    t.height = 3;
    t.pixels.assign(12, Color{0, 0, 0, 1});
    const TextureId id = renderer.CreateTexture(t, TextureFilter::Nearest);
    Texture region;
    region.width = 2;
    region.height = 1;
    region.pixels = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
    renderer.UpdateTextureRegion(id, 1, 2, region);
    const auto* info = renderer.Find(id);
    EXPECT_EQ(info->pixels[2 * 4 + 1], (Color{1, 0, 0, 1}));
    EXPECT_EQ(info->pixels[2 * 4 + 2], (Color{0, 1, 0, 1}));
    EXPECT_EQ(info->pixels[0], (Color{0, 0, 0, 1}));
    // Outside the texture: nothing changes, and the log says so.
    renderer.UpdateTextureRegion(id, 3, 2, region);
    EXPECT_EQ(info->regionUploads, 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace

namespace {

TEST(BoardSurface, big_board_ThumbnailOfALargePictureComesFromTheSurfaceNotCellByCell) {
    LargeRig rig(300);
    const Board& b = rig.value;
    // Right stitches, a wrong one and a marked cell: the thumbnail shows only the right ones.
    for (int x = 0; x < 300; ++x) {
        const int cell = b.CellAt(x, 7);
        rig.value.Stitch(cell, b.ColorOf(cell), 0.5f);
        rig.surface->CellChanged(cell);
    }
    const int wrong = b.CellAt(3, 3);
    rig.value.Stitch(wrong, Color{0, 1, 0, 1}, 0.5f);
    rig.surface->CellChanged(wrong);
    rig.surface->SetUnstitchedLook(b.CellAt(4, 4), HighlightLook::MARKER, 1);

    auto picture = std::make_shared<Texture>();
    picture->width = picture->height = 300;
    picture->pixels.resize(300 * 300);
    for (int cell = 0; cell < b.CellCount(); ++cell) {
        picture->pixels[static_cast<size_t>(b.CellY(cell) * 300 + b.CellX(cell))] = b.ColorOf(cell);
    }
    LevelImage fill(*picture);
    *fill.Pixels = b.StitchedMarks();
    const Texture drawn = LevelThumbnails::Draw(*picture, &fill);
    EXPECT_EQ(rig.surface->ThumbnailTexels().pixels, drawn.pixels);

    LevelThumbnails thumbnails(&rig.backend.GetRenderer());
    SpritePtr adopted =
        thumbnails.Adopt(0, 4, picture, b.StitchedMarks(), rig.surface->ThumbnailTexels());
    ASSERT_TRUE(adopted);
    // The menu asks for it with the saved stitches: it is there, nothing was drawn.
    EXPECT_EQ(thumbnails.Get(0, 4, picture, &fill), adopted);
    EXPECT_EQ(thumbnails.Draws(), 0u);
    // A picture of another size is not taken.
    Texture other = rig.surface->ThumbnailTexels();
    other.width = 10;
    EXPECT_EQ(thumbnails.Adopt(0, 5, picture, {}, other), nullptr);
}

}  // namespace

namespace {

// A 500 x 500 picture of two colours in the game's board: the pool (16 x 16 cells) cannot hold
// it, so the surface draws it, and it plays as any picture does.
TEST(BoardSurface, big_board_A500PictureOpensStitchesUndoesAndCompletes) {
    const Color left = Rgb(200, 40, 40);
    const Color right = Rgb(40, 40, 200);
    auto picture = std::make_shared<Texture>();
    picture->name = "large";
    picture->width = picture->height = 500;
    picture->pixels.resize(500 * 500);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 500; ++x) {
            picture->pixels[static_cast<size_t>(y * 500 + x)] = x < 250 ? left : right;
        }
    }
    board_test::BoardFixture f({.levels = {picture}, .maxCells = 500 * 500, .surface = true});
    f.OpenLevel(0);
    f.Step();
    const Board& b = f.board->GetBoard();
    ASSERT_TRUE(f.board->OnSurface());
    ASSERT_EQ(b.CellCount(), 500 * 500);
    EXPECT_EQ(f.ActiveCells(), 0);
    EXPECT_EQ(f.surface->GetBoard(), &b);
    EXPECT_EQ(f.colorsPanel->EntryCount(), 2u);

    // A stitch by the pen: counted, saved, drawn.
    const int leftIndex = b.PaletteIndexOf(left);
    f.StitchWith(leftIndex, 10, 20);
    const int cell = b.CellAt(10, 20);
    EXPECT_TRUE(b.IsStitched(cell));
    EXPECT_EQ(f.board->PixelsReady(), 1);
    EXPECT_TRUE(f.Record(0)->GetPixel(cell));
    EXPECT_EQ(f.surface->Texels().GetPixel(10, 20), left);
    // A wrong one shows on the surface and counts nothing.
    f.StitchWith(leftIndex, 400, 20);
    EXPECT_EQ(b.StatusOf(b.CellAt(400, 20)), PixelStatus::Warning);
    EXPECT_EQ(f.surface->Texels().GetPixel(400, 20), left);
    EXPECT_EQ(f.board->PixelsReady(), 1);

    // Undo of the right stitch takes it back everywhere.
    const Board::Change change{cell, Board::Look{}, b.LookOf(cell)};
    f.board->ApplyStroke({change}, true);
    EXPECT_FALSE(b.IsStitched(cell));
    EXPECT_EQ(f.board->PixelsReady(), 0);
    EXPECT_FALSE(f.Record(0)->GetPixel(cell));
    EXPECT_NE(f.surface->Texels().GetPixel(10, 20), left);

    // Two fills stitch the whole picture and complete it.
    f.colorsPanel->SetColorPalette(leftIndex);
    f.board->FillAt(f.WorldOf(0, 0));
    f.colorsPanel->SetColorPalette(b.PaletteIndexOf(right));
    f.board->FillAt(f.WorldOf(499, 499));
    EXPECT_TRUE(b.IsComplete());
    EXPECT_EQ(f.journal->Count(Events::LEVEL_COMPLETED), 1);
    EXPECT_FLOAT_EQ(f.Record(0)->Percentage, 1.0f);
    f.Step();
    EXPECT_EQ(f.surface->Texels().GetPixel(499, 499), right);
}

}  // namespace

namespace {

TEST(BoardSurface, big_board_ANewCrossSettlesInAsThePoolsDoes) {
    LargeRig rig(100);
    const Board& b = rig.value;
    const int cell = b.CellAt(50, 50);
    rig.value.Stitch(cell, b.ColorOf(cell), 0.5f);
    rig.surface->CellChanged(cell, true);
    EXPECT_EQ(rig.surface->SettlingCount(), 1u);
    rig.backend.Steps(3);
    EXPECT_EQ(rig.surface->SettlingCount(), 1u);  // about 0.05 s of 0.18
    rig.backend.Steps(12);
    EXPECT_EQ(rig.surface->SettlingCount(), 0u);
    // Undone while settling: it stops.
    rig.value.Stitch(b.CellAt(51, 50), b.ColorOf(b.CellAt(51, 50)), 0.5f);
    rig.surface->CellChanged(b.CellAt(51, 50), true);
    rig.value.Unstitch(b.CellAt(51, 50));
    rig.surface->CellChanged(b.CellAt(51, 50), true);
    rig.backend.Steps(2);
    EXPECT_EQ(rig.surface->SettlingCount(), 0u);
}

}  // namespace
