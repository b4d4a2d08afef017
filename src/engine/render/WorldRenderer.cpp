#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawable.h"

namespace {

// How many sprites ahead the sweep asks for memory.
constexpr size_t PREFETCH_AHEAD = 16;

}  // namespace

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::SetMainCamera(Camera* camera) {
    _mainCamera = Ref<Camera>(camera);
}

Camera* WorldRenderer::MainCamera() const {
    if (Camera* chosen = _mainCamera.Get(); chosen && chosen->IsActive()) {
        return chosen;
    }
    return _cameras.empty() ? nullptr : _cameras.front();
}

void WorldRenderer::AddCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
        _cameras.push_back(camera);
    }
}

void WorldRenderer::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

void WorldRenderer::Add(WorldDrawable* drawable) {
    drawable->_sequence = _nextSequence++;
    if (drawable->IsSpriteRenderer()) {
        auto* sprite = static_cast<SpriteRenderer*>(drawable);
        drawable->_registryIndex = _sprites.size();
        _sprites.push_back(sprite);
        SweepEntry entry;
        entry.object = &sprite->Object();
        // Never equal to a real placement, so the first sweep builds it.
        entry.placement.position.x = std::numeric_limits<float>::quiet_NaN();
        _sweep.push_back(entry);
        sprite->_group = -1;
        sprite->_dirty = true;  // its sprite or colour may have changed while it was away
    } else {
        drawable->_registryIndex = _others.size();
        _others.push_back(drawable);
    }
    _sortDirty = true;
}

void WorldRenderer::Remove(WorldDrawable* drawable) {
    // Swap with the last one, so that hiding thousands of cells stays linear.
    auto removeFrom = [drawable](auto& list) {
        size_t index = drawable->_registryIndex;
        assert(index < list.size() && list[index] == drawable);
        if (index >= list.size() || list[index] != drawable) {
            return;
        }
        list[index] = list.back();
        list[index]->_registryIndex = index;
        list.pop_back();
    };
    if (drawable->IsSpriteRenderer()) {
        auto* sprite = static_cast<SpriteRenderer*>(drawable);
        size_t index = drawable->_registryIndex;
        if (index < _sweep.size()) {
            _sweep[index] = _sweep.back();
            _sweep.pop_back();
        }
        removeFrom(_sprites);
        sprite->_group = -1;
        if (sprite->_queued) {
            sprite->_queued = false;
            std::erase(_queued, sprite);
        }
    } else {
        removeFrom(_others);
    }
    _sortDirty = true;
}

void WorldRenderer::QueueSprite(SpriteRenderer* sprite) {
    if (!sprite->_queued) {
        sprite->_queued = true;
        _queued.push_back(sprite);
    }
}

WorldPlacement WorldRenderer::PlacementOf(const SceneObject* object) {
    if (object == nullptr) {
        return {};
    }
    CachedPlacement& slot =
        _placements[(reinterpret_cast<uintptr_t>(object) >> 4) % _placements.size()];
    if (slot.object == object) {
        return slot.placement;
    }
    const Transform& t = object->GetTransform();
    WorldPlacement placement =
        WorldSpace::Child(PlacementOf(object->Parent()), t.localPosition, t.localScale);
    slot = {object, placement};
    return placement;
}

void WorldRenderer::Rebuilt(SpriteRenderer* s) {
    _stats.spriteRebuilds += 1;
    if (_sortDirty) {
        return;  // the sort copies every quad anyway
    }
    bool visible = s->_sprite != nullptr;
    if (visible != s->_sortedVisible || s->SortDepth() != s->_sortedDepth ||
        s->SortTexture() != s->_sortedTexture) {
        _sortDirty = true;
    } else if (s->_group >= 0) {
        std::memcpy(&_groups[static_cast<size_t>(s->_group)].vertices[s->_slot * 4],
                    s->_quad.data(), sizeof(Vertex) * 4);
    }
}

void WorldRenderer::EnsureQuadIndices(size_t quads) {
    size_t have = _quadIndices.size() / 6;
    if (have >= quads) {
        return;
    }
    _quadIndices.reserve(quads * 6);
    for (size_t q = have; q < quads; ++q) {
        auto base = static_cast<uint32_t>(q * 4);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            _quadIndices.push_back(base + i);
        }
    }
}

void WorldRenderer::Sort() {
    struct Entry {
        int order;
        float depth;
        TextureId texture;
        uint64_t sequence;
        WorldDrawable* drawable;
        bool sprite;
    };
    std::vector<Entry> entries;
    entries.reserve(_sprites.size() + _others.size());
    for (SpriteRenderer* s : _sprites) {
        s->_sortedDepth = s->SortDepth();
        s->_sortedTexture = s->SortTexture();
        s->_sortedVisible = s->_sprite != nullptr;
        s->_group = -1;
        if (s->_sortedVisible) {
            entries.push_back(
                {s->SortingOrder(), s->_sortedDepth, s->_sortedTexture, s->_sequence, s, true});
        }
    }
    for (WorldDrawable* d : _others) {
        entries.push_back(
            {d->SortingOrder(), d->SortDepth(), d->SortTexture(), d->_sequence, d, false});
    }
    // Lower orders first; within an order far (larger z) before near; equal places grouped by
    // texture so they batch; registration order last, so the result does not depend on the
    // unordered lists.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        return a.sequence < b.sequence;
    });

    size_t groupCount = 0;
    _items.clear();
    const Entry* previous = nullptr;
    for (const Entry& e : entries) {
        if (!e.sprite) {
            _items.push_back({-1, e.drawable});
            previous = &e;
            continue;
        }
        bool joins = previous && previous->sprite && previous->order == e.order &&
                     previous->depth == e.depth && previous->texture == e.texture;
        if (!joins) {
            if (groupCount == _groups.size()) {
                _groups.emplace_back();
            }
            SpriteGroup& g = _groups[groupCount];
            g.texture = e.texture;
            g.vertices.clear();
            g.spriteCount = 0;
            _items.push_back({static_cast<int>(groupCount), nullptr});
            ++groupCount;
        }
        SpriteGroup& g = _groups[groupCount - 1];
        auto* s = static_cast<SpriteRenderer*>(e.drawable);
        s->_group = static_cast<int>(groupCount - 1);
        s->_slot = g.spriteCount++;
        g.vertices.insert(g.vertices.end(), s->_quad.begin(), s->_quad.end());
        previous = &e;
    }
    _groups.resize(groupCount);
    size_t largest = 0;
    for (const SpriteGroup& g : _groups) {
        largest = std::max(largest, g.spriteCount);
    }
    EnsureQuadIndices(largest);
    _sortDirty = false;
    _stats.sorts += 1;
}

void WorldRenderer::Draw(Renderer& renderer, const ScreenInfo& screen) {
    _stats = {};
    _stats.drawables = _sprites.size() + _others.size();

    // The sweep: every sprite's world placement is checked, because game code writes
    // transforms directly. It reads only the objects' transforms and a dense list of the last
    // placements; parents shared by many sprites are placed once per frame; the transforms
    // ahead are fetched early, since this loop waits on memory, not on arithmetic. Only
    // sprites that moved are rebuilt; then those whose sprite or colour changed.
    for (CachedPlacement& slot : _placements) {
        slot.object = nullptr;
    }
    const size_t count = _sweep.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count) {
            __builtin_prefetch(&_sweep[i + PREFETCH_AHEAD].object->GetTransform());
        }
        SweepEntry& entry = _sweep[i];
        const Transform& local = entry.object->GetTransform();
        WorldPlacement placement = WorldSpace::Child(PlacementOf(entry.object->Parent()),
                                                     local.localPosition, local.localScale);
        if (placement == entry.placement) {
            continue;
        }
        entry.placement = placement;
        SpriteRenderer* s = _sprites[i];
        if (s->RefreshQuad(placement)) {
            Rebuilt(s);
        }
    }
    for (SpriteRenderer* s : _queued) {
        s->_queued = false;
        if (s->RefreshQuad(_sweep[s->_registryIndex].placement)) {
            Rebuilt(s);
        }
    }
    _queued.clear();
    for (WorldDrawable* d : _others) {
        d->Refresh(_stats);
    }
    if (_sortDirty) {
        Sort();
    }

    Camera* camera = MainCamera();
    if (camera == nullptr || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    ViewTransform view = camera->View();
    for (const Item& item : _items) {
        if (item.drawable) {
            item.drawable->Submit(renderer, view, _stats);
            continue;
        }
        const SpriteGroup& g = _groups[static_cast<size_t>(item.group)];
        DrawBatch batch;
        batch.texture = g.texture;
        batch.vertices = g.vertices.data();
        batch.vertexCount = g.vertices.size();
        batch.indices = _quadIndices.data();
        batch.indexCount = g.spriteCount * 6;
        batch.view = view;
        renderer.Draw(batch);
        _stats.drawCalls += 1;
        _stats.vertices += batch.vertexCount;
    }
}
