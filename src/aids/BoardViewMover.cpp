/*
 * Converts between picture cells, world units and camera positions, allowing for the strip at the
 * bottom of the view that the palette bar covers. The zoom is half the view's height in world
 * units, and the bar's pixel height is converted through it. The other methods only compute; Place
 * alone moves the camera, and then updates the parts that depend on the zoom.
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

Vec3 BoardViewMover::CellCentre(int x, int y) const {
    const float w = _w.pixelsController ? static_cast<float>(_w.pixelsController->WidthImage()) : 0;
    const float h =
        _w.pixelsController ? static_cast<float>(_w.pixelsController->HeightImage()) : 0;
    // The picture is centred on the origin with cells one unit apart: at a width of 4, columns 0
    // to 3 lie at x -1.5, -0.5, 0.5 and 1.5.
    return {static_cast<float>(x) - (w - 1) * 0.5f, static_cast<float>(y) - (h - 1) * 0.5f, 0};
}

float BoardViewMover::UnitsPerPixel(float zoom) const {
    Camera* camera = GetCamera();
    const float height = camera ? camera->ScreenSize().y : 0;
    // The view is 2 * zoom units high, so at zoom 10 a screen of 1000 pixels has 0.02 units per
    // pixel. A screen without height gives 0 instead of a division by zero.
    return height > 0 ? zoom * 2 / height : 0;
}

float BoardViewMover::BarHeight(float zoom) const {
    return (_w.colorsPanel ? _w.colorsPanel->Height() : 0) * UnitsPerPixel(zoom);
}

Vec2 BoardViewMover::ViewCentreCell() const {
    const Vec3 p = Position();
    // The bar covers the bottom, so the middle of the free area lies half a bar above the camera.
    // PositionShowing subtracts the same half to go the other way.
    const float y = p.y + BarHeight(Zoom()) * 0.5f;
    const Vec3 origin = CellCentre(0, 0);
    return {p.x - origin.x, y - origin.y};
}

Vec3 BoardViewMover::PositionShowing(Vec3 point, float zoom) const {
    return {point.x, point.y - BarHeight(zoom) * 0.5f, Position().z};
}

Vec3 BoardViewMover::PositionKeeping(Vec3 point, Vec3 position, float zoom, float margin) const {
    Camera* camera = GetCamera();
    if (!camera) {
        return position;
    }
    const float halfHeight = zoom;
    const float halfWidth = zoom * camera->Aspect();
    const float bar = BarHeight(zoom);
    // The free area, relative to the camera: x in [-halfWidth, halfWidth], y from the bar's top
    // to the top of the view. A margin wider than half the area puts the point in its middle.
    const float mx = std::min(margin, halfWidth);
    const float my = std::min(margin, (2 * halfHeight - bar) * 0.5f);
    Vec3 result = position;
    const float left = point.x - (halfWidth - mx);
    const float right = point.x + (halfWidth - mx);
    result.x = std::clamp(position.x, left, right);
    // With zoom 10, a bar of 4, a margin of 2 and the point at y 0, low is -8 and high is 4. At -8
    // the point is 2 units below the top edge, at 4 it is 2 units above the bar.
    const float low = point.y - (halfHeight - my);          // the point near the top edge
    const float high = point.y + (halfHeight - bar - my);   // the point near the bar
    // When the margin fills the whole area both limits meet and rounding can swap them, while
    // std::clamp requires them in order.
    result.y = std::clamp(position.y, std::min(low, high), std::max(low, high));
    return result;
}

void BoardViewMover::Place(Vec3 position, float zoom) const {
    Camera* camera = GetCamera();
    if (!camera) {
        return;
    }
    if (_w.inputController) {
        _w.inputController->StopCameraSequences();
    }
    camera->SetZoom(zoom);
    camera->Object().GetTransform().localPosition = position;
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
