// Base of every component that draws into the world (sprite renderers, line meshes, the tiled
// background, particle effects): a sorting order, and registration with the scene's
// WorldRenderer while the component is active. The WorldRenderer draws lower orders first and,
// within an order, far before near (larger world z first). Sprite renderers are batched by the
// WorldRenderer itself; every other kind submits its own cached batches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldSpace.h"

class WorldRenderer;
struct WorldFrameStats;

class WorldDrawable : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    // Lower orders are drawn first (further back).
    void SetSortingOrder(int order);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    // For derived classes that need their own activation work; called after registering and
    // before unregistering.
    virtual void OnDrawableActivated() {}
    virtual void OnDrawableDeactivated() {}

    // The world renderer this drawable is registered with, or null.
    WorldRenderer* World() const { return _world; }
    // The sort key changed (depth, texture): the world renderer sorts again before drawing.
    void MarkSortDirty();

    // Every frame, before sorting: bring cached geometry up to date (the transform may have
    // been written directly). Not called for sprite renderers, which the renderer sweeps itself.
    virtual void Refresh(WorldFrameStats&) {}
    // World z used for far-to-near sorting, and the texture that ties equal keys together.
    virtual float SortDepth() const = 0;
    virtual TextureId SortTexture() const { return 0; }
    // Draws the cached geometry with `view`; adds to `stats`.
    virtual void Submit(Renderer&, const ViewTransform&, WorldFrameStats&) {}

    // Reads this frame's world placement into `cached` (a new depth re-sorts the world); true
    // when it changed, so the cached geometry must be rebuilt.
    bool UpdatePlacement(WorldPlacement& cached);
    // Draws a drawable's own geometry as one batch and counts it; nothing when it is empty.
    static void DrawOwnBatch(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats,
                             TextureId texture, Primitive primitive,
                             const std::vector<Vertex>& vertices,
                             const std::vector<uint32_t>& indices);

private:
    friend class WorldRenderer;
    virtual bool IsSpriteRenderer() const { return false; }

    int _sortingOrder = 0;
    // Set while registered; a world renderer that goes first clears it for everyone it holds.
    WorldRenderer* _world = nullptr;
    size_t _registryIndex = 0;  // place in the world renderer's list, for O(1) removal
    uint64_t _sequence = 0;     // registration order, the last tie-breaker
};
