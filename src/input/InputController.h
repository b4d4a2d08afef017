// The board's pointer input: turns touches and mouse actions over the board into stitches,
// camera pans and camera zooms, and runs the palette and tool keys in the same per-frame call.
// It holds the current tool (Pen stitches, Hand pans, Fill stitches a colour's patch at a tap),
// zooms smoothly with the wheel and the zoom buttons, and springs the view back inside the camera's
// limits after a gesture. It never changes a cell itself: it asks the board to stitch at a world
// point. It is active only while the game screen takes input; GameManager switches it on and off.
// The scene owns it.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"
#include "engine/input/InputState.h"
#include "input/KeyButton.h"
#include "input/LabelTyping.h"
#include "input/MyKeyCodes.h"

class BackgroundMover;
class Camera;
class ColorsPanel;
class GridMesh;
class LocalizationController;
class MainCamera;
class PixelsController;
class UiSystem;

enum class Tool : int32_t { Pen = 0, Hand = 1, Fill = 2 };

class InputController : public Component {
public:
    static constexpr int MOUSE_LEFT_BUTTON = 0;
    static constexpr int MOUSE_RIGHT_BUTTON = 1;
    // A left release within this squared distance (screen pixels) of its press is a click.
    static constexpr float CLICK_FAULTY = 2.0f;
    // One press of a zoom button (or the + and - keys) divides or multiplies the target
    // half-height by this factor: every step looks the same at any zoom.
    static constexpr float ZOOM_STEP = 1.25f;
    static constexpr float MOVE_CLAMP_DURATION = 0.3f;
    // Boards whose widest view is beyond this half-height (larger than any shipped picture)
    // zoom in proportion: the glide moves at a fixed ratio per second, and a notch or a step
    // takes at least the ratio that crosses from the widest view to the labels' zoom in
    // BIG_BOARD_NOTCHES. Smaller boards keep the linear glide at scrollSpeed.
    static constexpr float LINEAR_GLIDE_UP_TO = 160.0f;
    static constexpr float BIG_BOARD_NOTCHES = 8.0f;
    static constexpr float BIG_BOARD_GLIDE_RATE = 4.0f;  // e-folds of zoom per second

    // What the scene gives pointer input.
    struct Wiring {
        MainCamera* mainCamera = nullptr;
        PixelsController* pixelsController = nullptr;
        GridMesh* gridMesh = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        BackgroundMover* backgroundMover = nullptr;
        LocalizationController* localizationController = nullptr;
        KeyButton buttonPen{};  // the game screen's tool buttons, which keys 1 and 2 stand for
        KeyButton buttonHand{};
        KeyButton buttonFill{};           // key 3
        float scrollSpeed = 18;           // world units per second the wheel zoom moves at
        float scrollSensitivity = 0.15f;  // the target shrinks by 1 + this per notch away
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // The tool the board's pointer uses now; Pen at creation and for every opened level.
    Tool CurrentTool() const { return _currentTool; }
    // Whether the fill tool's button stands offered now (switched on in the aids, and never
    // while the tutorial holds it back); its key and the controller skip it otherwise.
    bool FillOffered() const { return _w.buttonFill.IsEnabled(); }
    // Forgets held buttons and gestures, then takes pointer, key and event input.
    void EnableInput();
    // Forgets held buttons and gestures, then takes no input; running animations go on.
    void DisableInput();
    // A level was opened: it starts with the Pen.
    void OnLevelSelected();
    // The camera keeper set the zoom itself: zooming now aims at it.
    void UpdateTargetZoom();
    // Stops the wheel or button zoom and both clamp slides (a new picture is framed).
    void StopCameraSequences();

    // The palette and tool keys, once per frame while active.
    void KeyboardControl();
    // One press: a palette or tool key, or a zoom step; none with Control held.
    void KeyboardKey(const KeyEvent& e);
    // The action of one key index: a tool button's click, or a palette entry.
    void KeyboardSelect(int index);

    // The half-height zooming aims at.
    float TargetZoom() const { return _targetZoom; }
    // A touch drag or pinch is in progress.
    bool IsTouching() const { return _isTouching; }
    // The alpha last given to the labels and grid lines.
    float Alpha() const { return _alpha; }

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

    // The calls into the board, one place each, so tests can stand in for the board.
    // Stitches every cell the segment from `from` to `to` (world points) crosses; a tap is a
    // segment of no length.
    virtual void DrawLine(Vec3 from, Vec3 to);
    // The fill tool's tap at the world point `at`.
    virtual void FillAt(Vec3 at);
    virtual void SetBoardAlpha(float alpha);
    virtual void SetColorPalette(int index);
    virtual float PaletteHeight() const;

private:
    void OnClickPen();
    void OnClickHand();
    void OnClickFill();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickMenu();
    void OnClickHelp();

    void OneTouch(const InputState& input);
    void TwoTouches(const InputState& input);
    void MouseControl(const InputState& input);
    void StartTouchDrag();
    void FinishTouchRelease();
    void PanByFinger(Vec2 position, Vec2 previous);
    void StitchAt(Vec2 screen);
    void StrokeFrom(Vec2 screen);
    void StrokeTo(Vec2 screen);
    void StartMouseDrag(Vec2 mouse);
    void MoveMouseDrag(Vec2 mouse);
    void ZoomStep(float factor);
    void ApplyZoomFade(float zoom);
    // Moves the camera so that world point `world` is under screen point `screen` again.
    void KeepUnder(Vec3 world, Vec2 screen);
    void AdjustTargetByWheel();
    void RestartZoomClamp();
    void RestartMoveClamp();
    bool IsOverUi(int64_t pointerId);
    float ClampScroll(float zoom) const;
    // Whether this board zooms in proportion (see LINEAR_GLIDE_UP_TO).
    bool ZoomsInProportion() const;
    // The ratio of one notch or step of at least `ratio`, grown on big boards.
    float NotchRatio(float ratio) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec3& CameraPosition();
    void UpdateBackgroundSize();
    void UpdateBackgroundPos();

    Sequence ZoomAnim();
    Sequence ZoomClampAnim();
    Sequence MoveClampAnim();

    // Scene references.
    Wiring _w;

    // Tuning.
    float _maxDistanceForTap = 40;
    float _maxDurationForTap = 0.4f;
    float _zoomClampDuration = 0.3f;

    // Set at creation.
    Ref<UiSystem> _eventSystem;
    Camera* _camera = nullptr;
    MyKeyCodes _myKeyCodes;
    LabelTyping _labelTyping;

    Tool _currentTool = Tool::Pen;
    bool _wasLMBDown = false;
    bool _wasRMBDown = false;
    bool _isTouching = false;
    bool _wasSecondTouch = false;
    size_t _lastTouchCount = 0;  // touches of the last frame input was taken
    // Fingers already down when input came on do nothing until all are lifted or a new one
    // begins, as a held mouse button does nothing until pressed again.
    bool _ignoreHeldTouches = false;
    // A Pen stroke's last sample (world point): the next one stitches the segment from it.
    bool _strokeOpen = false;
    Vec3 _strokeLast;
    // A fill tool's tap in progress: the finger or button went down over the board and no
    // second finger came.
    bool _fillTapArmed = false;
    // A wheel zoom keeps the board point under the mouse where it is on the screen; the zoom
    // buttons and keys zoom about the view centre.
    bool _zoomAnchored = false;
    Vec2 _zoomAnchorScreen;
    Vec3 _zoomAnchorWorld;
    float _targetZoom = 0;
    double _touchFirstStartTime = 0;
    Vec2 _touchFirstStartPos;
    Touch _touchFirst;
    Touch _touchSecond;
    Vec2 _touchFirstPrev;
    Vec2 _touchSecondPrev;
    Vec3 _mousePosition;
    Vec3 _mouseStart;
    Vec3 _mouseStartScreen;
    Vec3 _dragDirection;
    Vec3 _pinchCenter;
    Vec3 _currentPinchPosition;
    Vec3 _newPinchPosition;
    float _zoomClampTime = 0;
    float _alpha = 1;
    SequenceHandle _zoomAnim;
    SequenceHandle _zoomClampAnim;
    SequenceHandle _moveClampAnim;
    size_t _tempI = 0;
};
