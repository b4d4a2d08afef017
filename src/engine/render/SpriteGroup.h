// Draws many sprite renderers that never overlap one another (a board's cells, their labels) as
// one vertex buffer per texture, instead of each going through the world renderer on its own.
// A member keeps its whole look (sprite, colour) and is placed from its own object as any sprite
// renderer is; only its drawing changes hands: it stays out of the world renderer's lists, and
// while its object is active the group draws it at the group's sorting order and the group
// object's depth. Work follows what changed: a new sprite or colour rebuilds that member's quad
// in the group's buffer before the next frame (inside the call while SetImmediate is on, when
// the caller walks thousands of members and each is at hand), joining and leaving the view is a
// slot taken or given back, and a member whose object (or a parent) was marked as moved has its
// placement read once in the next frame. Members are drawn in no particular order among
// themselves, which is why they must not overlap. A group outlives its members (it lives on
// their common parent, as the board's pool does).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class SceneObject;
class SpriteRenderer;

class SpriteGroup final : public WorldDrawable {
public:
    SpriteGroup() = default;
    explicit SpriteGroup(int sortingOrder) { SetSortingOrder(sortingOrder); }

    // Hands `sprite` over to this group for good (one that another group draws is refused).
    void Add(SpriteRenderer* sprite);
    // Members, and members whose object is active (drawn, unless without a sprite).
    size_t MemberCount() const { return _members.size(); }
    size_t ShownCount() const { return _shownCount; }
    // Draw calls the group makes each frame: one per texture its shown members use.
    size_t BatchCount() const;
    // On: members' new looks are written into the buffer inside the call that sets them, while
    // their memory is at hand (a layout of thousands). Off (the default): before the next frame.
    void SetImmediate(bool immediate) { _immediate = immediate; }

private:
    friend class SpriteRenderer;
    // The quads of the shown members that use one texture; members[i] owns vertices 4i..4i+3.
    struct Layer {
        TextureId texture = 0;
        std::vector<SpriteRenderer*> members;
        std::vector<Vertex> vertices;
        // 0 for a member parked here while the group was out of view (see EvictParked).
        std::vector<uint8_t> shown;
    };

    // Called by the members.
    void MemberShown(SpriteRenderer* sprite);
    void MemberHidden(SpriteRenderer* sprite);
    void MemberChanged(SpriteRenderer* sprite);
    void Forget(SpriteRenderer* sprite);

    void OnDestroyed() override;
    // Out of view, members that leave it keep their slots: the group and its members mostly go
    // and come back together (the board's pool in the menu), and then nothing moves.
    void OnDrawableActivated() override { _suspended = false; }
    void OnDrawableDeactivated() override { _suspended = true; }
    // Gives back the slots of members that were parked and did not come back into view.
    void EvictParked();
    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;

    void Queue(SpriteRenderer* sprite);
    // Places and rebuilds the members queued since the last frame.
    void PlaceQueued();
    // Brings a member's quad and layer up to date; `placement` is its new world placement, or
    // null when its cached one holds.
    void Update(SpriteRenderer* sprite, const WorldPlacement* placement);
    void LeaveLayer(SpriteRenderer* sprite);
    // Gives the member a new slot at the end of the layer of `texture`; returns its corners.
    Vertex* JoinLayer(SpriteRenderer* sprite, TextureId texture);
    // The drawn corners of a member in a layer.
    std::array<Vertex, 4> QuadOf(const SpriteRenderer* sprite) const;
    // The world placement of a member's parent, read once per frame for a shared parent.
    WorldPlacement ParentPlacement(const SceneObject* parent);

    std::vector<SpriteRenderer*> _members;
    std::vector<Layer> _layers;
    std::vector<SpriteRenderer*> _queued;  // null where one left after it was queued
    std::vector<uint32_t> _quadIndices;    // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
    const SceneObject* _cachedParent = nullptr;
    WorldPlacement _cachedParentPlacement{};
    WorldPlacement _placement{};
    size_t _shownCount = 0;
    size_t _parkedCount = 0;
    bool _suspended = false;
    bool _immediate = false;
    uint32_t _frame = 1;            // frames refreshed, for counting each rebuilt member once
    size_t _rebuildsThisFrame = 0;  // members rebuilt since the last frame
    // Counts every change to the layers' vertices; the batches carry it as their revision.
    uint64_t _revision = 1ull << 63;  // apart from the world renderer's own numbers
};
