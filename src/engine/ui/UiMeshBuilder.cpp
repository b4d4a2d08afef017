/*
 * Collects quads into shared vertex and index arrays and cuts them into batches, one draw call
 * each. SetClip affects the quads added after it; a change of texture or clip starts a new batch,
 * so quads are submitted in the order they were added. The constructor, Clear and AddQuad take a
 * new revision, which Submit passes on with each batch.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace {
// One count for every mesh, so that no two states of any meshes share a revision.
uint64_t g_lastRevision = 0;
uint64_t NextRevision() {
    return ++g_lastRevision;
}
}  // namespace

UiMeshBuilder::UiMeshBuilder() : _revision(NextRevision()) {}

void UiMeshBuilder::Clear() {
    _revision = NextRevision();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _clip.reset();
    _clipSerial = 0;
}

namespace {
bool SameClip(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}
}  // namespace

void UiMeshBuilder::SetClip(const std::optional<UiRect>& clip) {
    std::optional<ScreenRect> next;
    if (clip) {
        // Whole pixels, rounded to the nearest edge so neighbouring clips do not overlap.
        int x0 = static_cast<int>(std::lround(clip->x));
        int y0 = static_cast<int>(std::lround(clip->y));
        int x1 = static_cast<int>(std::lround(clip->x + clip->width));
        int y1 = static_cast<int>(std::lround(clip->y + clip->height));
        // Edges are rounded, not the size: x 10.4 with width 20.3 gives 10 to 31, so width 21, and
        // a neighbour starting at 30.7 begins at 31. A negative size becomes 0.
        next = ScreenRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (!SameClip(next, _clip)) {
        _clip = next;
        ++_clipSerial;
    }
}

void UiMeshBuilder::AddQuad(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                            Color color) {
    UiQuad quad;
    quad.texture = texture;
    for (int k = 0; k < 4; ++k) {
        quad.corners[k] = Vertex{corners[k], uvs[k], color};
    }
    AddQuad(quad);
}

void UiMeshBuilder::AddQuad(const UiQuad& quad) {
    const TextureId texture = quad.texture;
    _revision = NextRevision();
    // While a capture list is set, it receives a copy of the quad as given; the clip used for
    // drawing comes from the mesh, not from the quad.
    if (_capture) {
        _capture->push_back(quad);
    }
    if (_batches.empty() || _batches.back().texture != texture ||
        _batches.back().clipSerial != _clipSerial) {
        Batch batch;
        batch.texture = texture;
        batch.clipSerial = _clipSerial;
        batch.clip = _clip;
        batch.firstVertex = _vertices.size();
        batch.firstIndex = _indices.size();
        _batches.push_back(batch);
    }
    Batch& batch = _batches.back();
    // Indices count from the batch's own first vertex, because Submit passes a pointer to that
    // vertex; the second quad of a batch gets 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<uint32_t>(batch.vertexCount);
    size_t v = _vertices.size(), i = _indices.size();
    _vertices.resize(v + 4);
    _indices.resize(i + 6);
    Vertex* out = _vertices.data() + v;
    for (int k = 0; k < 4; ++k) {
        out[k] = quad.corners[k];
    }
    uint32_t* idx = _indices.data() + i;
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base;
    idx[4] = base + 2;
    idx[5] = base + 3;
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

void UiMeshBuilder::AddRect(TextureId texture, Vec2 p0, Vec2 p1, Vec2 uvMin, Vec2 uvMax,
                            Color color) {
    const Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const Vec2 uvs[4] = {
        {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    AddQuad(texture, corners, uvs, color);
}

void UiMeshBuilder::Submit(Renderer& renderer, BlendMode blend) const {
    for (const Batch& b : _batches) {
        DrawBatch draw;
        draw.texture = b.texture;
        draw.primitive = Primitive::Triangles;
        draw.blend = blend;
        // Batches hold offsets, since the arrays may move as they grow; the pointers made here
        // hold only until the next AddQuad or Clear.
        draw.vertices = _vertices.data() + b.firstVertex;
        draw.vertexCount = b.vertexCount;
        draw.indices = _indices.data() + b.firstIndex;
        draw.indexCount = b.indexCount;
        draw.clip = b.clip;
        draw.contentRevision = _revision;
        renderer.Draw(draw);
    }
}
