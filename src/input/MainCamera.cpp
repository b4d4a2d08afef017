#include "input/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ModelController.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "input/BackgroundMover.h"
#include "input/InputController.h"

namespace {

// Guards the divisions by a screen side; a size with either side at 0 is rejected.
bool HasArea(Vec2 screen) {
    return screen.x > 0 && screen.y > 0;
}

float Clamp01(float value) {
    return std::max(0.0f, std::min(value, 1.0f));
}

}  // namespace

void MainCamera::Wire(const Wiring& wiring) {
    _w = wiring;
}

// The three events that move the camera are heard only while the component is active, so a
// listener added here needs its matching removal in OnDeactivated.
void MainCamera::OnActivated() {
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&MainCamera::OnLevelSelected>(this));
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&MainCamera::OnClickHelp>(this));
    EventManager::AddListener(Events::LEVEL_COMPLETED,
                              Callback::Of<&MainCamera::OnLevelCompleted>(this));
}

void MainCamera::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&MainCamera::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::CLICK_HELP, Callback::Of<&MainCamera::OnClickHelp>(this));
    EventManager::RemoveListener(Events::LEVEL_COMPLETED,
                                 Callback::Of<&MainCamera::OnLevelCompleted>(this));
}

// A resized window frames the picture as a fresh start at the new size would: the limits are
// computed for the new screen, the zoom keeps its place relative to the picture's default
// zoom, the view keeps its place relative to the visible area's middle, and both are then kept
// inside the limits.
void MainCamera::FitToScreen() {
    if (!_w.camera || !(_imageWidth > 0) || !(_imageHeight > 0)) {
        return;  // nothing framed yet
    }
    const Vec2 screen = _w.camera->ScreenSize();
    const ScreenBox area = VisibleArea(false);
    if (!HasArea(screen) || (screen.x == _framingScreen.x && screen.y == _framingScreen.y &&
                             SameBox(area, _framingArea))) {
        return;
    }
    if (_w.inputController) {
        _w.inputController->StopCameraSequences();
    }
    const float oldDefault = _defaultZoom;
    const float oldZoom = _w.camera->Zoom();
    const Vec2 oldScreen = _framingScreen;
    const Vec2 oldOffset = HasArea(oldScreen) ? _areaOffsetPixels * (2 * oldZoom / oldScreen.y)
                                              : Vec2{};
    ComputeLimits();
    float zoom = oldDefault > 0 ? oldZoom * _defaultZoom / oldDefault : _defaultZoom;
    zoom = std::clamp(zoom, _minZoom, _maxZoom);
    SetZoom(zoom);
    if (_w.inputController) {
        _w.inputController->UpdateTargetZoom();
    }
    Vec3 position = CameraPosition();
    // The visible area's middle moved the framing; the view moves with it.
    const Vec2 offset = AreaOffset(false, zoom);
    _areaOffsetPixels = offset * (screen.y / (2 * zoom));
    position.x += oldOffset.x - offset.x;
    position.y += oldOffset.y - offset.y;
    position.x = std::clamp(position.x, -GetClampX(), GetClampX());
    position.y = std::clamp(position.y, -GetClampY(), GetClampY());
    SetCameraPosition(position);
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
        _w.backgroundMover->UpdatePos();
    }
    SetBoardAlpha(FadeAlpha(zoom));
}

MainCamera::ScreenBox MainCamera::VisibleArea(bool clearOfSides) const {
    Vec2 screen = _w.camera ? _w.camera->ScreenSize() : Vec2{};
    if (!HasArea(screen)) {
        screen = HasArea(_lastScreen) ? _lastScreen : Vec2{1, 1};
    }
    const ScreenBox above{0, std::clamp(PaletteHeight(), 0.0f, screen.y), screen.x, screen.y};
    if (!_visibleArea) {
        return above;
    }
    ScreenBox box = _visibleArea(clearOfSides);
    box.left = std::clamp(box.left, 0.0f, screen.x);
    box.right = std::clamp(box.right, 0.0f, screen.x);
    box.bottom = std::clamp(box.bottom, 0.0f, screen.y);
    box.top = std::clamp(box.top, 0.0f, screen.y);
    // Controls that leave the board less than a quarter of the screen's height or width (a
    // window squeezed flat) frame it as if they were not there.
    if (box.Height() < screen.y * 0.25f) {
        box.bottom = above.bottom;
        box.top = above.top;
    }
    if (box.Width() < screen.x * 0.25f) {
        box.left = above.left;
        box.right = above.right;
    }
    return box.Height() > 0 ? box : above;
}

Vec2 MainCamera::AreaOffset(bool clearOfSides, float zoom) const {
    Vec2 screen = _w.camera ? _w.camera->ScreenSize() : Vec2{};
    if (!HasArea(screen)) {
        if (!HasArea(_lastScreen)) {
            return {};
        }
        screen = _lastScreen;  // a minimised window frames as the last real screen
    }
    const ScreenBox box = VisibleArea(clearOfSides);
    const float unit = 2 * zoom / screen.y;  // world units per pixel
    // Half of what the area leaves on one side beyond the other, in whole pixels: the cells
    // then stand on the pixel grid as they do on the screen's own middle, crisp.
    return {std::round((box.left - (screen.x - box.right)) * 0.5f) * unit,
            std::round((box.bottom - (screen.y - box.top)) * 0.5f) * unit};
}

Vec3 MainCamera::FramedPosition(float zoom) const {
    const Vec3 position = CameraPosition();
    if (!_visibleArea) {
        // Half a palette-bar height above the screen's centre: the middle of what it leaves.
        const Vec3 bottom = Camera::ScreenToWorld({0, 0, 0}, position, zoom, _framingScreen);
        const Vec3 barMiddle =
            Camera::ScreenToWorld({0, PaletteHeight() * 0.5f, 0}, position, zoom, _framingScreen);
        return {0, -std::fabs(barMiddle.y - bottom.y), position.z};
    }
    const Vec2 offset = AreaOffset(false, zoom);
    return {0.0f - offset.x, 0.0f - offset.y, position.z};
}

bool MainCamera::SameBox(const ScreenBox& a, const ScreenBox& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

float MainCamera::Aspect() const {
    if (_w.camera) {
        Vec2 screen = _w.camera->ScreenSize();
        if (HasArea(screen)) {
            return screen.x / screen.y;
        }
    }
    return HasArea(_lastScreen) ? _lastScreen.x / _lastScreen.y : 1.0f;
}

float MainCamera::GetImageZoom() const {
    // The picture with a cell of margin fits the visible area; the zoom is the screen's half
    // height, which is the area's scaled by how much taller the screen is.
    // Without a game screen to ask, the whole screen.
    const ScreenBox box = _visibleArea ? VisibleArea(false) : ScreenBox{};
    Vec2 screen = _w.camera ? _w.camera->ScreenSize() : Vec2{};
    if (!HasArea(screen)) {
        screen = HasArea(_lastScreen) ? _lastScreen : Vec2{1, 1};
    }
    const bool fits = _visibleArea && box.Width() > 0 && box.Height() > 0;
    const float aspect = fits ? box.Width() / box.Height() : Aspect();
    const float tall = fits ? screen.y / box.Height() : 1;
    const float h = _imageHeight * 0.5f + 1;
    if (_imageWidth > h * aspect * 2) {
        return (_imageWidth * 0.5f + 1) / aspect * tall;
    }
    return h * tall;
}

float MainCamera::GetClampX() const {
    const float zoom = _w.camera ? _w.camera->Zoom() : 0;
    return zoom * Aspect() * 0.5f + _imageWidth * 0.5f;
}

float MainCamera::GetClampY() const {
    const float zoom = _w.camera ? _w.camera->Zoom() : 0;
    return zoom * 0.5f + _imageHeight * 0.5f;
}

// The stricter of two fades wins. At zoom 10 the zoom fade gives 1, but on a screen 220 pixels
// high a cell is 220 / 20 = 11 pixels, so the size fade gives (11 - 9) / 4 = 0.5 and that is
// returned.
float MainCamera::FadeAlpha(float zoom) const {
    const float byZoom = FadeAlpha(zoom, _minZoomAppear, _maxZoomAppear);
    const int height = GetScene().GetServices().screen.height;
    if (height <= 0 || !(zoom > 0)) {
        return byZoom;
    }
    // One world unit is one cell; the camera shows 2 * zoom of them over the screen's height.
    const float cell = static_cast<float>(height) / (2 * zoom);
    const float bySize = Clamp01((cell - LEGIBLE_FROM) / (LEGIBLE_AT - LEGIBLE_FROM));
    return std::min(byZoom, bySize);
}

float MainCamera::FadeAlpha(float zoom, float minAppear, float maxAppear) {
    if (maxAppear == minAppear) {
        return 1;
    }
    // Falls in a straight line between the limits: zoom 14.5 between 11 and 18 gives 0.5.
    return 1 - Clamp01((zoom - minAppear) / (maxAppear - minAppear));
}

float MainCamera::PaletteHeight() const {
    return _w.colorsPanel ? _w.colorsPanel->Height() : 0;
}

void MainCamera::SetBoardAlpha(float alpha) {
    if (_w.gridMesh) {
        _w.gridMesh->SetAlpha(alpha);
    }
    if (_w.pixelsController) {
        _w.pixelsController->SetPixelsAlpha(alpha);
    }
}

void MainCamera::ComputeLimits() {
    Vec2 screen = _w.camera ? _w.camera->ScreenSize() : Vec2{};
    if (HasArea(screen)) {
        _lastScreen = screen;
    } else {
        // A minimised window reports no area; the limits keep to the last real screen.
        Log::Warning(
            FormatText("The screen has no area ({0} x {1}); the zoom limits use the last "
                       "screen with one",
                       {std::to_string(static_cast<int>(screen.x)),
                        std::to_string(static_cast<int>(screen.y))}));
        screen = HasArea(_lastScreen) ? _lastScreen : Vec2{1, 1};
    }
    _framingScreen = screen;
    _framingArea = VisibleArea(false);
    const float aspect = screen.x / screen.y;

    _defaultZoom = GetImageZoom();
    if (_visibleArea) {
        // A picture opens with its cells a whole number of pixels wide (a little farther out
        // than the fit when need be), so every cell of a colour looks the same, crisp.
        const float openStep = std::floor(screen.y / (2 * _defaultZoom * OPEN_ZOOM_FACTOR));
        if (openStep >= 1) {
            _defaultZoom = screen.y / (2 * openStep) / OPEN_ZOOM_FACTOR;
        }
    }
    _maxZoom = std::max(_defaultZoom * MAX_ZOOM_FACTOR, MAX_ZOOM_FLOOR);
    // A square screen counts as portrait.
    _minZoom = screen.y < screen.x ? MIN_ZOOM : MIN_ZOOM / aspect;
    _minZoomScroll = _minZoom * MIN_ZOOM_SCROLL_FACTOR;
    _maxZoomScroll = _maxZoom * MAX_ZOOM_SCROLL_FACTOR;
    _minZoomAppear = MIN_ZOOM_APPEAR;
    _maxZoomAppear = MAX_ZOOM_APPEAR;
}

void MainCamera::StopCameraSequences() {
    // A completion zoom or a wheel zoom and its clamps still running from the last picture
    // would pull the new one away from its framing.
    StopSequence(_zoomAnim);
    if (_w.inputController) {
        _w.inputController->StopCameraSequences();
    }
}

void MainCamera::SetZoom(float zoom) {
    if (_w.camera) {
        _w.camera->SetZoom(zoom);
    }
}

Vec3 MainCamera::CameraPosition() const {
    return _w.camera ? _w.camera->Object().GetTransform().localPosition : Vec3{};
}

void MainCamera::SetCameraPosition(Vec3 position) {
    if (_w.camera) {
        _w.camera->Object().GetTransform().localPosition = position;
    }
}

void MainCamera::OnLevelSelected() {
    if (!_w.camera) {
        Log::Error("The board camera is missing; the picture is not framed");
        return;
    }
    StopCameraSequences();
    if (_w.modelController) {
        _imageWidth = static_cast<float>(_w.modelController->ImageWidth());
        _imageHeight = static_cast<float>(_w.modelController->ImageHeight());
    }
    ComputeLimits();
    const float progress =
        _w.modelController ? _w.modelController->Data().CurrentImageProgress() : 0;
    SetZoom(progress == 1.0f ? _maxZoom : _defaultZoom * OPEN_ZOOM_FACTOR);
    if (_w.inputController) {
        _w.inputController->UpdateTargetZoom();
    }
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
    }

    // The picture's centre goes to the middle of the visible board area.
    const float zoom = _w.camera->Zoom();
    SetCameraPosition(FramedPosition(zoom));
    _areaOffsetPixels = HasArea(_framingScreen)
                            ? AreaOffset(false, zoom) * (_framingScreen.y / (2 * zoom))
                            : Vec2{};

    StartSequence(FadeNextFrame());
}

void MainCamera::OnClickHelp() {
    if (!_w.camera) {
        Log::Error("The board camera is missing; the tutorial picture is not framed");
        return;
    }
    StopCameraSequences();
    _imageWidth = TUTORIAL_WIDTH;
    _imageHeight = TUTORIAL_HEIGHT;
    ComputeLimits();
    const float aspect = Aspect();
    SetZoom(aspect > TUTORIAL_WIDE_ASPECT ? TUTORIAL_WIDE_ZOOM : TUTORIAL_NARROW_WIDTH / aspect);
    if (_w.inputController) {
        _w.inputController->UpdateTargetZoom();
    }
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
    }
    SetCameraPosition({0, TUTORIAL_CAMERA_Y, CameraPosition().z});
    _areaOffsetPixels = HasArea(_framingScreen) ? AreaOffset(false, _w.camera->Zoom()) *
                                                      (_framingScreen.y / (2 * _w.camera->Zoom()))
                                                : Vec2{};
    StartSequence(FadeNextFrame());
}

void MainCamera::OnLevelCompleted() {
    // Two runs at once would both write the camera's zoom and position.
    StopSequence(_zoomAnim);
    _zoomAnim = StartSequence(ToCompleteZoom());
}

Sequence MainCamera::FadeNextFrame() {
    co_await NextFrame{};
    if (_w.camera) {
        SetBoardAlpha(FadeAlpha(_w.camera->Zoom()));
    }
}

Sequence MainCamera::ToCompleteZoom() {
    if (!_w.camera) {
        co_return;
    }
    const float start = _w.camera->Zoom();
    const Vec3 startPos = CameraPosition();
    const Vec3 end{0, 0, startPos.z};
    _elapsedTimeZoom = 0;
    while (_elapsedTimeZoom < COMPLETE_ZOOM_DURATION) {
        _elapsedTimeZoom += Time().unscaledDeltaTime;
        _timeZoom = _elapsedTimeZoom / COMPLETE_ZOOM_DURATION;
        const float u = Clamp01(_timeZoom);
        SetZoom(start + u * (_maxZoom - start));
        SetCameraPosition(startPos + (end - startPos) * u);
        if (_w.backgroundMover) {
            _w.backgroundMover->UpdateSize();
        }
        SetBoardAlpha(FadeAlpha(_w.camera->Zoom()));
        co_await NextFrame{};
    }
    SetZoom(_maxZoom);
    SetCameraPosition(end);
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
    }
    if (_w.inputController) {
        _w.inputController->UpdateTargetZoom();
    }
}
