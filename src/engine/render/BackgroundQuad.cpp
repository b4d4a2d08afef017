/*
 * Draws a repeating picture as a grid of textured pieces. Setters only mark what changed; Refresh
 * then uploads the pre-tiled texture if needed, takes the current placement and rebuilds the
 * cached geometry, which Submit hands on. Upload has to come before the rebuild, because the cuts
 * depend on whether a texture exists and how many repeats it holds.
 */
#include "engine/render/BackgroundQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/WorldRenderer.h"

namespace {

// The largest side of the pre-tiled texture in pixels.
constexpr int TILED_TEXTURE_SIDE = 1024;
constexpr int MAX_REPEATS = 16;

}  // namespace

BackgroundQuad::~BackgroundQuad() {
    // The texture is released through the renderer that created it, and only if the reference
    // still yields one.
    if (Renderer* renderer = _textureOwner.Get(); renderer && _texture != 0) {
        renderer->DestroyTexture(_texture);
    }
}

void BackgroundQuad::SetTexture(std::shared_ptr<const Texture> tile, TextureFilter filter) {
    _tile = std::move(tile);
    _filter = filter;
    _textureDirty = true;
    _dirty = true;
}

void BackgroundQuad::SetColor(Color color) {
    if (color != _color) {
        _color = color;
        _dirty = true;
    }
}

void BackgroundQuad::SetTextureScale(Vec2 scale) {
    if (scale != _textureScale) {
        _textureScale = scale;
        _dirty = true;
    }
}

void BackgroundQuad::SetTextureOffset(Vec2 offset) {
    if (offset != _textureOffset) {
        _textureOffset = offset;
        _dirty = true;
    }
}

void BackgroundQuad::Upload() {
    // Cleared before anything can fail, so an unusable picture is reported once per SetTexture and
    // not on every frame.
    _textureDirty = false;
    Renderer* renderer = GetScene().GetServices().renderer;
    if (Renderer* old = _textureOwner.Get(); old && _texture != 0) {
        old->DestroyTexture(_texture);
    }
    _texture = 0;
    _repeats = 1;
    _textureOwner.Reset();
    if (!_tile || renderer == nullptr) {
        // SortTexture returns _texture, so each path that changes it has to ask for a new sort.
        MarkSortDirty();
        return;
    }
    const Texture& tile = *_tile;
    if (tile.width <= 0 || tile.height <= 0 ||
        tile.pixels.size() != static_cast<size_t>(tile.width) * tile.height) {
        Log::Warning(
            FormatText("Background picture '{0}' has no usable pixels; plain colour is "
                       "drawn instead",
                       {tile.name}));
        MarkSortDirty();
        return;
    }
    // The larger side decides, so both axes hold the same number of repeats. A 100 x 60 picture
    // gives 1024 / 100 = 10 and a 1000 x 600 texture; a 32 pixel one would give 32 and is held to
    // 16; one above 1024 gives 0 and is raised to 1.
    _repeats = std::clamp(TILED_TEXTURE_SIDE / std::max(tile.width, tile.height), 1, MAX_REPEATS);
    Texture tiled;
    tiled.name = tile.name + " (tiled)";
    tiled.width = tile.width * _repeats;
    tiled.height = tile.height * _repeats;
    tiled.pixels.resize(static_cast<size_t>(tiled.width) * tiled.height);
    for (int y = 0; y < tiled.height; ++y) {
        for (int x = 0; x < tiled.width; ++x) {
            tiled.pixels[static_cast<size_t>(y) * tiled.width + x] =
                tile.GetPixel(x % tile.width, y % tile.height);
        }
    }
    _texture = renderer->CreateTexture(tiled, _filter);
    _textureOwner = renderer;
    MarkSortDirty();
}

void BackgroundQuad::Refresh(WorldFrameStats& stats) {
    if (_textureDirty) {
        Upload();
    }
    if (UpdatePlacement(_placement)) {
        _dirty = true;
    }
    if (_dirty) {
        BuildGeometry();
        _dirty = false;
        stats.geometryRebuilds += 1;
    }
}

void BackgroundQuad::BuildGeometry() {
    _world.clear();
    _indices.clear();
    // Texture space along one axis: u runs from offset to offset + scale across the quad. The
    // cuts fall at whole multiples of the repeats held by one texture.
    struct Piece {
        float t0, t1;  // 0..1 across the quad
        float u0, u1;  // 0..1 inside the texture
    };
    auto cut = [this](float offset, float scale, std::vector<Piece>& out) {
        out.clear();
        // Without a texture or a usable scale the axis becomes one piece covering the whole quad.
        if (_texture == 0 || scale == 0 || !std::isfinite(scale) || !std::isfinite(offset)) {
            out.push_back({0, 1, 0, 1});
            return;
        }
        float r = static_cast<float>(_repeats);
        float a = offset;
        float b = offset + scale;
        float lo = std::min(a, b);
        float hi = std::max(a, b);
        // k numbers the copy of the uploaded texture that holds lo; floor keeps this right for
        // negative offsets. With offset 0.5, scale 20 and 16 repeats the seam is at 16: the first
        // piece spans t 0 to 0.775 and u 0.03125 to 1, the second t 0.775 to 1 and u 0 to 0.28125.
        double k = std::floor(lo / r);
        while (lo < hi && static_cast<int>(out.size()) < MAX_PIECES_PER_AXIS) {
            float seam = static_cast<float>((k + 1) * r);
            float end = std::min(hi, seam);
            float base = static_cast<float>(k * r);
            if (end > lo) {
                Piece p;
                // Measured from a, not from the smaller end, so a negative scale makes t run from
                // 1 down to 0 and mirrors the picture.
                p.t0 = (lo - a) / scale;
                p.t1 = (end - a) / scale;
                // Rounding could push a coordinate slightly past the edge, and the renderer takes
                // only 0..1.
                p.u0 = std::clamp((lo - base) / r, 0.0f, 1.0f);
                p.u1 = std::clamp((end - base) / r, 0.0f, 1.0f);
                out.push_back(p);
            }
            lo = end;
            k += 1;
        }
        // The piece limit was reached first, so the rest of this axis gets no geometry.
        if (lo < hi) {
            Log::Warning("The background repeats more often than it can be drawn; cut short");
        }
    };
    std::vector<Piece> xs, ys;
    cut(_textureOffset.x, _textureScale.x, xs);
    cut(_textureOffset.y, _textureScale.y, ys);
    _world.reserve(xs.size() * ys.size() * 4);
    for (const Piece& py : ys) {
        for (const Piece& px : xs) {
            // Each piece has its own four vertices: at a seam u or v jumps from 1 back to 0, so
            // neighbours cannot share them.
            auto base = static_cast<uint32_t>(_world.size());
            auto corner = [&](float t, float s, float u, float v) {
                // Pieces run 0..1 across the quad, while the unit square is centred on its object,
                // hence the half subtracted.
                Vec3 w = _placement.ToWorld({t - 0.5f, s - 0.5f, 0});
                _world.push_back(Vertex{{w.x, w.y}, {u, v}, _color});
            };
            corner(px.t0, py.t0, px.u0, py.u0);
            corner(px.t1, py.t0, px.u1, py.u0);
            corner(px.t1, py.t1, px.u1, py.u1);
            corner(px.t0, py.t1, px.u0, py.u1);
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                _indices.push_back(base + i);
            }
        }
    }
}

void BackgroundQuad::Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) {
    DrawOwnBatch(renderer, view, stats, _texture, Primitive::Triangles, _world, _indices);
}
