#include "engine/render/WorldDrawable.h"

#include "engine/Scene.h"
#include "engine/render/WorldRenderer.h"

void WorldDrawable::SetSortingOrder(int order) {
    if (order == _sortingOrder) {
        return;
    }
    _sortingOrder = order;
    MarkSortDirty();
}

void WorldDrawable::MarkSortDirty() {
    if (WorldRenderer* world = _world.Get()) {
        world->MarkSortDirty();
    }
}

void WorldDrawable::OnActivated() {
    if (WorldRenderer* world = GetScene().GetServices().world) {
        _world = world;
        world->Add(this);
    }
    OnDrawableActivated();
}

void WorldDrawable::OnDeactivated() {
    OnDrawableDeactivated();
    if (WorldRenderer* world = _world.Get()) {
        world->Remove(this);
    }
    _world.Reset();
}
