// The board's orthographic camera: a component whose scene object's transform is the camera's
// place. It looks along +z; "zoom" is its half-height in world units, its aspect is the screen's
// width / height, read whenever asked. It converts between screen points (physical pixels,
// origin bottom-left) and world points, and gives the ViewTransform that maps world geometry to
// the screen, so that cached geometry stays valid while the camera pans and zooms. The active
// camera registers with the scene's WorldRenderer, which draws the world through it.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/Renderer.h"

class WorldRenderer;

class Camera : public Component {
public:
    // Half-height of the view in world units; values of 0 or less are refused (kept as is).
    float Zoom() const { return _zoom; }
    void SetZoom(float halfHeight);
    // Screen width / height; 1 while the screen has no height.
    float Aspect() const;
    // The screen the camera draws to, in physical pixels.
    Vec2 ScreenSize() const;
    // The colour the frame is cleared to when this camera draws the world.
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // The world point under `screen` (x, y in pixels); `screen.z` is the distance in front of
    // the camera, so the result's z is the camera's world z plus it.
    Vec3 ScreenToWorld(Vec3 screen) const;
    // The screen point of `world`; z is its distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    // world -> screen pixels for this frame's camera place, zoom and screen size.
    ViewTransform View() const;

    // The same conversions for a camera at `position` with `zoom` on a `screen`-sized screen;
    // the member functions use these.
    static Vec3 ScreenToWorld(Vec3 screen, Vec3 position, float zoom, Vec2 screenSize);
    static Vec3 WorldToScreen(Vec3 world, Vec3 position, float zoom, Vec2 screenSize);
    static ViewTransform View(Vec3 position, float zoom, Vec2 screenSize);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Vec3 WorldPosition() const;

    float _zoom = 5;
    Color _background{0, 0, 0, 1};
    Ref<WorldRenderer> _world;
};
