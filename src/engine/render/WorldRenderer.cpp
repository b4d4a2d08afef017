/*
 * Turns the registered drawables into an ordered list of draw calls, redoing only what changed.
 * Changes collect in `_queued`, `_changedBatches` and `_itemsDirty`, and Draw settles them in that
 * order: sprites are placed into batches, changed batches are compacted, and the item list is
 * sorted again if needed. Only then is anything submitted. Sprites remember their batch, slot and
 * queue position, and drawables their list index, so these back references must be rewritten
 * whenever an element moves.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawable.h"

WorldRenderer::WorldRenderer(Scene& scene) : _scene(scene) {}

WorldRenderer::~WorldRenderer() {
    // Drawables may outlive the renderer (the backend goes before the scene): they must not
    // call into it afterwards, and their objects must not count them as watchers any more.
    for (SpriteRenderer* s : _sprites) {
        s->_world = nullptr;
        s->_batch = nullptr;
        s->_queued = false;
        s->Object().RemovePlacementWatcher(s);
    }
    for (WorldDrawable* d : _others) {
        d->_world = nullptr;
    }
}

// Must agree with WorldBatchKey's equality, so it reads the same three fields. Multiplying between
// fields makes their order count, and the last shift folds high bits into the low ones, which also
// matter when a bucket is picked.
size_t WorldRenderer::KeyHash::operator()(const WorldBatchKey& k) const {
    uint64_t h = static_cast<uint32_t>(k.order);
    h = h * 0x9E3779B97F4A7C15ull ^ k.depthBits;
    h = h * 0x9E3779B97F4A7C15ull ^ k.texture;
    return static_cast<size_t>(h ^ (h >> 29));
}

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
    // A repeated add keeps the camera's first position in the list, and that position decides the
    // fallback in MainCamera.
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
        _cameras.push_back(camera);
    }
}

void WorldRenderer::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

void WorldRenderer::Add(WorldDrawable* drawable) {
    assert(drawable->_world == nullptr && "a drawable registered twice");
    drawable->_world = this;
    // A drawable that was away gets a new, higher number, so at an equal key it is drawn after
    // those that stayed.
    drawable->_sequence = _nextSequence++;
    if (drawable->IsSpriteRenderer()) {
        auto* sprite = static_cast<SpriteRenderer*>(drawable);
        drawable->_registryIndex = _sprites.size();
        _sprites.push_back(sprite);
        sprite->_batch = nullptr;
        // Its sprite, colour or place may have changed while it was away.
        sprite->_shapeDirty = true;
        sprite->_placementStale = true;
        sprite->Object().AddPlacementWatcher(sprite);
        // It has no batch yet: Place builds its quad first and then joins it to one during the
        // next Draw.
        QueueSprite(sprite);
    } else {
        drawable->_registryIndex = _others.size();
        _others.push_back(drawable);
        _itemsDirty = true;
    }
}

void WorldRenderer::Remove(WorldDrawable* drawable) {
    // Swap with the last one, so that hiding thousands of cells stays linear.
    auto removeFrom = [drawable](auto& list) {
        size_t index = drawable->_registryIndex;
        assert(index < list.size() && list[index] == drawable);
        // With asserts compiled out, a drawable that is not at its recorded index makes the caller
        // return before any other state is touched.
        if (index >= list.size() || list[index] != drawable) {
            return false;
        }
        // Removing A from A, B, C gives C, B, with C's index rewritten to 0. If the drawable is
        // itself the last one, both assignments change nothing.
        list[index] = list.back();
        list[index]->_registryIndex = index;
        list.pop_back();
        return true;
    };
    if (drawable->IsSpriteRenderer()) {
        auto* sprite = static_cast<SpriteRenderer*>(drawable);
        if (!removeFrom(_sprites)) {
            return;
        }
        if (sprite->_queued) {
            sprite->_queued = false;
            // Nulled rather than erased, because the sprites queued behind it remember their own
            // `_queueSlot`.
            _queued[sprite->_queueSlot] = nullptr;
        }
        if (sprite->_batch) {
            LeaveBatch(sprite);
        }
        sprite->Object().RemovePlacementWatcher(sprite);
    } else {
        if (!removeFrom(_others)) {
            return;
        }
        _itemsDirty = true;
    }
    drawable->_world = nullptr;
}

void WorldRenderer::SortKeyChanged(WorldDrawable* drawable) {
    if (drawable->IsSpriteRenderer()) {
        QueueSprite(static_cast<SpriteRenderer*>(drawable));
    } else {
        _itemsDirty = true;
    }
}

void WorldRenderer::QueueSprite(SpriteRenderer* sprite) {
    // The flag keeps a sprite in the queue once, however many changes arrive. Draw clears it
    // before calling Place, so a change reported during Place queues the sprite again and the same
    // loop reaches it.
    if (!sprite->_queued) {
        sprite->_queued = true;
        sprite->_queueSlot = _queued.size();
        _queued.push_back(sprite);
    }
}

// Recurses up to the root, where null gives the identity placement, and stores each ancestor in
// one slot of a small table. Two objects that fall on the same slot overwrite each other; the
// pointer check turns that into a repeated computation, not a wrong placement.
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
    // The recursion may have filled this same slot with a parent; the table has a fixed size, so
    // the reference still holds and the newer object simply replaces it.
    slot = {object, placement};
    return placement;
}

WorldBatchKey WorldRenderer::KeyOf(const SpriteRenderer* s) {
    float depth = s->SortDepth() + 0.0f;  // -0 becomes 0
    if (std::isnan(depth)) {
        // NaNs can differ in their bits, and the key compares bits: one pattern for all of them
        // gives them one key.
        depth = std::numeric_limits<float>::quiet_NaN();
    }
    WorldBatchKey key;
    key.order = s->SortingOrder();
    std::memcpy(&key.depthBits, &depth, sizeof depth);
    key.texture = s->SortTexture();
    return key;
}

// Settles one queued sprite. The quad is refreshed before any batch is touched, because JoinBatch
// copies it. A visible sprite whose key is unchanged stays where it is; otherwise it leaves its
// batch and, if it still has a sprite to show, joins the one for its new key.
void WorldRenderer::Place(SpriteRenderer* s) {
    _stats.spritesVisited += 1;
    // The transforms are read only when the object or a parent was marked: a sprite that only
    // changed its look keeps its placement.
    WorldPlacement placement;
    bool moved = false;
    if (s->_placementStale) {
        s->_placementStale = false;
        const SceneObject& object = s->Object();
        const Transform& local = object.GetTransform();
        placement =
            WorldSpace::Child(PlacementOf(object.Parent()), local.localPosition, local.localScale);
        moved = true;
    }
    // Null says that the placement was not read again, so only the look can have changed.
    const bool rebuilt = s->RefreshQuad(moved ? &placement : nullptr);
    if (rebuilt) {
        _stats.spriteRebuilds += 1;
    }
    WorldSpriteBatch* batch = s->_batch;
    const bool visible = s->_sprite != nullptr;
    if (batch && visible && batch->key == KeyOf(s)) {
        // Same place in the draw order: the new corners go into the batch in place (a batch
        // about to be compacted copies every quad anyway).
        if (rebuilt && !batch->changed) {
            // Slot 3 owns vertices 12 to 15. The slot is reliable here because a batch with
            // `changed` unset has no holes and no pending reordering.
            std::memcpy(&batch->vertices[s->_slot * 4], s->_quad.data(), sizeof(Vertex) * 4);
            // The buffer keeps its address and size when it is overwritten in place, so only the
            // revision shows that its contents differ.
            _spriteRevision += 1;
        }
        return;
    }
    // Reached when the key changed or the sprite was taken away; in both cases the old slot must
    // be given up first, since joining overwrites `_batch` and `_slot`.
    if (batch) {
        LeaveBatch(s);
    }
    if (visible) {
        JoinBatch(s);
    }
}

void WorldRenderer::JoinBatch(SpriteRenderer* s) {
    const WorldBatchKey key = KeyOf(s);
    // Sprites join in runs of one kind (a pool of cells, their labels): the last batch first.
    WorldSpriteBatch* batch = _lastJoined;
    if (batch == nullptr || !(batch->key == key)) {
        // Looking up a new key creates an empty pointer, filled just below. The batch lives behind
        // that pointer, so `_lastJoined` and the sprites' `_batch` stay valid when the map grows.
        std::unique_ptr<WorldSpriteBatch>& owned = _batches[key];
        if (!owned) {
            owned = std::make_unique<WorldSpriteBatch>();
            owned->key = key;
            // Kept as a number next to the key's bits, because BuildItems needs to order depths
            // and the bits only serve equality.
            owned->depth = s->SortDepth();
        }
        batch = owned.get();
        _lastJoined = batch;
    }
    if (s->_sequence < batch->lastSequence) {
        // An older sprite came back to this batch (its key changed back): it belongs before
        // later ones.
        batch->unsorted = true;
        MarkBatchChanged(batch);
    }
    // If number 4 joins a batch whose last is 9, this stays 9, so a later 7 is also recognised as
    // out of order.
    batch->lastSequence = std::max(batch->lastSequence, s->_sequence);
    s->_batch = batch;
    s->_slot = batch->members.size();
    batch->members.push_back(s);
    // Appending the member and its four vertices together keeps the quad of slot n at vertex n *
    // 4.
    batch->vertices.insert(batch->vertices.end(), s->_quad.begin(), s->_quad.end());
    batch->live += 1;
    _itemsDirty = true;
    _spriteRevision += 1;
}

void WorldRenderer::LeaveBatch(SpriteRenderer* s) {
    WorldSpriteBatch* batch = s->_batch;
    // Leaves a hole instead of shifting, so the slots of the other members stay valid. The old
    // vertices remain in the buffer too, which is why a changed batch has to be compacted before
    // it is submitted.
    batch->members[s->_slot] = nullptr;
    batch->live -= 1;
    s->_batch = nullptr;
    MarkBatchChanged(batch);
    _itemsDirty = true;
    _spriteRevision += 1;
}

void WorldRenderer::MarkBatchChanged(WorldSpriteBatch* batch) {
    if (!batch->changed) {
        batch->changed = true;
        _changedBatches.push_back(batch);
    }
}

// Closes the holes, restores registration order and copies each quad again from its sprite. That
// copy also picks up quads Place rebuilt without writing them, since it skips batches already
// marked as changed.
void WorldRenderer::CompactChangedBatches() {
    _spriteRevision += 1;
    for (WorldSpriteBatch* batch : _changedBatches) {
        batch->changed = false;
        std::erase(batch->members, nullptr);
        if (batch->members.empty()) {
            // The shortcut must be dropped before the batch is freed, or the next JoinBatch would
            // read its key through a dangling pointer.
            if (_lastJoined == batch) {
                _lastJoined = nullptr;
            }
            _batches.erase(batch->key);  // frees the batch
            continue;
        }
        if (batch->unsorted) {
            std::sort(batch->members.begin(), batch->members.end(),
                      [](const SpriteRenderer* a, const SpriteRenderer* b) {
                          return a->_sequence < b->_sequence;
                      });
            batch->unsorted = false;
        }
        batch->live = batch->members.size();
        // Recomputed because the last member may have left: with 3, 5, 9 and 9 gone it falls to 5,
        // and a 7 can join without forcing a sort.
        batch->lastSequence = batch->members.back()->_sequence;
        batch->vertices.resize(batch->members.size() * 4);
        Vertex* out = batch->vertices.data();
        for (size_t i = 0; i < batch->members.size(); ++i) {
            SpriteRenderer* s = batch->members[i];
            s->_slot = i;
            std::memcpy(out + i * 4, s->_quad.data(), sizeof(Vertex) * 4);
        }
    }
    _changedBatches.clear();
}

// The index list only grows and serves all batches. Quad 2, for example, starts at vertex 8 and
// adds 8 9 10 8 10 11, two triangles sharing an edge.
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

// Sorts batches and other drawables together, then writes the items to submit. It needs compacted
// batches: it reads the first member of each and searches their sequences, so an empty batch or a
// null member would break it.
void WorldRenderer::BuildItems() {
    struct Entry {
        int order;
        float depth;
        TextureId texture;
        uint64_t sequence;
        WorldSpriteBatch* batch;
        WorldDrawable* drawable;
    };
    std::vector<Entry> entries;
    entries.reserve(_batches.size() + _others.size());
    size_t largest = 0;
    for (const auto& [key, batch] : _batches) {
        entries.push_back({key.order, batch->depth, key.texture, batch->members.front()->_sequence,
                           batch.get(), nullptr});
        // Pieces of a split batch are shorter than the whole, so indices for the largest batch are
        // enough for every item.
        largest = std::max(largest, batch->members.size());
    }
    for (WorldDrawable* d : _others) {
        entries.push_back(
            {d->SortingOrder(), d->SortDepth(), d->SortTexture(), d->_sequence, nullptr, d});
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

    _items.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.drawable) {
            _items.push_back({nullptr, 0, 0, e.drawable});
            continue;
        }
        // Another drawable at the batch's very place, registered between two of its sprites,
        // is drawn between them: the batch is split around it.
        const auto& members = e.batch->members;
        // `start` is the first member not yet emitted. With members 1, 2, 5, 6 and a drawable
        // numbered 4, the items become quads [0, 2), the drawable, then the two quads from 2.
        size_t start = 0;
        size_t j = i + 1;
        for (; j < entries.size(); ++j) {
            const Entry& next = entries[j];
            if (!next.drawable || next.order != e.order || next.depth != e.depth ||
                next.texture != e.texture) {
                break;
            }
            auto at = std::lower_bound(
                members.begin() + static_cast<std::ptrdiff_t>(start), members.end(), next.sequence,
                [](const SpriteRenderer* s, uint64_t sequence) { return s->_sequence < sequence; });
            auto split = static_cast<size_t>(at - members.begin());
            if (split >= members.size()) {
                break;  // after the whole batch: the main loop takes it
            }
            // Two drawables in the same gap between sprites would otherwise leave an empty piece
            // between them.
            if (split > start) {
                _items.push_back({e.batch, start, split - start, nullptr});
            }
            _items.push_back({nullptr, 0, 0, next.drawable});
            start = split;
        }
        // Never empty, since a split at or past the end leaves the loop before `start` moves.
        _items.push_back({e.batch, start, members.size() - start, nullptr});
        // Entries up to j - 1 were emitted inside the batch; the loop's increment goes on with j.
        i = j - 1;
    }
    EnsureQuadIndices(largest);
    _itemsDirty = false;
    _stats.sorts += 1;
}

void WorldRenderer::Draw(Renderer& renderer, const ScreenInfo& screen) {
    _stats = {};
    _stats.drawables = _sprites.size() + _others.size();

    // Objects the scene marked as possibly moved: every sprite on or below them is looked at.
    // Then the queue: sprites marked, changed or newly registered. Nothing else is visited.
    for (CachedPlacement& slot : _placements) {
        // Placements hold for one frame only, because transforms may have changed since; clearing
        // the pointer is enough to make a slot miss.
        slot.object = nullptr;
    }
    _scene.TakeMarkedTransforms(_marked);
    for (SceneObject* object : _marked) {
        // The count spares a walk through subtrees that hold no watching sprite.
        if (object && object->PlacementWatchersBelow() > 0) {
            object->NotifyPlacementWatchers();
        }
    }
    // Index loop: a null entry is a sprite that left after it was queued.
    for (size_t i = 0; i < _queued.size(); ++i) {
        if (SpriteRenderer* s = _queued[i]) {
            s->_queued = false;
            Place(s);
        }
    }
    _queued.clear();
    for (WorldDrawable* d : _others) {
        // Has to come before the sort: a refresh that finds a new depth through UpdatePlacement
        // sets `_itemsDirty`.
        d->Refresh(_stats);
    }
    if (!_changedBatches.empty()) {
        CompactChangedBatches();
        _itemsDirty = true;
    }
    if (_itemsDirty) {
        BuildItems();
    }

    Camera* camera = MainCamera();
    // Checked only now, so that queues and marks are worked off even in frames that show nothing.
    if (camera == nullptr || screen.width <= 0 || screen.height <= 0) {
        return;
    }
    ViewTransform view = camera->View();
    for (const Item& item : _items) {
        if (item.drawable) {
            item.drawable->Submit(renderer, view, _stats);
            continue;
        }
        DrawBatch batch;
        batch.texture = item.batch->key.texture;
        // The vertex pointer is moved to the piece's first quad, so the shared indices can start
        // from 0 for every item.
        batch.vertices = item.batch->vertices.data() + item.first * 4;
        batch.vertexCount = item.count * 4;
        batch.indices = _quadIndices.data();
        batch.indexCount = item.count * 6;
        batch.view = view;
        batch.contentRevision = _spriteRevision;
        renderer.Draw(batch);
        _stats.drawCalls += 1;
        _stats.vertices += batch.vertexCount;
    }
}
