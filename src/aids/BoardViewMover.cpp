/*
 * Converts between picture cells, world units and the free part of the screen, and moves the
 * camera to match. The board is centred on the world origin with cells one unit wide. The Position
 * functions only compute a camera place; a caller passes the result to Place, which is the one
 * method here that changes anything. Zoom is half the visible height in world units, so offsets
 * measured in pixels depend on it.
 */
#include "aids/BoardViewMover.h"

#include <algorithm>

#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "input/BackgroundMover.h"
#include "input/InputController.h"
#include "input/MainCamera.h"

Camera* BoardViewMover::GetCamera() const {
    return _w.mainCamera ? _w.mainCamera->GetCamera() : nullptr;
}

bool BoardViewMover::IsReady() const {
    return GetCamera() && _w.pixelsController && _w.pixelsController->WidthImage() > 0 &&
           _w.pixelsController->HeightImage() > 0;
}

float BoardViewMover::Zoom() const {
    Camera* camera = GetCamera();
    return camera ? camera->Zoom() : 0;
}

Vec3 BoardViewMover::Position() const {
    Camera* camera = GetCamera();
    return camera ? camera->Object().GetTransform().localPosition : Vec3{};
}

// Centres lie symmetrically about 0: in a picture 5 wide, columns 0 to 4 sit at x = -2 to 2, and
// in one 4 wide, columns 0 to 3 at -1.5 to 1.5.
Vec3 BoardViewMover::CellCentre(int x, int y) const {
    const float w = _w.pixelsController ? static_cast<float>(_w.pixelsController->WidthImage()) : 0;
    const float h =
        _w.pixelsController ? static_cast<float>(_w.pixelsController->HeightImage()) : 0;
    return {static_cast<float>(x) - (w - 1) * 0.5f, static_cast<float>(y) - (h - 1) * 0.5f, 0};
}

float BoardViewMover::UnitsPerPixel(float zoom) const {
    Camera* camera = GetCamera();
    const float height = camera ? camera->ScreenSize().y : 0;
    // At zoom 10 on a screen 1000 pixels high, 20 units span the height, so a pixel is 0.02 units.
    // Zero stands for no camera or a screen without height.
    return height > 0 ? zoom * 2 / height : 0;
}

Vec2 BoardViewMover::AreaOffset(float zoom) const {
    // The visible board area clear of every control: a cell shown there is never under one.
    return _w.mainCamera ? _w.mainCamera->AreaOffset(true, zoom) : Vec2{};
}

// The result is fractional and can lie outside the picture when the camera is off to one side, so
// a caller that wants a cell must round and clamp it.
Vec2 BoardViewMover::ViewCentreCell() const {
    const Vec3 p = Position();
    const Vec2 offset = AreaOffset(Zoom());
    const Vec3 origin = CellCentre(0, 0);
    return {p.x + offset.x - origin.x, p.y + offset.y - origin.y};
}

Vec3 BoardViewMover::PositionShowing(Vec3 point, float zoom) const {
    const Vec2 offset = AreaOffset(zoom);
    // The camera's own z is kept, as only x and y decide what is shown.
    return {point.x - offset.x, point.y - offset.y, Position().z};
}

Vec3 BoardViewMover::PositionKeeping(Vec3 point, Vec3 position, float zoom, float margin) const {
    Camera* camera = GetCamera();
    if (!camera || !_w.mainCamera) {
        return position;
    }
    const Vec2 screen = camera->ScreenSize();
    const float unit = UnitsPerPixel(zoom);
    const MainCamera::ScreenBox box = _w.mainCamera->VisibleArea(true);
    // The free area relative to the camera, in world units. A margin wider than half the area
    // puts the point in its middle.
    const float left = (box.left - screen.x * 0.5f) * unit;
    const float right = (box.right - screen.x * 0.5f) * unit;
    const float bottom = (box.bottom - screen.y * 0.5f) * unit;
    const float top = (box.top - screen.y * 0.5f) * unit;
    // The cap makes the two limits below meet. In an area from -4 to 4, a margin of 6 becomes 4
    // and a point at 10 allows only camera x = 10.
    const float mx = std::min(margin, (right - left) * 0.5f);
    const float my = std::min(margin, (top - bottom) * 0.5f);
    Vec3 result = position;
    const float lowX = point.x - (right - mx);  // the point near the right edge
    const float highX = point.x - (left + mx);  // near the left edge
    // With the area from -4 to 4, margin 1 and the point at 10, the limits are 7 and 13: a camera
    // at 5 moves to 7, and one at 9 stays. The min and max keep the clamp valid if rounding swaps
    // limits that are nearly equal.
    result.x = std::clamp(position.x, std::min(lowX, highX), std::max(lowX, highX));
    const float lowY = point.y - (top - my);     // the point near the top edge
    const float highY = point.y - (bottom + my);  // the point near the palette bar
    result.y = std::clamp(position.y, std::min(lowY, highY), std::max(lowY, highY));
    return result;
}

void BoardViewMover::Place(Vec3 position, float zoom) const {
    Camera* camera = GetCamera();
    if (!camera) {
        return;
    }
    // Running glides stop first, or they would carry the camera away from the place set below.
    if (_w.inputController) {
        _w.inputController->StopCameraSequences();
    }
    camera->SetZoom(zoom);
    camera->Object().GetTransform().localPosition = position;
    // This and the background update take no zoom argument, so they come after the camera has its
    // new one.
    if (_w.inputController) {
        _w.inputController->UpdateTargetZoom();
    }
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
    }
    const float alpha = _w.mainCamera ? _w.mainCamera->FadeAlpha(zoom) : 1;
    if (_w.gridMesh) {
        _w.gridMesh->SetAlpha(alpha);
    }
    if (_w.pixelsController) {
        _w.pixelsController->SetPixelsAlpha(alpha);
    }
}
