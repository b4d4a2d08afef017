// Draws one sprite, tinted with a colour, at its scene object's world place (the parent chain of
// local positions and scales; the sprite's pivot sits there and one sprite pixel is
// 1 / pixelsPerUnit world units, times the world scale, so a negative scale mirrors it). Its four
// vertices are cached and rebuilt only when the sprite, the colour or the world placement
// changed; it watches its object's placement, so the world is re-read only after the scene
// marked the object or a parent as moved. The WorldRenderer merges every sprite renderer that
// shares order, depth and texture into one draw call, unless a SpriteGroup draws it: the
// board's thousands of cells and labels are sprite renderers drawn by two groups.
#pragma once

#include <array>

#include "engine/Color.h"
#include "engine/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class SpriteGroup;
struct WorldSpriteBatch;

class SpriteRenderer : public WorldDrawable, public PlacementWatcher {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite, Color color = {1, 1, 1, 1}, int sortingOrder = 0);

    // Null draws nothing.
    void SetSprite(const SpritePtr& sprite);
    const SpritePtr& GetSprite() const { return _sprite; }
    // Multiplies the sprite's texels; alpha 0 hides it without leaving its batch.
    void SetColor(Color color);
    Color GetColor() const { return _color; }

    // The cached world-space corners (bottom-left, bottom-right, top-right, top-left), current
    // after the WorldRenderer's last frame; for tests and picking.
    const std::array<Vertex, 4>& CachedVertices() const;
    // The group that draws this renderer, or null (SpriteGroup::Add).
    SpriteGroup* Group() const { return _group; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class WorldRenderer;
    friend class SpriteGroup;
    bool IsSpriteRenderer() const override { return true; }
    // Its object or a parent may have moved: looked at before the next frame.
    void OnPlacementMarked() override;
    float SortDepth() const override { return _placement.position.z; }
    TextureId SortTexture() const override { return _sprite ? _sprite->texture : 0; }

    // Brings the cached corners up to date after a change of sprite or colour, or of the world
    // placement: `placement` is this frame's, or null when neither the object nor a parent was
    // marked as moved since the last call. True when the corners changed.
    bool RefreshQuad(const WorldPlacement* placement);
    void BuildQuad() { BuildQuadInto(_quad.data()); }
    // The four corners for the current sprite, colour and placement (sprite not null).
    void BuildQuadInto(Vertex* out) const;
    void MarkChanged();

    // What a look change reads and writes comes first, in as few cache lines as can hold it:
    // the board changes thousands of these at a time.
    SpritePtr _sprite;
    Color _color{1, 1, 1, 1};
    // Drawn by a group instead: member _memberIndex, shown while the object is active, with its
    // corners in layer _layer at _slot (and copied here only when asked for or when it leaves
    // the layer); _rebuiltIn is the group's frame of the last rebuild.
    SpriteGroup* _group = nullptr;
    bool _queued = false;
    bool _shapeDirty = true;   // the sprite changed (or the renderer is new) since the last build
    bool _colorDirty = false;  // the colour changed since the last build
    bool _placementStale = true;  // the object or a parent was marked since the last placement
    bool _groupShown = false;
    bool _inLayer = false;
    uint32_t _layer = 0;
    uint32_t _memberIndex = 0;
    uint32_t _rebuiltIn = 0;
    // The world renderer's bookkeeping, kept together so that registering thousands of cells
    // touches few cache lines of each: the batch the quad is in and its place there (null while
    // not drawn), and the place in the list of sprites to look at before the next frame.
    size_t _slot = 0;
    size_t _queueSlot = 0;
    WorldSpriteBatch* _batch = nullptr;
    WorldPlacement _placement{};
    mutable std::array<Vertex, 4> _quad{};
};
