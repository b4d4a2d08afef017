// Draws one sprite, tinted with a colour, at its scene object's world place (the parent chain of
// local positions and scales; the sprite's pivot sits there and one sprite pixel is
// 1 / pixelsPerUnit world units, times the world scale, so a negative scale mirrors it). Its four
// vertices are cached and rebuilt only when the sprite, the colour or the world placement
// changed; the WorldRenderer merges every sprite renderer that shares order, depth and texture
// into one draw call. The board's thousands of cells are sprite renderers.
#pragma once

#include <array>

#include "engine/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class SpriteRenderer : public WorldDrawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite, Color color = {1, 1, 1, 1}, int sortingOrder = 0);

    // Null draws nothing.
    void SetSprite(SpritePtr sprite);
    const SpritePtr& GetSprite() const { return _sprite; }
    // Multiplies the sprite's texels; alpha 0 hides it without leaving its batch.
    void SetColor(Color color);
    Color GetColor() const { return _color; }

    // The cached world-space corners (bottom-left, bottom-right, top-right, top-left), current
    // after the WorldRenderer's last frame; for tests and picking.
    const std::array<Vertex, 4>& CachedVertices() const { return _quad; }

private:
    friend class WorldRenderer;
    bool IsSpriteRenderer() const override { return true; }
    float SortDepth() const override { return _placement.position.z; }
    TextureId SortTexture() const override { return _sprite ? _sprite->texture : 0; }

    // Rebuilds the cached corners if the sprite, the colour or `placement` (this frame's world
    // placement) changed; true when it did.
    bool RefreshQuad(const WorldPlacement& placement);
    void BuildQuad();
    void MarkChanged();

    SpritePtr _sprite;
    Color _color{1, 1, 1, 1};
    WorldPlacement _placement{};
    std::array<Vertex, 4> _quad{};
    bool _dirty = true;  // sprite or colour changed since the last build
    // Where the WorldRenderer put the quad at its last sort, and the key it sorted by.
    int _group = -1;
    size_t _slot = 0;
    float _sortedDepth = 0;
    TextureId _sortedTexture = 0;
    bool _sortedVisible = false;
    bool _queued = false;  // in the world renderer's list of changed sprites
};
