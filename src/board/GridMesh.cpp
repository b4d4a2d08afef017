/*
 * Turns runs of cells into line segments and keeps the colour of the lines in step with the zoom
 * fade and the contrast mode. SetGrid feeds each run list to two meshes and shifts the second by
 * one cell, so that one list yields both sides of its cells. Colour changes from the setters meet
 * in ApplyColor, which derives the drawn colour from _color and the contrast flag. Wire has to
 * come first, because a mesh that is still null is skipped silently.
 */
#include "board/GridMesh.h"

#include <algorithm>
#include <cstdint>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/SceneObject.h"
#include "engine/render/LineMesh.h"
#include "engine/render/WorldSpace.h"

namespace {

// One segment per run: vertices 2k and 2k + 1, indices 0, 1, 2, 3, ...
void BuildMesh(LineMesh* mesh, const std::vector<GridMesh::Run>& runs, bool horizontal,
               bool skipEdgeCopies, float edge) {
    if (mesh == nullptr) {
        return;
    }
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(runs.size() * 2);
    indices.reserve(runs.size() * 2);
    for (const GridMesh::Run& run : runs) {
        const float line = static_cast<float>(run[2]);
        if (skipEdgeCopies && line == edge) {
            continue;
        }
        const float from = static_cast<float>(run[0]);
        const float to = static_cast<float>(run[1]);
        // Taken before the vertices are added, so the indices stay gapless after a skipped run:
        // the second run kept gets 2 and 3.
        indices.push_back(static_cast<uint32_t>(vertices.size()));
        indices.push_back(static_cast<uint32_t>(vertices.size() + 1));
        if (horizontal) {
            vertices.push_back({from, line, 0});
            vertices.push_back({to, line, 0});
        } else {
            vertices.push_back({line, from, 0});
            vertices.push_back({line, to, 0});
        }
    }
    mesh->SetMesh(std::move(vertices), std::move(indices));
}

void PlaceAt(LineMesh* mesh, Vec3 local) {
    if (mesh) {
        mesh->Object().GetTransform().localPosition = local;
    }
}

}  // namespace

void GridMesh::Wire(Wiring wiring) {
    _color = wiring.color;
    _grids = wiring.grids;
    _hRenderer = wiring.hRenderer;
    _hRenderer2 = wiring.hRenderer2;
    _vRenderer = wiring.vRenderer;
    _vRenderer2 = wiring.vRenderer2;
    ApplyColor();
}

void GridMesh::OnActivated() {
    EventManager::AddListener(Events::LEVEL_SELECTED,
                              Callback::Of<&GridMesh::OnLevelSelected>(this));
    // Help shares the handler of a chosen level, so it shows the lines too.
    EventManager::AddListener(Events::CLICK_HELP, Callback::Of<&GridMesh::OnLevelSelected>(this));
    EventManager::AddListener(Events::REACH_MENU, Callback::Of<&GridMesh::OnReachMenu>(this));
}

void GridMesh::OnDeactivated() {
    EventManager::RemoveListener(Events::LEVEL_SELECTED,
                                 Callback::Of<&GridMesh::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::CLICK_HELP,
                                 Callback::Of<&GridMesh::OnLevelSelected>(this));
    EventManager::RemoveListener(Events::REACH_MENU, Callback::Of<&GridMesh::OnReachMenu>(this));
}

void GridMesh::OnLevelSelected() {
    if (_grids) {
        _grids->SetActive(true);
    }
}

void GridMesh::OnReachMenu() {
    if (_grids) {
        _grids->SetActive(false);
    }
}

void GridMesh::SetGrid(const std::vector<Run>& horizontals, const std::vector<Run>& verticals,
                       float width, float height) {
    BuildMesh(_hRenderer, horizontals, true, false, height);
    BuildMesh(_hRenderer2, horizontals, true, true, height);
    BuildMesh(_vRenderer, verticals, false, false, width);
    BuildMesh(_vRenderer2, verticals, false, true, width);
    // B draws every run's top edge, D every run's right edge.
    PlaceAt(_hRenderer2, {0, 1, 0});
    PlaceAt(_vRenderer2, {1, 0, 0});
    ApplyColor();
    // Grid point (0, 0) is the outer corner of the bottom-left cell; the lines lie half a unit
    // in front of the cells, towards the camera.
    Vec3 world{-0.5f - (width - 1) * 0.5f, -0.5f - (height - 1) * 0.5f, -0.5f};
    SceneObject& object = Object();
    object.GetTransform().localPosition =
        object.Parent() ? WorldSpace::LocalPositionFor(object, world) : world;
}

void GridMesh::SetAlpha(float alpha) {
    _color.a = alpha;
    ApplyColor();
}

void GridMesh::SetHighContrast(bool on) {
    if (on == _highContrast) {
        return;
    }
    _highContrast = on;
    ApplyColor();
}

void GridMesh::ApplyColor() {
    Color drawn = _color;
    if (_highContrast) {
        drawn = HIGH_CONTRAST_COLOR;
        // _color itself stays untouched, so switching the mode off brings the plain fade back. An
        // alpha of 0.2 is drawn at 0.5, and from 0.4 upwards the lines are solid.
        drawn.a = std::min(1.0f, _color.a * HIGH_CONTRAST_GAIN);
    }
    for (LineMesh* mesh : {_hRenderer, _hRenderer2, _vRenderer, _vRenderer2}) {
        if (mesh) {
            mesh->SetColor(drawn);
        }
    }
}
