/*
 * Converts between world units and screen pixels for an orthographic view whose zoom is half the
 * visible height. The member conversions pass the object's current position, the zoom and the
 * screen size to static versions, which all build on one View, so both directions agree.
 */
#include "engine/render/Camera.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldSpace.h"

void Camera::SetZoom(float halfHeight) {
    // Written as a negation so that NaN is refused too. View divides by the zoom, so it has to
    // stay above zero.
    if (!(halfHeight > 0)) {
        Log::Warning(FormatText("Camera zoom {0} refused: it must be above 0",
                                {std::to_string(halfHeight)}));
        return;
    }
    _zoom = halfHeight;
}

Vec2 Camera::ScreenSize() const {
    const ScreenInfo& screen = GetScene().GetServices().screen;
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Camera::Aspect() const {
    Vec2 size = ScreenSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Vec3 Camera::WorldPosition() const {
    return WorldSpace::Of(Object()).position;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    return ScreenToWorld(screen, WorldPosition(), _zoom, ScreenSize());
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    return WorldToScreen(world, WorldPosition(), _zoom, ScreenSize());
}

ViewTransform Camera::View() const {
    return View(WorldPosition(), _zoom, ScreenSize());
}

// On a 1920 x 1080 screen with zoom 5, a unit is 1080 / 10 = 108 pixels. A camera at x = 2 gets
// offset 960 - 216 = 744, so world x = 2 lands on 960, the centre. A screen without height uses 1
// pixel per unit, which avoids a zero scale in ScreenToWorld's division.
ViewTransform Camera::View(Vec3 position, float zoom, Vec2 screenSize) {
    // One world unit is screenHeight / (2 zoom) pixels on both axes; the camera sits at the
    // centre of the screen.
    float pixelsPerUnit = screenSize.y > 0 ? screenSize.y / (2 * zoom) : 1.0f;
    ViewTransform view;
    view.scale = {pixelsPerUnit, pixelsPerUnit};
    view.offset = {screenSize.x * 0.5f - position.x * pixelsPerUnit,
                   screenSize.y * 0.5f - position.y * pixelsPerUnit};
    return view;
}

Vec3 Camera::ScreenToWorld(Vec3 screen, Vec3 position, float zoom, Vec2 screenSize) {
    ViewTransform view = View(position, zoom, screenSize);
    // Screen z is the distance from the camera along z, the reverse of WorldToScreen.
    return {(screen.x - view.offset.x) / view.scale.x, (screen.y - view.offset.y) / view.scale.y,
            position.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world, Vec3 position, float zoom, Vec2 screenSize) {
    ViewTransform view = View(position, zoom, screenSize);
    return {world.x * view.scale.x + view.offset.x, world.y * view.scale.y + view.offset.y,
            world.z - position.z};
}

void Camera::OnActivated() {
    if (WorldRenderer* world = GetScene().GetServices().world) {
        // Remembered so that OnDeactivated unregisters from the same renderer this camera was
        // added to.
        _world = world;
        world->AddCamera(this);
    }
}

void Camera::OnDeactivated() {
    if (WorldRenderer* world = _world.Get()) {
        world->RemoveCamera(this);
    }
    _world.Reset();
}
