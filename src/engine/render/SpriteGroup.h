// Draws many sprite renderers that never overlap one another (a board's cells, their labels) as
// one vertex buffer per texture, instead of each going through the world renderer on its own.
// A member keeps its whole look (sprite, colour) and is placed from its own object as any sprite
// renderer is; only its drawing changes hands: it stays out of the world renderer's lists, and
// while its object is active the group draws it at the group's sorting order and its object's
// depth. Joining and leaving the view is a flag and a slot in the group's buffer, and a change
// of a member's sprite, colour or placement rebuilds that member's quad alone before the next
// frame: work per frame follows what changed. Members are drawn in no particular order among
// themselves, which is why they must not overlap. A group outlives its members (it lives on
// their common parent, as the board's pool does).
#pragma once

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
    ~SpriteGroup() override;

    // Hands `sprite` over to this group for good (one that another group draws is refused).
    void Add(SpriteRenderer* sprite);
    // Members, and members whose object is active (drawn, unless without a sprite).
    size_t MemberCount() const { return _members.size(); }
    size_t ShownCount() const { return _shownCount; }
    // Draw calls the group makes each frame: one per texture its shown members use.
    size_t BatchCount() const;

private:
    friend class SpriteRenderer;
    // The quads of the shown members that use one texture; members[i] owns vertices 4i..4i+3.
    struct Layer {
        TextureId texture = 0;
        std::vector<SpriteRenderer*> members;
        std::vector<Vertex> vertices;
    };

    // Called by the members.
    void MemberShown(SpriteRenderer* sprite);
    void MemberHidden(SpriteRenderer* sprite);
    void MemberChanged(SpriteRenderer* sprite);

    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;

    void Queue(SpriteRenderer* sprite);
    // Brings one queued member's quad and layer up to date.
    void Place(SpriteRenderer* sprite, WorldFrameStats& stats);
    void LeaveLayer(SpriteRenderer* sprite);
    void JoinLayer(SpriteRenderer* sprite, TextureId texture);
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
    // Counts every change to the layers' vertices; the batches carry it as their revision.
    uint64_t _revision = 1;
};
