/*
 * Checks the camera's mapping between screen pixels and world units, first as static functions
 * over a table of screens and zooms, then on a camera component inside a scene. Points go through
 * the mapping and back, and the view transform stored with draw batches must agree with it. The
 * component cases add what the static functions cannot show: the parent's placement, the current
 * screen size, refused zooms, and camera moves that leave cached sprite geometry alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/headless/LogCapture.h"

namespace {

// The screen is in pixels. The zoom is half the visible height in world units, and the half width
// follows from the aspect.
struct CameraCase {
    const char* name;
    Vec2 screen;
    float zoom;
    Vec3 position;
};

const CameraCase CASES[] = {
    {"portrait phone", {1080, 1920}, 10.6667f, {0, -1.5f, -10}},
    {"landscape", {1920, 1080}, 6, {3.25f, 2, -10}},
    {"square", {800, 800}, 2.5f, {-7, 0.5f, -3}},
    {"tiny zoom", {540, 960}, 0.25f, {100, -40, -10}},
    {"far out", {720, 1280}, 117.3333f, {0, 0, -50}},
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

}  // namespace

TEST(CameraMaths, ScreenEdgesAndRoundTripsForSeveralAspectsAndZooms) {
    for (const CameraCase& c : CASES) {
        SCOPED_TRACE(c.name);
        // For the portrait phone the aspect is 1080 / 1920 = 0.5625, so a zoom of 10.6667 shows 6
        // units to either side of the camera.
        float aspect = c.screen.x / c.screen.y;
        // The screen centre is the camera; the top edge is one zoom up; the right edge one zoom
        // times the aspect to the right.
        ExpectNear(Camera::ScreenToWorld({c.screen.x / 2, c.screen.y / 2, 0}, c.position, c.zoom,
                                         c.screen),
                   {c.position.x, c.position.y, c.position.z}, 1e-3f, "centre");
        // The z of a screen point is its distance in front of the camera, so 10 lands at
        // position.z + 10. The tolerance grows with the zoom, since float error grows with the
        // size of the view.
        ExpectNear(
            Camera::ScreenToWorld({c.screen.x, c.screen.y, 10}, c.position, c.zoom, c.screen),
            {c.position.x + c.zoom * aspect, c.position.y + c.zoom, c.position.z + 10},
            1e-3f * c.zoom, "top right");
        // Screen y counts upwards from the bottom edge, so (0, 0) is the bottom left.
        ExpectNear(Camera::ScreenToWorld({0, 0, 0}, c.position, c.zoom, c.screen),
                   {c.position.x - c.zoom * aspect, c.position.y - c.zoom, c.position.z},
                   1e-3f * c.zoom, "bottom left");
        // Some of these points lie outside the view in several cases; the mapping is linear and
        // must not clamp them.
        for (Vec3 world : {Vec3{0, 0, 0}, Vec3{1.5f, -2.25f, 0.5f}, Vec3{-31, 17, 4}}) {
            Vec3 screen = Camera::WorldToScreen(world, c.position, c.zoom, c.screen);
            EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-4f) << "distance in front";
            ExpectNear(Camera::ScreenToWorld(screen, c.position, c.zoom, c.screen), world,
                       2e-3f * std::max(1.0f, c.zoom), "world round trip");
        }
        for (Vec3 screen : {Vec3{0, 0, 10}, Vec3{17, 903, 1}, Vec3{c.screen.x, 0, 0}}) {
            Vec3 world = Camera::ScreenToWorld(screen, c.position, c.zoom, c.screen);
            // This tolerance is in pixels, not world units, and so does not follow the zoom.
            ExpectNear(Camera::WorldToScreen(world, c.position, c.zoom, c.screen), screen, 0.05f,
                       "screen round trip");
        }
        // The view transform that batches use is the same mapping.
        ViewTransform view = Camera::View(c.position, c.zoom, c.screen);
        // Depth plays no part in the view transform: x and y are scaled and shifted alone. The
        // first case has 1920 / (2 * 10.6667), about 90 pixels per unit, on both axes.
        Vec3 w{2, 3, 0};
        Vec3 s = Camera::WorldToScreen(w, c.position, c.zoom, c.screen);
        EXPECT_NEAR(w.x * view.scale.x + view.offset.x, s.x, 1e-2f);
        EXPECT_NEAR(w.y * view.scale.y + view.offset.y, s.y, 1e-2f);
        EXPECT_FLOAT_EQ(view.scale.x, view.scale.y) << "square pixels";
    }
}

using CameraComponent = RenderFixture;

TEST_F(CameraComponent, ReadsTheScreenAndItsObjectsWorldPlace) {
    SceneObject* rig = scene.CreateObject("rig");
    rig->GetTransform().localPosition = {10, 20, 0};
    camera->Object().SetParent(rig);
    camera->Object().GetTransform().localPosition = {1, 2, -10};
    backend.SetScreenSize(1920, 1080);
    EXPECT_NEAR(camera->Aspect(), 1920.0f / 1080.0f, 1e-6f);
    // The parent's (10, 20, 0) plus the local (1, 2, -10) puts the camera at (11, 22, -10), and a
    // depth of 10 brings z back to 0.
    Vec3 centre = camera->ScreenToWorld({960, 540, 10});
    EXPECT_NEAR(centre.x, 11, 1e-4f);
    EXPECT_NEAR(centre.y, 22, 1e-4f);
    EXPECT_NEAR(centre.z, 0, 1e-4f);
    // A height of zero would make the aspect 0 / 0, so it falls back to 1.
    backend.SetScreenSize(0, 0);
    EXPECT_EQ(camera->Aspect(), 1.0f) << "no screen yet";
}

TEST_F(CameraComponent, RefusesAZoomOfZeroOrLess) {
    LogCapture log;
    camera->SetZoom(0);
    camera->SetZoom(-3);
    // Both calls leave the fixture's zoom of 5 in place and log one warning apiece.
    EXPECT_EQ(camera->Zoom(), 5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(CameraComponent, MovingTheCameraChangesOnlyTheViewNotTheCachedGeometry) {
    SpriteAtlas atlas(&backend.GetRenderer());
    SpritePtr sprite = atlas.Add(SolidPicture("s", 10, 10, {1, 0, 0, 1}), 10);
    atlas.Build();
    // Ten pixels at ten per unit make a sprite one unit wide, so centred on (1, 1) its first
    // corner is (0.5, 0.5).
    AddSprite(sprite, {1, 1, 0});
    Frame();
    // Copied by value, because a reference could show the later frame once Frame runs again.
    auto before = backend.GetRenderer().LastFrame().batches.at(0);
    camera->Object().GetTransform().localPosition = {3, -2, -10};
    camera->SetZoom(2);
    const auto& after = Frame().batches.at(0);
    EXPECT_EQ(Stats().spriteRebuilds, 0u);
    // Vertices stay in world space and the camera's change goes into the batch's view, which is
    // why no sprite has to be rebuilt.
    EXPECT_EQ(after.vertices[0].position, before.vertices[0].position);
    EXPECT_NE(after.view.offset, before.view.offset);
    // The corner lands where the camera says.
    Vec3 expected = camera->WorldToScreen({0.5f, 0.5f, 0});
    EXPECT_NEAR(after.vertices[0].position.x * after.view.scale.x + after.view.offset.x, expected.x,
                1e-3f);
    EXPECT_NEAR(after.vertices[0].position.y * after.view.scale.y + after.view.offset.y, expected.y,
                1e-3f);
}
