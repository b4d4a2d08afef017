// A mesh of line segments in its scene object's local space: vertices and index pairs, drawn
// with the engine's thin line primitive, alpha-blended and tinted by a material colour. There is
// no depth test: where two segments cover the same pixels both are blended, so a line drawn
// twice looks stronger. The world geometry is cached and rebuilt only when the mesh, the colour
// or the object's world placement changed. The board's grid lines are four of these.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class LineMesh : public WorldDrawable {
public:
    // Replaces the mesh: segment k joins vertices[indices[2k]] and vertices[indices[2k + 1]]. An
    // index past the vertices drops its segment (logged once per call); an odd count drops the
    // last index.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& MeshVertices() const { return _vertices; }
    const std::vector<uint32_t>& MeshIndices() const { return _indices; }
    size_t SegmentCount() const { return _indices.size() / 2; }

    // The material colour every vertex is tinted with (alpha blends).
    void SetColor(Color color);
    Color GetColor() const { return _color; }

private:
    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;
    void OnDrawableActivated() override { _dirty = true; }

    std::vector<Vec3> _vertices;
    std::vector<uint32_t> _indices;
    Color _color{1, 1, 1, 1};
    WorldPlacement _placement{};
    std::vector<Vertex> _world;  // cached, in world space
    bool _dirty = true;
    bool _colorDirty = false;
};
