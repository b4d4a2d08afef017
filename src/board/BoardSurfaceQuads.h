// The small pieces the board surface's files share: the label colours, the chunk's cell count,
// and the quad helpers that write a sprite's corners the way a sprite renderer places them.
// Internal to BoardSurface (its two .cpp files); nothing else includes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "board/BoardSurface.h"
#include "engine/render/Renderer.h"

namespace board_surface {

constexpr Color LABEL_BLACK{0, 0, 0, 1};
constexpr Color LABEL_WHITE{1, 1, 1, 1};
constexpr size_t CHUNK_CELLS = static_cast<size_t>(BoardSurface::CHUNK) * BoardSurface::CHUNK;
// A fill of more cells than this sends the rectangle around them at once, not texel by texel.
constexpr size_t TEXELS_ONE_BY_ONE = 64;

inline void Degenerate(Vertex* out) {
    for (int i = 0; i < 4; ++i) {
        out[i] = Vertex{{0, 0}, {0, 0}, {0, 0, 0, 0}};
    }
}

// The sprite's corners around a centre, as a sprite renderer at that place draws it.
inline void SpriteQuad(Vertex* out, const Sprite& s, float px, float py, Vec2 scale, Color color) {
    const Vec2 size = s.WorldSize();
    const float x0 = -s.pivot.x * size.x;
    const float y0 = -s.pivot.y * size.y;
    const float x1 = x0 + size.x;
    const float y1 = y0 + size.y;
    out[0] = Vertex{{px + x0 * scale.x, py + y0 * scale.y}, {s.uvMin.x, s.uvMin.y}, color};
    out[1] = Vertex{{px + x1 * scale.x, py + y0 * scale.y}, {s.uvMax.x, s.uvMin.y}, color};
    out[2] = Vertex{{px + x1 * scale.x, py + y1 * scale.y}, {s.uvMax.x, s.uvMax.y}, color};
    out[3] = Vertex{{px + x0 * scale.x, py + y1 * scale.y}, {s.uvMin.x, s.uvMax.y}, color};
}

inline size_t LayerOf(const std::vector<TextureId>& textures, TextureId texture) {
    return static_cast<size_t>(std::find(textures.begin(), textures.end(), texture) -
                               textures.begin());
}

inline uint64_t Byte(float v) {
    return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace board_surface
