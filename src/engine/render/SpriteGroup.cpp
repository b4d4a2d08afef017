#include "engine/render/SpriteGroup.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace {
// How many queued members ahead a refresh asks for memory (thousands on a new picture).
constexpr size_t PREFETCH_AHEAD = 8;
}  // namespace

SpriteGroup::~SpriteGroup() {
    // Members left behind draw nothing rather than call a group that is gone.
    for (SpriteRenderer* s : _members) {
        if (s->_groupShown) {
            s->Object().RemovePlacementWatcher(s);
        }
        s->_group = nullptr;
        s->_groupShown = false;
        s->_inLayer = false;
        s->_queued = false;
    }
}

void SpriteGroup::Add(SpriteRenderer* sprite) {
    if (sprite == nullptr || sprite->_group == this) {
        return;
    }
    if (sprite->_group != nullptr) {
        Log::Warning("A sprite renderer drawn by one group cannot join another");
        return;
    }
    const bool active = sprite->IsActive();
    if (active) {
        // It leaves the world renderer's lists and comes back through the group.
        sprite->WorldDrawable::OnDeactivated();
    }
    sprite->_group = this;
    _members.push_back(sprite);
    if (active) {
        MemberShown(sprite);
    }
}

size_t SpriteGroup::BatchCount() const {
    size_t count = 0;
    for (const Layer& layer : _layers) {
        count += layer.members.empty() ? 0 : 1;
    }
    return count;
}

void SpriteGroup::MemberShown(SpriteRenderer* s) {
    if (s->_groupShown) {
        return;
    }
    s->_groupShown = true;
    _shownCount += 1;
    // Its sprite, colour or place may have changed while it was hidden.
    s->_shapeDirty = true;
    s->_placementStale = true;
    s->Object().AddPlacementWatcher(s);
    Queue(s);
}

void SpriteGroup::MemberHidden(SpriteRenderer* s) {
    if (!s->_groupShown) {
        return;
    }
    s->_groupShown = false;
    _shownCount -= 1;
    if (s->_queued) {
        s->_queued = false;
        _queued[s->_queueSlot] = nullptr;
    }
    if (s->_inLayer) {
        LeaveLayer(s);
    }
    s->Object().RemovePlacementWatcher(s);
}

void SpriteGroup::MemberChanged(SpriteRenderer* s) {
    Queue(s);
}

void SpriteGroup::Queue(SpriteRenderer* s) {
    if (!s->_queued) {
        s->_queued = true;
        s->_queueSlot = _queued.size();
        _queued.push_back(s);
    }
}

WorldPlacement SpriteGroup::ParentPlacement(const SceneObject* parent) {
    if (parent == nullptr) {
        return {};
    }
    if (parent != _cachedParent) {
        _cachedParent = parent;
        _cachedParentPlacement = WorldSpace::Of(*parent);
    }
    return _cachedParentPlacement;
}

void SpriteGroup::LeaveLayer(SpriteRenderer* s) {
    // The last quad of the layer takes the leaver's slot: members are drawn in no set order.
    Layer& layer = _layers[s->_layer];
    const size_t slot = s->_slot;
    const size_t last = layer.members.size() - 1;
    if (slot != last) {
        SpriteRenderer* moved = layer.members[last];
        layer.members[slot] = moved;
        moved->_slot = slot;
        std::memcpy(&layer.vertices[slot * 4], &layer.vertices[last * 4], sizeof(Vertex) * 4);
    }
    layer.members.pop_back();
    layer.vertices.resize(last * 4);
    s->_inLayer = false;
    _revision += 1;
}

void SpriteGroup::JoinLayer(SpriteRenderer* s, TextureId texture) {
    uint32_t index = 0;
    while (index < _layers.size() && _layers[index].texture != texture) {
        ++index;
    }
    if (index == _layers.size()) {
        _layers.push_back({});
        _layers.back().texture = texture;
        // Layers are drawn in texture order, whatever order they were made in.
        std::sort(_layers.begin(), _layers.end(),
                  [](const Layer& a, const Layer& b) { return a.texture < b.texture; });
        for (uint32_t k = 0; k < _layers.size(); ++k) {
            for (SpriteRenderer* member : _layers[k].members) {
                member->_layer = k;
            }
            if (_layers[k].texture == texture) {
                index = k;
            }
        }
    }
    Layer& layer = _layers[index];
    s->_layer = index;
    s->_slot = layer.members.size();
    s->_inLayer = true;
    layer.members.push_back(s);
    layer.vertices.insert(layer.vertices.end(), s->_quad.begin(), s->_quad.end());
    _revision += 1;
}

void SpriteGroup::Place(SpriteRenderer* s, WorldFrameStats& stats) {
    WorldPlacement placement;
    bool moved = false;
    if (s->_placementStale) {
        s->_placementStale = false;
        const SceneObject& object = s->Object();
        const Transform& local = object.GetTransform();
        placement = WorldSpace::Child(ParentPlacement(object.Parent()), local.localPosition,
                                      local.localScale);
        moved = true;
    }
    const bool rebuilt = s->RefreshQuad(moved ? &placement : nullptr);
    if (rebuilt) {
        stats.spriteRebuilds += 1;
    }
    if (s->_sprite == nullptr) {
        if (s->_inLayer) {
            LeaveLayer(s);
        }
        return;
    }
    const TextureId texture = s->_sprite->texture;
    if (s->_inLayer && _layers[s->_layer].texture == texture) {
        if (rebuilt) {
            std::memcpy(&_layers[s->_layer].vertices[s->_slot * 4], s->_quad.data(),
                        sizeof(Vertex) * 4);
            _revision += 1;
        }
        return;
    }
    if (s->_inLayer) {
        LeaveLayer(s);
    }
    JoinLayer(s, texture);
}

void SpriteGroup::Refresh(WorldFrameStats& stats) {
    UpdatePlacement(_placement);
    stats.drawables += _shownCount;
    stats.spritesVisited += _queued.size();
    if (_queued.empty()) {
        return;
    }
    // Parents are read again every frame: the scene may have moved one since the last.
    _cachedParent = nullptr;
    const size_t count = _queued.size();
    // Index loop: a null entry is a member that was hidden after it was queued.
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count) {
            if (const SpriteRenderer* ahead = _queued[i + PREFETCH_AHEAD]) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        if (SpriteRenderer* s = _queued[i]) {
            s->_queued = false;
            Place(s, stats);
        }
    }
    _queued.clear();
}

void SpriteGroup::Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) {
    for (const Layer& layer : _layers) {
        const size_t quads = layer.members.size();
        if (quads == 0) {
            continue;
        }
        if (_quadIndices.size() < quads * 6) {
            _quadIndices.reserve(quads * 6);
            for (size_t q = _quadIndices.size() / 6; q < quads; ++q) {
                const auto base = static_cast<uint32_t>(q * 4);
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                    _quadIndices.push_back(base + i);
                }
            }
        }
        DrawBatch batch;
        batch.texture = layer.texture;
        batch.vertices = layer.vertices.data();
        batch.vertexCount = quads * 4;
        batch.indices = _quadIndices.data();
        batch.indexCount = quads * 6;
        batch.view = view;
        batch.contentRevision = _revision;
        renderer.Draw(batch);
        stats.drawCalls += 1;
        stats.vertices += batch.vertexCount;
    }
}
