/*
 * Turns each frame's touches, mouse buttons and wheel into strokes, taps, fills, pans and zooms of
 * the board. OnFrame picks one path by the number of touches: one finger draws, fills or drags,
 * two pan and zoom, more cancel the gesture, and none leaves the frame to the mouse; the keyboard
 * follows. Flags such as `_isTouching`, `_strokeOpen` and `_fillTapArmed` tie a press to its later
 * moves and release, so EnableInput and DisableInput clear them. Screen positions pass through
 * ScreenToWorld before they reach the stitches or the camera, and a pan tells the background to
 * follow.
 */
#include "input/InputController.h"

#include <algorithm>
#include <cmath>

#include "board/ColorsPanel.h"
#include "board/GridMesh.h"
#include "board/PixelsController.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "input/BackgroundMover.h"
#include "input/MainCamera.h"
#include "localization/LocalizationController.h"

namespace {

// Movements below this squared length are no movement.
constexpr float STILL = 1e-10f;

// Compared with STILL without taking a root: a squared length of 1e-10 stands for a movement of
// 1e-5.
float SquaredLength(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

float Length(Vec2 v) {
    return std::sqrt(SquaredLength(v));
}

// A cancelled touch counts as finished, so a pinch that loses a finger ends the same way as one
// whose finger is lifted.
bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

}  // namespace

void InputController::Wire(const Wiring& wiring) {
    _w = wiring;
}

void InputController::OnCreated() {
    _eventSystem = UiSystem::ForScene(GetScene());
    // May be null. OnFrame then skips the touch and mouse paths, which is why their helpers can
    // use the pointer unchecked.
    _camera = _w.mainCamera ? _w.mainCamera->GetCamera() : nullptr;
    if (!_camera) {
        Log::Error("Pointer input has no board camera; touches and the mouse do nothing");
    }
    _currentTool = Tool::Pen;
}

void InputController::OnActivated() {
    EventManager::AddListener(Events::CLICK_PEN, Callback::Of<&InputController::OnClickPen>(this));
    EventManager::AddListener(Events::CLICK_HAND,
                              Callback::Of<&InputController::OnClickHand>(this));
    EventManager::AddListener(Events::CLICK_FILL,
                              Callback::Of<&InputController::OnClickFill>(this));
    EventManager::AddListener(Events::CLICK_PLUS,
                              Callback::Of<&InputController::OnClickPlus>(this));
    EventManager::AddListener(Events::CLICK_MINUS,
                              Callback::Of<&InputController::OnClickMinus>(this));
    EventManager::AddListener(Events::CLICK_MENU,
                              Callback::Of<&InputController::OnClickMenu>(this));
    EventManager::AddListener(Events::CLICK_HELP,
                              Callback::Of<&InputController::OnClickHelp>(this));
}

void InputController::OnDeactivated() {
    EventManager::RemoveListener(Events::CLICK_PEN,
                                 Callback::Of<&InputController::OnClickPen>(this));
    EventManager::RemoveListener(Events::CLICK_HAND,
                                 Callback::Of<&InputController::OnClickHand>(this));
    EventManager::RemoveListener(Events::CLICK_FILL,
                                 Callback::Of<&InputController::OnClickFill>(this));
    EventManager::RemoveListener(Events::CLICK_PLUS,
                                 Callback::Of<&InputController::OnClickPlus>(this));
    EventManager::RemoveListener(Events::CLICK_MINUS,
                                 Callback::Of<&InputController::OnClickMinus>(this));
    EventManager::RemoveListener(Events::CLICK_MENU,
                                 Callback::Of<&InputController::OnClickMenu>(this));
    EventManager::RemoveListener(Events::CLICK_HELP,
                                 Callback::Of<&InputController::OnClickHelp>(this));
}

void InputController::EnableInput() {
    // A finger still down from before, say on the button that led here, must not draw. OnFrame
    // lifts this once no touch is left or a new one begins. A mouse button still held is ignored
    // too: with `_wasLMBDown` false, only a fresh press starts a stroke.
    _ignoreHeldTouches = true;
    _wasLMBDown = false;
    _strokeOpen = false;
    _fillTapArmed = false;
    _lastTouchCount = 0;
    _wasRMBDown = false;
    _isTouching = false;
    SetEnabled(true);
}

// Drops a half-finished gesture instead of completing it: no stitch or fill follows, and no flag
// survives to be taken for a press when input returns.
void InputController::DisableInput() {
    _wasLMBDown = false;
    _strokeOpen = false;
    _fillTapArmed = false;
    _lastTouchCount = 0;
    _wasRMBDown = false;
    _isTouching = false;
    SetEnabled(false);
}

void InputController::OnLevelSelected() {
    _currentTool = Tool::Pen;
}

// `_targetZoom` is a separate value that does not follow the camera by itself, so it has to be
// refreshed after the zoom was set from elsewhere.
void InputController::UpdateTargetZoom() {
    if (_camera) {
        _targetZoom = _camera->Zoom();
    }
}

void InputController::OnClickPen() {
    _currentTool = Tool::Pen;
}

void InputController::OnClickHand() {
    _currentTool = Tool::Hand;
}

void InputController::OnClickFill() {
    _currentTool = Tool::Fill;
}

void InputController::OnClickPlus() {
    // The reciprocal of the factor used for zooming out, so one step each way multiplies to 1.
    ZoomStep(1 / ZOOM_STEP);
}

void InputController::OnClickMinus() {
    ZoomStep(ZOOM_STEP);
}

void InputController::OnClickMenu() {
    // Leaving for the menu freezes the view: a wheel zoom still gliding would otherwise go on
    // moving the hidden board's camera.
    StopCameraSequences();
}

void InputController::OnClickHelp() {
    _currentTool = Tool::Pen;
}

// The board ----------------------------------------------------------------------------------

void InputController::DrawLine(Vec3 from, Vec3 to) {
    if (_w.pixelsController) {
        _w.pixelsController->DrawLine(from, to);
    }
}

void InputController::FillAt(Vec3 at) {
    if (_w.pixelsController) {
        _w.pixelsController->FillAt(at);
    }
}

void InputController::SetBoardAlpha(float alpha) {
    if (_w.gridMesh) {
        _w.gridMesh->SetAlpha(alpha);
    }
    if (_w.pixelsController) {
        _w.pixelsController->SetPixelsAlpha(alpha);
    }
}

void InputController::SetColorPalette(int index) {
    if (_w.colorsPanel) {
        _w.colorsPanel->SetColorPalette(index);
    }
}

// Without a panel the height is 0, and the wheel zoom then works down to the bottom edge of the
// screen.
float InputController::PaletteHeight() const {
    return _w.colorsPanel ? _w.colorsPanel->Height() : 0;
}

// Per frame ----------------------------------------------------------------------------------

void InputController::OnFrame() {
    const InputState& input = GetScene().GetInput();
    // A press of the pointer between two letters keeps them from making a two-letter label.
    if (input.IsPressed(MouseButton::Left) || input.IsPressed(MouseButton::Right) ||
        std::any_of(input.touches.begin(), input.touches.end(),
                    [](const Touch& t) { return t.phase == TouchPhase::Began; })) {
        _labelTyping.Reset();
    }
    // One new touch ends the ignoring for all of them: if a second finger lands beside a held one,
    // both count from this frame on, as a pinch.
    if (_ignoreHeldTouches &&
        (input.touches.empty() ||
         std::any_of(input.touches.begin(), input.touches.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; }))) {
        _ignoreHeldTouches = false;
    }
    if (_camera && _ignoreHeldTouches) {
        _lastTouchCount = input.touches.size();
    } else if (_camera) {
        // The mouse is read only in frames without a touch, so the two never drive the shared
        // stroke and fill flags in the same frame.
        if (input.touches.size() == 1) {
            OneTouch(input);
        } else if (input.touches.size() == 2) {
            TwoTouches(input);
        } else if (input.touches.size() > 2) {
            // Three fingers are no gesture of the board.
            _isTouching = false;
            _fillTapArmed = false;
            _strokeOpen = false;
        } else {
            MouseControl(input);
        }
        // Stored after the handlers have run, because TwoTouches compares it as the count of the
        // previous frame.
        _lastTouchCount = input.touches.size();
    }
    // Runs without a camera and while held touches are ignored, too.
    KeyboardControl();
}

void InputController::OneTouch(const InputState& input) {
    _touchFirst = input.touches[0];
    const TouchPhase phase = _touchFirst.phase;
    // After a pinch the finger left down is ignored until it is lifted (or lost) or a new touch
    // begins.
    if (_wasSecondTouch && phase != TouchPhase::Began && !IsFinished(phase)) {
        return;
    }
    _wasSecondTouch = false;

    const Vec2 position = _touchFirst.position;
    const bool overUi = IsOverUi(_touchFirst.fingerId);
    switch (phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (phase == TouchPhase::Began) {
                if (!overUi && _currentTool == Tool::Hand) {
                    StartTouchDrag();
                }
                // Armed only by a touch that begins off the interface with the fill tool chosen. A
                // finger that slides from a button onto the board, or a tool changed under a
                // resting finger, therefore does not fill.
                _fillTapArmed = !overUi && _currentTool == Tool::Fill;
                _touchFirstPrev = position;
            } else if (phase == TouchPhase::Moved) {
                // With one finger, StartTouchDrag runs only for the hand tool off the interface,
                // so a touch that began on a button does not pan. The pan needs last frame's
                // position and so comes before `_touchFirstPrev` is overwritten.
                if (SquaredLength(_touchFirst.deltaPosition) >= STILL && _isTouching) {
                    PanByFinger(position, _touchFirstPrev);
                }
            }
            _touchFirstPrev = position;
            // With the pen, a touch stitches in its very first frame: StrokeFrom sets the starting
            // point and StrokeTo draws from it at once. After a pause over the interface, StrokeTo
            // begins at its own point, so no line joins where the finger left the board and where
            // it came back. The fill tool passes through here without drawing and waits for the
            // lift.
            if (_currentTool != Tool::Hand && !overUi) {
                if (phase == TouchPhase::Began) {
                    StrokeFrom(_touchFirst.startPosition);  // it may have moved since
                }
                StrokeTo(position);
            } else {
                _strokeOpen = false;  // over the interface the stroke pauses
            }
            break;
        case TouchPhase::Ended: {
            const double held = Time().realtimeSinceStartup - _touchFirstStartTime;
            const float travelled = Length(position - _touchFirstStartPos);
            if (held <= _maxDurationForTap && travelled <= _maxDistanceForTap && _isTouching &&
                _currentTool != Tool::Hand && !overUi) {
                StitchAt(position);
            }
            // The fill stitches at a tap: a touch that stayed near where it began.
            if (_fillTapArmed && !overUi && _currentTool == Tool::Fill &&
                Length(position - _touchFirst.startPosition) <= _maxDistanceForTap) {
                // Only the straight distance between press and lift counts: a long press fills as
                // well, and so does a finger that wandered off and came back.
                FillAt(ScreenToWorld(position));
            }
            _fillTapArmed = false;
            _isTouching = false;
            _strokeOpen = false;
            FinishTouchRelease();
            break;
        }
        case TouchPhase::Cancelled:
            // A lost touch ends the gesture like a lifted one, so the next one starts clean.
            _fillTapArmed = false;
            _isTouching = false;
            _strokeOpen = false;
            FinishTouchRelease();
            break;
    }
}

void InputController::TwoTouches(const InputState& input) {
    // Makes OneTouch ignore the finger that stays down after the pinch, which would otherwise
    // start drawing in the middle of the board.
    _wasSecondTouch = true;
    _strokeOpen = false;
    _fillTapArmed = false;  // two fingers pan and zoom
    _touchFirst = input.touches[0];
    _touchSecond = input.touches[1];
    const Vec2 first = _touchFirst.position;
    const Vec2 second = _touchSecond.position;

    // Any other count of fingers in the last frame (a third one lifted, one of two lifted and
    // put back) makes this a new beginning: the positions kept from then are stale.
    if (_touchFirst.phase == TouchPhase::Began || _touchSecond.phase == TouchPhase::Began ||
        _lastTouchCount != 2) {
        StartTouchDrag();
        // With the previous positions equal to the current ones, this frame measures neither zoom
        // nor movement, so the view does not jump.
        _touchFirstPrev = first;
        _touchSecondPrev = second;
    }

    const bool firstDone = IsFinished(_touchFirst.phase);
    const bool secondDone = IsFinished(_touchSecond.phase);
    if (!firstDone && !secondDone) {
        _isTouching = true;
        // The board point under the fingers' midpoint stays under it: the pinch zooms about it
        // and the view pans as the midpoint moves.
        const Vec2 previousMiddle = (_touchFirstPrev + _touchSecondPrev) * 0.5f;
        const Vec2 middle = (first + second) * 0.5f;
        const float previousDistance = Length(_touchFirstPrev - _touchSecondPrev);
        const float currentDistance = Length(first - second);
        // The checks for zero protect the division below and keep a previous distance of 0 from
        // producing a zoom of 0.
        const bool zooms =
            previousDistance != currentDistance && currentDistance > 0 && previousDistance > 0;
        if (zooms || SquaredLength(middle - previousMiddle) >= STILL) {
            // Read before SetZoom, while the camera still matches the previous midpoint; after the
            // zoom the same screen point would give another board point.
            _currentPinchPosition = ScreenToWorld(previousMiddle);
            _pinchCenter = {middle.x, middle.y, 0};
            if (zooms) {
                // Spreading the fingers lowers the value: at zoom 10, going from 100 to 200 pixels
                // apart gives 10 * 100 / 200 = 5, which is then clamped.
                const float zoom =
                    ClampScroll(_camera->Zoom() * previousDistance / currentDistance);
                _camera->SetZoom(zoom);
                // Read back from the camera, so the target equals what the camera actually holds.
                _targetZoom = _camera->Zoom();
                UpdateBackgroundSize();
                ApplyZoomFade(_targetZoom);
            }
            KeepUnder(_currentPinchPosition, middle);
            _newPinchPosition = ScreenToWorld(middle);
        }
        _touchFirstPrev = first;
        _touchSecondPrev = second;
        return;
    }

    RestartZoomClamp();
    // With the hand tool and one finger still down, the move clamp waits for the last lift, where
    // FinishTouchRelease restarts it. That method does so for the hand only, so the other tools
    // have to restart it here.
    if (_currentTool != Tool::Hand || (firstDone && secondDone)) {
        _isTouching = false;
        RestartMoveClamp();
    }
    EventManager::TriggerEvent(Events::POINTER_UP);
}

void InputController::StartTouchDrag() {
    _touchFirstStartPos = _touchFirst.position;
    _touchFirstStartTime = Time().realtimeSinceStartup;
    _isTouching = true;
    // A move still running from the last release would otherwise pull the camera against the
    // fingers.
    StopSequence(_moveClampAnim);
}

void InputController::FinishTouchRelease() {
    if (_currentTool == Tool::Hand) {
        RestartMoveClamp();
    }
    EventManager::TriggerEvent(Events::POINTER_UP);
}

void InputController::PanByFinger(Vec2 position, Vec2 previous) {
    const Vec2 moved = position - previous;
    // Subtracting the world point of the screen's origin removes the camera's own position and
    // leaves a pure displacement. If a pixel spans 0.02 units, a move of 50 pixels to the right
    // gives 1, wherever the camera stands; the camera then goes 1 to the left and the board
    // follows the finger.
    const Vec3 worldMoved = ScreenToWorld(moved) - ScreenToWorld({0, 0});
    CameraPosition() = CameraPosition() - worldMoved;
    UpdateBackgroundPos();
}

void InputController::StitchAt(Vec2 screen) {
    const Vec3 world = ScreenToWorld(screen);
    if (_currentTool == Tool::Pen) {
        // A line with equal ends covers just the point under the pointer; z is set to 0 for the
        // board's plane.
        DrawLine({world.x, world.y, 0}, {world.x, world.y, 0});
    }
}

// Only remembers the point. The next StrokeTo draws from it, so a pointer pressed at one place and
// already seen at another in the same frame still gets the whole segment.
void InputController::StrokeFrom(Vec2 screen) {
    const Vec3 world = ScreenToWorld(screen);
    _strokeLast = {world.x, world.y, 0};
    _strokeOpen = true;
}

void InputController::StrokeTo(Vec2 screen) {
    if (_currentTool != Tool::Pen) {
        return;
    }
    const Vec3 world = ScreenToWorld(screen);
    const Vec3 to{world.x, world.y, 0};
    // The segment from the last sample: a pointer faster than a cell a frame leaves no gap.
    DrawLine(_strokeOpen ? _strokeLast : to, to);
    _strokeLast = to;
    _strokeOpen = true;
}

void InputController::MouseControl(const InputState& input) {
    const Vec2 mouse = input.mousePosition;
    const bool overUi = IsOverUi(UiSystem::MOUSE_POINTER_ID);
    const bool hand = _currentTool == Tool::Hand;

    // A press over the interface leaves `_wasLMBDown` false, so dragging from a panel onto the
    // board neither draws nor pans.
    if (input.IsPressed(MouseButton::Left) && !overUi) {
        _wasLMBDown = true;
        _fillTapArmed = _currentTool == Tool::Fill;
        if (hand) {
            StartMouseDrag(mouse);
        } else {
            // The stroke starts where the button went down, wherever the mouse is now.
            StrokeFrom(input.mousePressPosition[static_cast<size_t>(MouseButton::Left)]);
        }
    }
    if (input.IsReleased(MouseButton::Left)) {
        const float dx = _mouseStartScreen.x - mouse.x;
        const float dy = _mouseStartScreen.y - mouse.y;
        if (_wasLMBDown && !overUi && dx * dx + dy * dy < CLICK_FAULTY && !hand) {
            StitchAt(mouse);
        }
        const Vec2 press = input.mousePressPosition[static_cast<size_t>(MouseButton::Left)];
        if (_fillTapArmed && _wasLMBDown && !overUi && _currentTool == Tool::Fill &&
            Length(mouse - press) <= _maxDistanceForTap) {
            // The press is handled earlier in the same call, so a click that goes down and up
            // within one frame arrives here armed.
            FillAt(ScreenToWorld(mouse));
        }
        _fillTapArmed = false;
        _wasLMBDown = false;
        _strokeOpen = false;
        if (hand) {
            RestartMoveClamp();
        }
        // Sent for any release of the left button, even when the press did not start on the board;
        // a zoom button held by the mouse relies on it when the pointer has slid off.
        EventManager::TriggerEvent(Events::POINTER_UP);
    }
    // The right button pans with either tool; the middle one does the same, as on most desktop
    // drawing programs.
    if ((input.IsPressed(MouseButton::Right) || input.IsPressed(MouseButton::Middle)) && !overUi) {
        _wasRMBDown = true;
        StartMouseDrag(mouse);
    }
    if (input.IsReleased(MouseButton::Right) || input.IsReleased(MouseButton::Middle)) {
        _wasRMBDown = false;
        RestartMoveClamp();
    }
    if (_wasRMBDown) {
        MoveMouseDrag(mouse);
    }
    if (_wasLMBDown) {
        if (hand) {
            MoveMouseDrag(mouse);
        } else {
            StrokeTo(mouse);
        }
    }

    if (input.wheel != 0) {
        _mousePosition = {mouse.x, mouse.y, 0};
        const ScreenInfo& screen = GetScene().GetServices().screen;
        // Leaves out the palette's band and positions outside the window. With a palette 200
        // pixels high, a wheel turn at y = 150 does nothing and one at y = 200 zooms.
        const bool overBoard = mouse.x >= 0 && mouse.x <= static_cast<float>(screen.width) &&
                               mouse.y >= PaletteHeight() &&
                               mouse.y <= static_cast<float>(screen.height);
        if (overBoard) {
            // Must come before the anchor is read: a glide still running would move the camera on,
            // and the stored board point would no longer be the one under the mouse.
            StopCameraSequences();
            // The board point under the mouse stays under it, as in any desktop viewer.
            _zoomAnchored = true;
            _zoomAnchorScreen = mouse;
            _zoomAnchorWorld = ScreenToWorld(mouse);
            _zoomAnim = StartSequence(ZoomAnim());
        }
    }
}

void InputController::StartMouseDrag(Vec2 mouse) {
    _mousePosition = {mouse.x, mouse.y, 0};
    _mouseStart = ScreenToWorld(mouse);
    _mouseStartScreen = {mouse.x, mouse.y, 0};
    StopSequence(_moveClampAnim);
}

void InputController::MoveMouseDrag(Vec2 mouse) {
    // The world point grabbed at the press stays under the pointer.
    _mousePosition = {mouse.x, mouse.y, 0};
    // Measured afresh from the grabbed point, so errors do not add up from frame to frame. Grabbed
    // at x = 3 with the pointer now over x = 5, the direction is -2; the camera moves 2 to the
    // left and the pointer is over 3 again.
    _dragDirection = _mouseStart - ScreenToWorld(mouse);
    CameraPosition() = CameraPosition() + _dragDirection;
    UpdateBackgroundPos();
}

// Zoom ---------------------------------------------------------------------------------------

bool InputController::IsOverUi(int64_t pointerId) {
    // Looked up again for as long as none was found at creation. Until one exists nothing counts
    // as covered, and presses go to the board.
    if (!_eventSystem) {
        _eventSystem = UiSystem::ForScene(GetScene());
    }
    UiSystem* ui = _eventSystem.Get();
    return ui != nullptr && ui->IsPointerOverUi(pointerId);
}

// Needs a camera, as does CameraPosition; the pointer is not checked here.
Vec3 InputController::ScreenToWorld(Vec2 screen) const {
    return _camera->ScreenToWorld({screen.x, screen.y, 0});
}

// Hands out a reference, so assigning to it moves the camera at once. Nothing is notified by that,
// so the drag methods call UpdateBackgroundPos right after.
Vec3& InputController::CameraPosition() {
    return _camera->Object().GetTransform().localPosition;
}

void InputController::UpdateBackgroundSize() {
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdateSize();
    }
}

// Enough for a pan only; a zoom change alters the texture repeat and needs UpdateBackgroundSize.
void InputController::UpdateBackgroundPos() {
    if (_w.backgroundMover) {
        _w.backgroundMover->UpdatePos();
    }
}
