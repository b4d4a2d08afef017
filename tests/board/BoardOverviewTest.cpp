/*
 * Drives the board overview through a headless backend, using real key presses and finger touches,
 * and checks what it shows and where it sends the view. Each test builds a rig whose camera,
 * surface and overview are wired together, then sends input and steps frames before reading
 * results. A touch on the picture reaches the rig's move callback, which records the target and
 * moves the camera, so the next reading of the view reflects it. Board cells are one world unit
 * wide and the board is centred on the origin.
 */
#include "board/BoardOverview.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/BoardArt.h"
#include "board/BoardSurface.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "localization/LocalizationController.h"
#include "support/TempFolder.h"

namespace {

// A board of `side` cells on a portrait phone screen, its surface, the camera, a canvas with the
// overview, and the localization that mirrors its places for right to left.
struct OverviewRig {
    // Declaration order matters: the backend is constructed from the scene and the folder's path,
    // so both must come before it.
    TempFolder folder;
    LogCapture log;
    Scene scene;
    HeadlessBackend backend{scene, folder.Path(), folder.Path()};
    std::unique_ptr<BoardArt> art;
    // The surface is given this member's address and the move callback captures the rig itself, so
    // a rig has to stay where it was constructed.
    Board value;
    BoardSurface* surface = nullptr;
    Camera* camera = nullptr;
    BoardOverview* overview = nullptr;
    std::vector<Vec3> moves;

    OverviewRig(int width, int height, Langugaes language = Langugaes::en) {
        backend.SetScreenSize(1080, 1920);
        art = std::make_unique<BoardArt>(&backend.GetRenderer(), nullptr,
                                         LocalizationController::NumbersCharEN(),
                                         LocalizationController::NumbersCharRU());
        std::vector<Color> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Splits the board into four coloured quarters, so even the small board has more
                // than one palette colour.
                pixels[static_cast<size_t>(y * width + x)] =
                    Color{x < width / 2 ? 1.0f : 0.0f, y < height / 2 ? 1.0f : 0.0f, 0.5f, 1};
            }
        }
        value = Board::FromPixels(width, height, pixels);
        surface = scene.CreateObject("Surface")->AddComponent<BoardSurface>();
        surface->Wire({art->Square(), art->Cross(), {0, 0, 0, 1}});
        surface->SetBoard(&value);
        SceneObject* eye = scene.CreateObject("Camera");
        eye->GetTransform().localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
        // Zoom is half the visible height: 20 gives 40 cells up and 40 * 1080 / 1920 = 22.5
        // across.
        camera->SetZoom(20);

        scene.CreateObject("EventSystem")->AddComponent<UiSystem>();
        Canvas* canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, 0);
        RectTransform* panel = RectTransform::Create(&canvas->Object(), "GamePanel");
        panel->StretchToParent();
        overview = BoardOverview::Make(panel, 200);
        // Starts from the parts Make already filled in and adds only the outside links, so the
        // button, panel and picture survive the Wire call.
        BoardOverview::Wiring w = overview->Parts();
        w.camera = camera;
        w.surface = surface;
        w.moveView = [this](Vec3 world) {
            moves.push_back(world);
            camera->Object().GetTransform().localPosition = {world.x, world.y, -10};
        };
        overview->Wire(w);

        auto* localization = scene.CreateObject("Texts")->AddComponent<LocalizationController>();
        localization->SetLanguage(language);
        LocalizationController::Wiring texts;
        // Only the button and the panel are listed for mirroring. The picture is left out, because
        // its left and right must stay those of the board.
        texts.mirroredPlaces = {w.buttonRect, w.panel};
        localization->Wire(texts);
        backend.Step();
    }
    void Press(Key key) {
        backend.KeyDown(key);
        backend.Step();
        backend.Step();
    }
    // A screen point at (u, v) of the overview's picture.
    Vec2 OnPicture(float u, float v) const {
        // The rectangle is read at call time, so the point follows the panel's current place. v
        // grows upwards, like the board's rows.
        const UiRect r = overview->Parts().picture->ScreenRect();
        return {r.x + u * r.width, r.y + v * r.height};
    }
    // Press and release fall in separate frames, so the UI sees the finger held before it lifts.
    void Tap(Vec2 at) {
        backend.FingerDown(1, at);
        backend.Step();
        backend.FingerUp(1, at);
        backend.Step();
    }
};

TEST(BoardOverview, overview_KeyFourShowsTheWholeBoardWithTheViewsFrameOnlyWhenTheBoardIsLarger) {
    OverviewRig rig(300, 200);
    EXPECT_TRUE(rig.overview->BoardLargerThanView());
    EXPECT_TRUE(rig.overview->Parts().buttonRect->Object().ActiveSelf());
    EXPECT_FALSE(rig.overview->IsShown());
    rig.Press(Key::Digit4);
    ASSERT_TRUE(rig.overview->IsShown());
    // The picture keeps the board's shape and shows the surface's texture.
    const UiRect picture = rig.overview->Parts().picture->ScreenRect();
    EXPECT_NEAR(picture.width / picture.height, 300.0f / 200.0f, 0.02f);
    EXPECT_NE(rig.surface->BoardTexture(), 0u);
    // The frame is the view: about 22 x 40 cells around the middle.
    const UiRect view = rig.overview->ViewCells();
    // With the camera at the origin the view runs from 150 - 11.25 = 138.75 to 161.25 cells, so
    // its middle is 150.
    EXPECT_NEAR(view.x + view.width * 0.5f, 150, 0.5f);
    EXPECT_NEAR(view.height, 40, 0.5f);
    const UiRect left = rig.overview->Parts().frame[0]->ScreenRect();
    // The first frame piece is the left edge; its centre belongs at 138.75 / 300, about 46% of the
    // picture's width.
    EXPECT_NEAR(left.x + left.width * 0.5f, picture.x + picture.width * view.x / 300, 1.0f);
    rig.Press(Key::Digit4);
    EXPECT_FALSE(rig.overview->IsShown());

    // A board the view holds whole offers nothing.
    OverviewRig small(20, 20);
    // 20 x 20 cells fit inside 22.5 x 40, so the key must do nothing and the button stays hidden.
    EXPECT_FALSE(small.overview->BoardLargerThanView());
    small.Press(Key::Digit4);
    EXPECT_FALSE(small.overview->IsShown());
    EXPECT_FALSE(small.overview->Parts().buttonRect->Object().ActiveSelf());
}

TEST(BoardOverview, overview_TapAndDragMoveTheViewThere) {
    OverviewRig rig(300, 200);
    rig.Press(Key::Keypad4);
    ASSERT_TRUE(rig.overview->IsShown());
    // The top-right quarter's middle: three quarters across, three quarters up.
    rig.Tap(rig.OnPicture(0.75f, 0.75f));
    ASSERT_FALSE(rig.moves.empty());
    // Picture fractions become cells, then world units from the centre: 0.75 * 300 - 150 = 75 and
    // 0.75 * 200 - 100 = 50.
    EXPECT_NEAR(rig.moves.back().x, 75, 1);
    EXPECT_NEAR(rig.moves.back().y, 50, 1);
    EXPECT_NEAR(rig.overview->ViewCells().x + rig.overview->ViewCells().width * 0.5f, 225, 1);

    // A drag follows the finger across the picture.
    rig.moves.clear();
    rig.backend.FingerDown(2, rig.OnPicture(0.2f, 0.5f));
    rig.backend.Step();
    for (float u = 0.25f; u <= 0.5f; u += 0.05f) {
        rig.backend.FingerMove(2, rig.OnPicture(u, 0.5f));
        rig.backend.Step();
    }
    // Float rounding carries u just past 0.5, so the loop's last point is near 0.45, or x = -15.
    // The release position is what brings the view to the centre.
    rig.backend.FingerUp(2, rig.OnPicture(0.5f, 0.5f));
    rig.backend.Step();
    // Several moves show that the view follows during the drag instead of jumping once at the end.
    ASSERT_GE(rig.moves.size(), 3u);
    EXPECT_NEAR(rig.moves.back().x, 0, 2);
    EXPECT_NEAR(rig.moves.back().y, 0, 1);

    // The button hides it again; a tap where it was moves nothing.
    rig.Tap(rig.overview->Parts().buttonRect->ScreenRect().Center());
    EXPECT_FALSE(rig.overview->IsShown());
    rig.moves.clear();
    // The hidden picture's rectangle still gives its old place on screen, which is the spot being
    // tapped.
    rig.Tap(rig.OnPicture(0.5f, 0.5f));
    EXPECT_TRUE(rig.moves.empty());
}

TEST(BoardOverview, overview_RightToLeftPutsItInTheOtherCornerAndTheMapStaysTheBoards) {
    OverviewRig english(300, 200);
    OverviewRig arabic(300, 200, Langugaes::ar);
    english.Press(Key::Digit4);
    arabic.Press(Key::Digit4);
    ASSERT_TRUE(arabic.overview->IsShown());
    const UiRect left = english.overview->Parts().panel->ScreenRect();
    const UiRect right = arabic.overview->Parts().panel->ScreenRect();
    // 540 is the middle of the 1080 pixel screen, so each panel must lie wholly in its own half.
    EXPECT_LT(left.x + left.width, 540);
    EXPECT_GT(right.x, 540);
    // Mirroring keeps the margin: a panel starting 20 pixels from the left edge would end 20
    // pixels from the right one.
    EXPECT_NEAR(right.x + right.width, 1080 - left.x, 1);
    // The picture is not mirrored: its right side is the board's right side.
    arabic.Tap(arabic.OnPicture(0.9f, 0.5f));
    ASSERT_FALSE(arabic.moves.empty());
    // 0.9 * 300 - 150 = 120; a mirrored picture would give -120 and fail here.
    EXPECT_GT(arabic.moves.back().x, 100);
}

}  // namespace
