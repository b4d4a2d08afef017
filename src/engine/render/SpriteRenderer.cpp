/*
 * Records what changed about a sprite and turns sprite, colour and placement into four vertices.
 * The setters and the placement callback only raise dirty flags, then notify the group if there is
 * one, else the world renderer if World() gives one. The rebuild happens later through
 * RefreshQuad, or through the group, which calls BuildQuadInto on its own buffer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/SpriteGroup.h"
#include "engine/render/WorldRenderer.h"

SpriteRenderer::SpriteRenderer(SpritePtr sprite, Color color, int sortingOrder)
    : _sprite(std::move(sprite)), _color(color) {
    SetSortingOrder(sortingOrder);
}

void SpriteRenderer::SetSprite(const SpritePtr& sprite) {
    // Compares pointers, not contents: an equal sprite in another object still counts as a change.
    if (sprite == _sprite) {
        return;
    }
    _sprite = sprite;
    MarkChanged();
}

void SpriteRenderer::SetColor(Color color) {
    if (color == _color) {
        return;
    }
    _color = color;
    _colorDirty = true;
    if (_group) {
        // A hidden member only keeps its flag; MemberShown brings it up to date when it returns.
        if (_groupShown) {
            _group->MemberChanged(this);
        }
    } else if (WorldRenderer* world = World()) {
        world->QueueSprite(this);
    }
}

void SpriteRenderer::MarkChanged() {
    _shapeDirty = true;
    if (_group) {
        if (_groupShown) {
            _group->MemberChanged(this);
        }
    } else if (WorldRenderer* world = World()) {
        world->QueueSprite(this);
    }
}

void SpriteRenderer::OnPlacementMarked() {
    _placementStale = true;
    if (_group) {
        if (_groupShown) {
            _group->MemberChanged(this);
        }
    } else if (WorldRenderer* world = World()) {
        world->QueueSprite(this);
    }
}

void SpriteRenderer::OnActivated() {
    if (_group) {
        _group->MemberShown(this);
        return;
    }
    WorldDrawable::OnActivated();
}

void SpriteRenderer::OnDeactivated() {
    if (_group) {
        _group->MemberHidden(this);
        return;
    }
    WorldDrawable::OnDeactivated();
}

void SpriteRenderer::OnDestroyed() {
    if (_group) {
        _group->Forget(this);
    }
}

// A placement equal to the cached one does not count as a move, so a marked object that ended up
// in the same place costs no rebuild.
bool SpriteRenderer::RefreshQuad(const WorldPlacement* placement) {
    const bool moved = placement && !(*placement == _placement);
    if (moved) {
        _placement = *placement;
    }
    if (moved || _shapeDirty) {
        _shapeDirty = false;
        // A full build writes the current colour as well, so a pending tint is settled with it.
        _colorDirty = false;
        if (_sprite) {
            BuildQuad();
        } else {
            _quad = {};
        }
        return true;
    }
    if (_colorDirty) {
        // Only the tint changed: the corners stay.
        _colorDirty = false;
        if (_sprite) {
            for (Vertex& v : _quad) {
                v.color = _color;
            }
        }
        return true;
    }
    return false;
}

const std::array<Vertex, 4>& SpriteRenderer::CachedVertices() const {
    if (_group && _inLayer) {
        // A group keeps the drawn corners in its own buffer.
        _quad = _group->QuadOf(this);
    }
    return _quad;
}

// Corners are laid out around the pivot, then scaled and moved. A 100 x 50 sprite at 100 pixels
// per unit with a centred pivot spans -0.5 to 0.5 by -0.25 to 0.25; at position (3, 2) and scale 2
// that becomes 2 to 4 by 1.5 to 2.5.
void SpriteRenderer::BuildQuadInto(Vertex* out) const {
    const Sprite& s = *_sprite;
    Vec2 size = s.WorldSize();
    float x0 = -s.pivot.x * size.x;
    float y0 = -s.pivot.y * size.y;
    float x1 = x0 + size.x;
    float y1 = y0 + size.y;
    const Vec3& p = _placement.position;
    const Vec3& k = _placement.scale;
    auto corner = [&](float x, float y, float u, float v) {
        return Vertex{{p.x + x * k.x, p.y + y * k.y}, {u, v}, _color};
    };
    out[0] = corner(x0, y0, s.uvMin.x, s.uvMin.y);
    out[1] = corner(x1, y0, s.uvMax.x, s.uvMin.y);
    out[2] = corner(x1, y1, s.uvMax.x, s.uvMax.y);
    out[3] = corner(x0, y1, s.uvMin.x, s.uvMax.y);
}
