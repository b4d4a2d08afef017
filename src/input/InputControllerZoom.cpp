// The board camera's zoom for the input controller: a step of the wheel or the + and - keys,
// the glide to the target zoom (in proportion on big boards), the springs back into the zoom
// and pan limits, and the labels' fade that follows the zoom.
#include <algorithm>
#include <cmath>

#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "input/BackgroundMover.h"
#include "input/InputController.h"
#include "input/MainCamera.h"

namespace {

float Clamp(float value, float low, float high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

void InputController::ZoomStep(float factor) {
    const float ratio = NotchRatio(factor < 1 ? 1 / factor : factor);
    _targetZoom = ClampScroll(factor < 1 ? _targetZoom / ratio : _targetZoom * ratio);
    StopCameraSequences();
    _zoomAnchored = false;
    _zoomAnim = StartSequence(ZoomAnim());
}

void InputController::KeepUnder(Vec3 world, Vec2 screen) {
    const Vec3 now = ScreenToWorld(screen);
    Vec3& position = CameraPosition();
    position.x -= now.x - world.x;
    position.y -= now.y - world.y;
    UpdateBackgroundPos();
}

void InputController::ApplyZoomFade(float zoom) {
    _alpha = _w.mainCamera ? _w.mainCamera->FadeAlpha(zoom) : 1;
    SetBoardAlpha(_alpha);
}

void InputController::AdjustTargetByWheel() {
    const float notches = GetScene().GetInput().wheel;
    if (notches != 0 && _targetZoom > 0) {
        // The same ratio for every notch, wherever the zoom is.
        _targetZoom =
            ClampScroll(_targetZoom * std::pow(NotchRatio(1 + _w.scrollSensitivity), -notches));
    }
}

void InputController::RestartZoomClamp() {
    StopSequence(_zoomClampAnim);
    _zoomClampAnim = StartSequence(ZoomClampAnim());
}

void InputController::RestartMoveClamp() {
    StopSequence(_moveClampAnim);
    _moveClampAnim = StartSequence(MoveClampAnim());
}

void InputController::StopCameraSequences() {
    StopSequence(_zoomClampAnim);
    StopSequence(_moveClampAnim);
    StopSequence(_zoomAnim);
}

Sequence InputController::ZoomAnim() {
    AdjustTargetByWheel();  // this frame's notches, once
    while (_camera && _camera->Zoom() != _targetZoom) {
        if (!(_targetZoom > 0)) {
            break;  // no limits yet (nothing framed): nothing to glide to
        }
        const float zoom = _camera->Zoom();
        const float rest = _targetZoom - zoom;
        float step = _w.scrollSpeed * Time().deltaTime;
        if (ZoomsInProportion()) {
            // The same ratio each second, in or out, so a notch takes as long at any zoom.
            step = std::max(step, zoom * (1 - std::exp(-BIG_BOARD_GLIDE_RATE * Time().deltaTime)));
        }
        _camera->SetZoom(std::fabs(rest) <= step ? _targetZoom : zoom + std::copysign(step, rest));
        UpdateBackgroundSize();
        ApplyZoomFade(_targetZoom);
        if (_zoomAnchored) {
            KeepUnder(_zoomAnchorWorld, _zoomAnchorScreen);
        }
        co_await NextFrame{};
        // The wheel may go on turning while the zoom glides (over the board a notch starts a
        // fresh glide instead).
        AdjustTargetByWheel();
    }
    RestartZoomClamp();
    RestartMoveClamp();
}

Sequence InputController::ZoomClampAnim() {
    if (!_camera || !_w.mainCamera) {
        co_return;
    }
    const float start = _camera->Zoom();
    _zoomClampTime = 0;
    float goal = start;
    if (start > _w.mainCamera->MaxZoom()) {
        goal = _w.mainCamera->MaxZoom();
    } else if (start < _w.mainCamera->MinZoom()) {
        goal = _w.mainCamera->MinZoom();
    } else {
        co_return;
    }
    while (_zoomClampTime < _zoomClampDuration) {
        _zoomClampTime += Time().unscaledDeltaTime;
        const float u = Clamp(_zoomClampTime / _zoomClampDuration, 0, 1);
        // The last step lands on the limit itself.
        _targetZoom = u >= 1 ? goal : start + (goal - start) * u;
        _camera->SetZoom(_targetZoom);
        UpdateBackgroundSize();
        co_await NextFrame{};
    }
}

Sequence InputController::MoveClampAnim() {
    if (!_camera || !_w.mainCamera) {
        co_return;
    }
    const float cx = _w.mainCamera->GetClampX();
    const float cy = _w.mainCamera->GetClampY();
    const Vec3 start = CameraPosition();
    if (std::fabs(start.x) < cx && std::fabs(start.y) < cy) {
        co_return;
    }
    const Vec3 goal{Clamp(start.x, -cx, cx), Clamp(start.y, -cy, cy), start.z};
    float elapsed = 0;
    while (elapsed < MOVE_CLAMP_DURATION) {
        elapsed += Time().unscaledDeltaTime;
        const float u = Clamp(elapsed / MOVE_CLAMP_DURATION, 0, 1);
        CameraPosition() = u >= 1 ? goal : start + (goal - start) * u;
        UpdateBackgroundPos();
        co_await NextFrame{};
    }
}

// Helpers ------------------------------------------------------------------------------------

bool InputController::ZoomsInProportion() const {
    return _w.mainCamera && _w.mainCamera->MaxZoom() > LINEAR_GLIDE_UP_TO;
}

float InputController::NotchRatio(float ratio) const {
    if (!ZoomsInProportion()) {
        return ratio;
    }
    const float across = _w.mainCamera->MaxZoom() / MainCamera::MIN_ZOOM_APPEAR;
    return std::max(ratio, std::pow(across, 1 / BIG_BOARD_NOTCHES));
}

float InputController::ClampScroll(float zoom) const {
    if (!_w.mainCamera) {
        return zoom;
    }
    return Clamp(zoom, _w.mainCamera->MinZoomScroll(), _w.mainCamera->MaxZoomScroll());
}
