/*
 * Keeps a checked copy of a line mesh and a world-space vertex cache made from it. Setters only
 * mark what is stale; Refresh then rebuilds all vertices or just recolours them, and Submit hands
 * the cache to the renderer, so Refresh has to come first.
 */
#include "engine/render/LineMesh.h"

#include "engine/Log.h"
#include "engine/render/WorldRenderer.h"

void LineMesh::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 2 != 0) {
        Log::Warning("A line mesh got an odd number of indices; the last one is dropped");
        indices.pop_back();
    }
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    // Pairs are kept or dropped whole, so the line pairing never shifts: with 3 vertices, {0, 1,
    // 1, 3} keeps {0, 1} and counts one dropped segment.
    for (size_t i = 0; i + 1 < indices.size(); i += 2) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size()) {
            kept.push_back(indices[i]);
            kept.push_back(indices[i + 1]);
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::Warning(
            FormatText("A line mesh dropped {0} segments whose indices are past its {1} "
                       "vertices",
                       {std::to_string(dropped), std::to_string(vertices.size())}));
    }
    _vertices = std::move(vertices);
    _indices = std::move(kept);
    _dirty = true;
}

void LineMesh::SetColor(Color color) {
    if (color == _color) {
        return;
    }
    _color = color;
    _colorDirty = true;
}

void LineMesh::Refresh(WorldFrameStats& stats) {
    // Asked on every refresh, even when the mesh is already dirty, because the call also brings
    // `_placement` up to date for ToWorld and SortDepth.
    if (UpdatePlacement(_placement)) {
        _dirty = true;
    }
    if (_dirty) {
        _world.resize(_vertices.size());
        for (size_t i = 0; i < _vertices.size(); ++i) {
            Vec3 w = _placement.ToWorld(_vertices[i]);
            // Only x and y reach the vertex; depth takes part solely through SortDepth.
            _world[i] = Vertex{{w.x, w.y}, {0, 0}, _color};
        }
        _dirty = false;
        // The full rebuild has just written the current colour, so a pending recolour is done as
        // well.
        _colorDirty = false;
        stats.geometryRebuilds += 1;
    } else if (_colorDirty) {
        for (Vertex& v : _world) {
            v.color = _color;
        }
        _colorDirty = false;
        stats.geometryRebuilds += 1;
    }
}

void LineMesh::Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) {
    // A fully transparent mesh costs no draw call, while its cache stays ready for when the alpha
    // rises again.
    if (_color.a <= 0) {
        return;
    }
    DrawOwnBatch(renderer, view, stats, 0, Primitive::Lines, _world, _indices);
}
