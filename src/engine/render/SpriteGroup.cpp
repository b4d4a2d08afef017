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

void SpriteGroup::OnDestroyed() {
    // Members left behind draw nothing rather than call a group that is gone.
    for (SpriteRenderer* s : _members) {
        s->Object().RemovePlacementWatcher(s);
        s->_group = nullptr;
        s->_groupShown = false;
        s->_inLayer = false;
        s->_queued = false;
    }
    _members.clear();
    _layers.clear();
    _queued.clear();
    _shownCount = 0;
    _parkedCount = 0;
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
    sprite->_memberIndex = static_cast<uint32_t>(_members.size());
    sprite->_placementStale = true;
    _members.push_back(sprite);
    // A member watches its object for good, also while hidden: it comes back into view with a
    // placement it can trust, and its quad need not be made again.
    sprite->Object().AddPlacementWatcher(sprite);
    if (active) {
        MemberShown(sprite);
    }
}

void SpriteGroup::Forget(SpriteRenderer* s) {
    MemberHidden(s);
    if (s->_inLayer) {
        _parkedCount -= 1;
        LeaveLayer(s);
    }
    s->Object().RemovePlacementWatcher(s);
    SpriteRenderer* last = _members.back();
    _members[s->_memberIndex] = last;
    last->_memberIndex = s->_memberIndex;
    _members.pop_back();
    s->_group = nullptr;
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
    if (s->_inLayer) {
        // Parked while out of view: its slot holds what it was drawn with.
        _layers[s->_layer].shown[s->_slot] = 1;
        _parkedCount -= 1;
    }
    if (s->_placementStale || !_immediate) {
        Queue(s);
    } else {
        Update(s, nullptr);
    }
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
        if (_suspended) {
            _layers[s->_layer].shown[s->_slot] = 0;
            _parkedCount += 1;
        } else {
            LeaveLayer(s);
        }
    }
}

void SpriteGroup::EvictParked() {
    for (Layer& layer : _layers) {
        // From the end: the quad that fills a freed slot has been looked at already.
        for (size_t slot = layer.members.size(); slot-- > 0;) {
            if (layer.shown[slot] == 0) {
                LeaveLayer(layer.members[slot]);
            }
        }
    }
    _parkedCount = 0;
}

void SpriteGroup::MemberChanged(SpriteRenderer* s) {
    if (s->_placementStale || s->_queued || !_immediate) {
        Queue(s);  // the next frame reads its placement and rebuilds it once
    } else {
        Update(s, nullptr);
    }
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

std::array<Vertex, 4> SpriteGroup::QuadOf(const SpriteRenderer* s) const {
    std::array<Vertex, 4> quad;
    std::memcpy(quad.data(), &_layers[s->_layer].vertices[s->_slot * 4], sizeof(Vertex) * 4);
    return quad;
}

void SpriteGroup::LeaveLayer(SpriteRenderer* s) {
    // The leaver keeps the corners it was drawn with, should it come back unchanged; the last
    // quad of the layer takes its slot, since members are drawn in no set order.
    Layer& layer = _layers[s->_layer];
    const size_t slot = s->_slot;
    const size_t last = layer.members.size() - 1;
    std::memcpy(s->_quad.data(), &layer.vertices[slot * 4], sizeof(Vertex) * 4);
    if (slot != last) {
        SpriteRenderer* moved = layer.members[last];
        layer.members[slot] = moved;
        layer.shown[slot] = layer.shown[last];
        moved->_slot = slot;
        std::memcpy(&layer.vertices[slot * 4], &layer.vertices[last * 4], sizeof(Vertex) * 4);
    }
    layer.members.pop_back();
    layer.shown.pop_back();
    layer.vertices.resize(last * 4);
    s->_inLayer = false;
    _revision += 1;
}

Vertex* SpriteGroup::JoinLayer(SpriteRenderer* s, TextureId texture) {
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
    if (layer.members.empty()) {
        // Room for every member at once: a pool coming into view grows the buffer only once.
        layer.members.reserve(_members.size());
        layer.shown.reserve(_members.size());
        layer.vertices.reserve(_members.size() * 4);
    }
    s->_layer = index;
    s->_slot = layer.members.size();
    s->_inLayer = true;
    layer.members.push_back(s);
    layer.shown.push_back(1);
    layer.vertices.resize(layer.vertices.size() + 4);
    return &layer.vertices[s->_slot * 4];
}

void SpriteGroup::Update(SpriteRenderer* s, const WorldPlacement* placement) {
    const bool moved = placement && !(*placement == s->_placement);
    if (moved) {
        s->_placement = *placement;
    }
    bool shape = moved || s->_shapeDirty;
    const bool color = s->_colorDirty;
    s->_shapeDirty = false;
    s->_colorDirty = false;
    if (s->_sprite == nullptr) {
        if (s->_inLayer) {
            LeaveLayer(s);
        }
        s->_quad = {};
        return;
    }
    const TextureId texture = s->_sprite->texture;
    Vertex* out;
    if (s->_inLayer && _layers[s->_layer].texture == texture) {
        if (!shape && !color) {
            return;
        }
        out = &_layers[s->_layer].vertices[s->_slot * 4];
    } else {
        if (s->_inLayer) {
            LeaveLayer(s);
        }
        out = JoinLayer(s, texture);
        if (!shape && !color) {
            // Back unchanged: the corners it left with.
            std::memcpy(out, s->_quad.data(), sizeof(Vertex) * 4);
            _revision += 1;
            return;
        }
        shape = true;
    }
    // Written straight into the layer: members of a new picture are written in slot order.
    if (shape) {
        s->BuildQuadInto(out);
    } else {
        for (int i = 0; i < 4; ++i) {
            out[i].color = s->_color;
        }
    }
    if (s->_rebuiltIn != _frame) {
        s->_rebuiltIn = _frame;
        _rebuildsThisFrame += 1;
    }
    _revision += 1;
}

void SpriteGroup::Refresh(WorldFrameStats& stats) {
    UpdatePlacement(_placement);
    stats.drawables += _shownCount;
    stats.spritesVisited += _queued.size();
    if (_parkedCount > 0) {
        EvictParked();
    }
    if (!_queued.empty()) {
        PlaceQueued();
    }
    stats.spriteRebuilds += _rebuildsThisFrame;
    _rebuildsThisFrame = 0;
    _frame += 1;
}

void SpriteGroup::PlaceQueued() {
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
            if (s->_placementStale) {
                s->_placementStale = false;
                const SceneObject& object = s->Object();
                const Transform& local = object.GetTransform();
                const WorldPlacement placement = WorldSpace::Child(
                    ParentPlacement(object.Parent()), local.localPosition, local.localScale);
                Update(s, &placement);
            } else {
                Update(s, nullptr);
            }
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
