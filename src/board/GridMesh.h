// The grid lines over the board: thin lines along the edges of the picture's cells, so that the
// board reads as a stitching canvas. Lines are drawn only where there are cells, following the
// picture's outline and leaving transparent areas free. It turns the runs of cells from the
// board builder into four line meshes (one segment per run and mesh), sits half a unit in front
// of the cells, and fades with the zoom together with the cell labels. One per scene; the scene
// owns it and gives it the object that holds the four line meshes.
#pragma once

#include <array>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"

class LineMesh;
class SceneObject;

class GridMesh : public Component {
public:
    using Run = std::array<int, 3>;

    // What the scene gives the grid. Meshes B and D sit on objects of their own under `grids`,
    // since they are moved one unit up and one unit right.
    struct Wiring {
        Color color{0, 0, 0, 1};         // every line; its alpha is the fade
        SceneObject* grids = nullptr;    // holds the four meshes; shown while a picture is on
        LineMesh* hRenderer = nullptr;   // A: bottom edge of every horizontal run, top border
        LineMesh* hRenderer2 = nullptr;  // B: top edge of every horizontal run
        LineMesh* vRenderer = nullptr;   // C: left edge of every vertical run, right border
        LineMesh* vRenderer2 = nullptr;  // D: right edge of every vertical run
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(Wiring wiring);

    // Builds the four meshes from the board's runs (edge copies last in each list) for a picture
    // of `width` x `height` cells and places the grid over it; replaces the previous meshes.
    void SetGrid(const std::vector<Run>& horizontals, const std::vector<Run>& verticals,
                 float width, float height);
    // Fades every line to `alpha`, keeping the line colour.
    void SetAlpha(float alpha);
    // High contrast (symbol mode): the lines are drawn solid black and stay solid further out
    // while zooming, fading only over the last part of the labels' fade. Off: as set by SetAlpha.
    void SetHighContrast(bool on);
    bool IsHighContrast() const { return _highContrast; }
    static constexpr Color HIGH_CONTRAST_COLOR{0, 0, 0, 1};
    // In high contrast the lines' alpha is the fade's alpha times this, at most 1.
    static constexpr float HIGH_CONTRAST_GAIN = 2.5f;

    Color LineColor() const { return _color; }
    SceneObject* Grids() const { return _grids; }
    LineMesh* HRenderer() const { return _hRenderer; }
    LineMesh* HRenderer2() const { return _hRenderer2; }
    LineMesh* VRenderer() const { return _vRenderer; }
    LineMesh* VRenderer2() const { return _vRenderer2; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnLevelSelected();
    void OnReachMenu();
    void ApplyColor();

    Color _color{0, 0, 0, 1};
    bool _highContrast = false;
    SceneObject* _grids = nullptr;
    LineMesh* _hRenderer = nullptr;
    LineMesh* _hRenderer2 = nullptr;
    LineMesh* _vRenderer = nullptr;
    LineMesh* _vRenderer2 = nullptr;
};
