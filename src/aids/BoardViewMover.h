// Where the board's view is and how the player aids move it: the cell under the middle of the
// board area the controls leave free (MainCamera's visible area, clear of the side buttons too), the camera place that shows a cell there, and a move of the
// camera that keeps everything the view depends on in step (the background, the label and
// grid fade, and the zoom the wheel and the zoom buttons aim at). Used by the keyboard cursor,
// the next-cell guide and the view that reopens where a picture was left. Not a component.
#pragma once

#include "engine/Vec.h"

class BackgroundMover;
class Camera;
class ColorsPanel;
class GridMesh;
class InputController;
class MainCamera;
class PixelsController;

class BoardViewMover {
public:
    struct Wiring {
        MainCamera* mainCamera = nullptr;
        InputController* inputController = nullptr;
        BackgroundMover* backgroundMover = nullptr;
        GridMesh* gridMesh = nullptr;
        PixelsController* pixelsController = nullptr;
        ColorsPanel* colorsPanel = nullptr;
    };
    void Wire(const Wiring& wiring) { _w = wiring; }

    Camera* GetCamera() const;
    MainCamera* GetMainCamera() const { return _w.mainCamera; }
    // Whether a picture is laid out and a camera looks at it.
    bool IsReady() const;
    float Zoom() const;
    Vec3 Position() const;
    // The world centre of cell (x, y) of the picture on the board.
    Vec3 CellCentre(int x, int y) const;
    // The middle of the free area, in cell units (column, row) of the
    // picture, for the camera at `position` and `zoom`.
    Vec2 ViewCentreCell() const;
    // The camera position at which world point `point` lies in the middle of the free area, at
    // `zoom`.
    Vec3 PositionShowing(Vec3 point, float zoom) const;
    // The camera position nearest to `position` at which `point` lies at least `margin` world
    // units inside the free area (the position itself when it already does).
    Vec3 PositionKeeping(Vec3 point, Vec3 position, float zoom, float margin) const;
    // Puts the camera at `position` and `zoom`: pointer input's glides stop and aim at the new
    // zoom, the background and the fade of labels and grid lines follow.
    void Place(Vec3 position, float zoom) const;

private:
    // World units per screen pixel at `zoom`, and where the middle of the area clear of every
    // control lies from the camera's centre, in world units.
    float UnitsPerPixel(float zoom) const;
    Vec2 AreaOffset(float zoom) const;

    Wiring _w;
};
