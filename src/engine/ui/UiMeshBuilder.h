// The UI's geometry for one frame: quads in screen pixels gathered in drawing order and merged
// into one draw batch per run of the same texture and clip rectangle. The UiSystem owns one,
// fills it in the layout stage and submits it when the canvas is drawn; graphics add their quads
// through it. The memory is kept from frame to frame. Every change gives the mesh a new revision,
// which its batches carry, so a frame drawn from an untouched mesh is known unchanged without
// reading its vertices.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"

// One quad as a graphic keeps it between frames: its texture and its four corners.
struct UiQuad {
    TextureId texture = 0;
    Vertex corners[4];
};

class UiMeshBuilder {
public:
    UiMeshBuilder();
    // Forgets the last frame's quads, keeping the memory.
    void Clear();
    // The clip rectangle (screen pixels) of the quads added next; none draws unclipped.
    void SetClip(const std::optional<UiRect>& clip);

    // Adds a quad with corners in screen pixels (lower left, lower right, upper right, upper
    // left) and their texture coordinates, tinted with `color`.
    void AddQuad(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color);
    // Adds an axis-aligned quad spanning `rect` (screen pixels) with texture corners
    // `uvMin`..`uvMax` (mirrored when a mirrored rect passes them swapped).
    void AddRect(TextureId texture, Vec2 p0, Vec2 p1, Vec2 uvMin, Vec2 uvMax, Color color);
    // Adds a quad kept from an earlier build.
    void AddQuad(const UiQuad& quad);
    // While set, every quad added is also appended to `out` (null stops it).
    void CaptureInto(std::vector<UiQuad>* out) { _capture = out; }

    // Draws every batch in order.
    void Submit(Renderer& renderer, BlendMode blend = BlendMode::Alpha) const;

    size_t BatchCount() const { return _batches.size(); }
    size_t QuadCount() const { return _vertices.size() / 4; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    // Changes whenever the mesh does; never 0.
    uint64_t Revision() const { return _revision; }

private:
    struct Batch {
        TextureId texture = 0;
        uint32_t clipSerial = 0;  // batches with the same serial share the same clip
        std::optional<ScreenRect> clip;
        size_t firstVertex = 0;  // indices count from the batch's first vertex
        size_t vertexCount = 0;
        size_t firstIndex = 0;
        size_t indexCount = 0;
    };

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Batch> _batches;
    std::optional<ScreenRect> _clip;
    uint32_t _clipSerial = 0;
    std::vector<UiQuad>* _capture = nullptr;
    uint64_t _revision;
};
