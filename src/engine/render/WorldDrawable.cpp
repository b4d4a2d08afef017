/*
 * Ties a drawable's registration and draw order to its component's life. Activation hands it to
 * the scene's world renderer, which sets `_world`; order and depth changes are then reported
 * through that pointer until deactivation removes it. While `_world` is null a new order is only
 * stored, since registering has the key read afresh.
 */
#include "engine/render/WorldDrawable.h"

#include "engine/Scene.h"
#include "engine/render/WorldRenderer.h"

void WorldDrawable::SetSortingOrder(int order) {
    if (order == _sortingOrder) {
        return;
    }
    _sortingOrder = order;
    if (_world) {
        _world->SortKeyChanged(this);
    }
}

void WorldDrawable::MarkSortDirty() {
    if (_world) {
        _world->SortKeyChanged(this);
    }
}

bool WorldDrawable::UpdatePlacement(WorldPlacement& cached) {
    const WorldPlacement placement = WorldSpace::Of(Object());
    // Of the placement only z belongs to the sort key: moving in x or y, or scaling, rebuilds
    // geometry without a new sort.
    if (placement.position.z != cached.position.z) {
        MarkSortDirty();
    }
    if (placement == cached) {
        return false;
    }
    cached = placement;
    return true;
}

void WorldDrawable::DrawOwnBatch(Renderer& renderer, const ViewTransform& view,
                                 WorldFrameStats& stats, TextureId texture, Primitive primitive,
                                 const std::vector<Vertex>& vertices,
                                 const std::vector<uint32_t>& indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    DrawBatch batch;
    batch.texture = texture;
    batch.primitive = primitive;
    batch.vertices = vertices.data();
    batch.vertexCount = vertices.size();
    batch.indices = indices.data();
    batch.indexCount = indices.size();
    batch.view = view;
    renderer.Draw(batch);
    stats.drawCalls += 1;
    stats.vertices += vertices.size();
}

void WorldDrawable::OnActivated() {
    if (WorldRenderer* world = GetScene().GetServices().world) {
        world->Add(this);
    }
    OnDrawableActivated();
}

void WorldDrawable::OnDeactivated() {
    // Runs first because Remove clears `_world`, so the hook can still use World().
    OnDrawableDeactivated();
    if (_world) {
        _world->Remove(this);
    }
}
