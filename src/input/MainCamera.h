// The board camera's keeper: when a level or the tutorial picture opens it works out the zoom
// limits for that picture on this screen and frames the picture in the visible board area
// (between the palette bar and the controls along the top); when a
// level is completed it zooms out to the whole picture. Zoom is the orthographic half-height in
// world units (one cell is one unit, the board is centred on the origin). Pointer input keeps the
// view within the limits and clamp extents published here; the confetti reads MaxZoom. Lives on
// the board camera's own scene object; the scene owns it and wires its references.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Vec.h"

class BackgroundMover;
class Camera;
class ColorsPanel;
class GridMesh;
class InputController;
class ModelController;
class PixelsController;

class MainCamera : public Component {
public:
    // Framing constants: the closest zoom shows this many cells across half the shorter side.
    static constexpr float MIN_ZOOM = 2.5f;
    static constexpr float MAX_ZOOM_FLOOR = 20.0f;
    static constexpr float MAX_ZOOM_FACTOR = 1.6f;
    static constexpr float MIN_ZOOM_SCROLL_FACTOR = 0.5f;
    static constexpr float MAX_ZOOM_SCROLL_FACTOR = 1.25f;
    static constexpr float MIN_ZOOM_APPEAR = 11.0f;
    static constexpr float MAX_ZOOM_APPEAR = 18.0f;
    // An unfinished level opens this much farther out than the fitting zoom.
    static constexpr float OPEN_ZOOM_FACTOR = 1.2f;
    static constexpr float COMPLETE_ZOOM_DURATION = 0.5f;
    // The tutorial picture and how it is framed.
    static constexpr float TUTORIAL_WIDTH = 13;
    static constexpr float TUTORIAL_HEIGHT = 12;
    static constexpr float TUTORIAL_WIDE_ASPECT = 0.63f;
    static constexpr float TUTORIAL_WIDE_ZOOM = 12.2f;
    static constexpr float TUTORIAL_NARROW_WIDTH = 5.67f;
    static constexpr float TUTORIAL_CAMERA_Y = 1.3f;

    // What the scene gives the camera keeper.
    struct Wiring {
        Camera* camera = nullptr;  // the board camera, on this component's object
        ModelController* modelController = nullptr;
        InputController* inputController = nullptr;
        PixelsController* pixelsController = nullptr;
        GridMesh* gridMesh = nullptr;
        BackgroundMover* backgroundMover = nullptr;
        ColorsPanel* colorsPanel = nullptr;
    };
    // Sets the scene values; called by game/ before start-up.
    void Wire(const Wiring& wiring);

    // A part of the screen, in screen pixels (origin bottom-left).
    struct ScreenBox {
        float left = 0, bottom = 0, right = 0, top = 0;
        float Width() const { return right - left; }
        float Height() const { return top - bottom; }
    };
    // Where the board shows unhidden: between the palette bar and the controls along the top;
    // with `clearOfSides` also clear of the button columns at the sides. Given by the game
    // screen (game/ sets it before start-up); without one, the screen above the palette bar.
    using AreaSource = std::function<ScreenBox(bool clearOfSides)>;
    void SetVisibleArea(AreaSource source) { _visibleArea = std::move(source); }
    // The visible board area now, inside the screen; the whole screen above the palette bar
    // when the game screen's would leave too little.
    ScreenBox VisibleArea(bool clearOfSides) const;
    // Where the middle of that area lies from the camera's centre, in world units at `zoom`.
    Vec2 AreaOffset(bool clearOfSides, float zoom) const;

    // The board camera (null until wired).
    Camera* GetCamera() const { return _w.camera; }

    // The zoom limits of the framed picture. Before the first framing they are those of an
    // empty picture (MaxZoom 20), so that nothing zooms to or divides by 0.
    float DefaultZoom() const { return _defaultZoom; }
    float MaxZoom() const { return _maxZoom; }
    float MinZoom() const { return _minZoom; }
    float MinZoomScroll() const { return _minZoomScroll; }
    float MaxZoomScroll() const { return _maxZoomScroll; }
    float MinZoomAppear() const { return _minZoomAppear; }
    float MaxZoomAppear() const { return _maxZoomAppear; }

    // The screen changed size (called by the screen state machine once the interface scaling
    // follows it), or the visible area did (the game screen moved above a banner): the limits
    // are computed for the new screen and the open picture is framed as a fresh start at this
    // size would frame it, keeping the part in view. Nothing happens when neither changed.
    void FitToScreen();
    // The zoom at which the framed picture fits with one cell of margin on every side.
    float GetImageZoom() const;
    // How far the camera may stray from the origin at the current zoom, in world units.
    float GetClampX() const;
    float GetClampY() const;
    // The alpha of the cell labels and grid lines at `zoom`: 1 up to MinZoomAppear, 0 from
    // MaxZoomAppear on, and never more than a cell of that zoom on this screen can carry: 0
    // for cells below LEGIBLE_FROM pixels, 1 from LEGIBLE_AT on, so a small window shows no
    // smudges.
    float FadeAlpha(float zoom) const;
    static constexpr float LEGIBLE_FROM = 9;  // cell side in screen pixels
    static constexpr float LEGIBLE_AT = 13;
    // The same between any two limits; 1 when they are equal.
    static float FadeAlpha(float zoom, float minAppear, float maxAppear);
    // The screen's width / height as the limits use it: the last screen with both sides above
    // 0 (a minimised window has none), 1 before any.
    float Aspect() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

    // The palette bar's height in screen pixels; one place, so tests can stand in for the bar.
    virtual float PaletteHeight() const;
    // Gives the labels and the grid lines `alpha`; one place, so tests can watch it.
    virtual void SetBoardAlpha(float alpha);

private:
    void OnLevelSelected();
    void OnClickHelp();
    void OnLevelCompleted();

    // Remembers the screen (when it has an area) and computes every limit from the picture size.
    void ComputeLimits();
    // Stops whatever moves the camera on its own before a new picture is framed.
    void StopCameraSequences();
    // The camera position that puts the picture's centre in the middle of the visible area.
    Vec3 FramedPosition(float zoom) const;
    static bool SameBox(const ScreenBox& a, const ScreenBox& b);
    void SetZoom(float zoom);
    void SetCameraPosition(Vec3 position);
    Vec3 CameraPosition() const;
    Sequence FadeNextFrame();
    Sequence ToCompleteZoom();

    Wiring _w;

    float _imageWidth = 0;
    float _imageHeight = 0;
    float _elapsedTimeZoom = 0;
    float _timeZoom = 0;
    SequenceHandle _zoomAnim;
    Vec2 _lastScreen{};     // the last screen size with an area
    Vec2 _framingScreen{};  // the screen size the limits were computed for
    // How far the visible area's middle was from the screen's, in pixels, at the last framing.
    Vec2 _areaOffsetPixels{};
    ScreenBox _framingArea{};  // the visible area the limits were computed for
    AreaSource _visibleArea;

    float _defaultZoom = 1;
    float _maxZoom = MAX_ZOOM_FLOOR;
    float _minZoom = MIN_ZOOM;
    float _minZoomScroll = MIN_ZOOM * MIN_ZOOM_SCROLL_FACTOR;
    float _maxZoomScroll = MAX_ZOOM_FLOOR * MAX_ZOOM_SCROLL_FACTOR;
    float _minZoomAppear = MIN_ZOOM_APPEAR;
    float _maxZoomAppear = MAX_ZOOM_APPEAR;
};
