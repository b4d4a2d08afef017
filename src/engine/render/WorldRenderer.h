// Draws the world each frame through the main camera: it keeps the list of active world
// drawables (they register themselves while active), sorts them by order then far to near only
// when something changed, and merges sprite renderers that share order, depth and texture into
// one cached vertex buffer, submitted as one draw call. An idle sprite costs a placement check
// and nothing else: its vertices are rebuilt only when its sprite, colour or world placement
// changes, and copied into its batch in place. The FrameRenderer owns the one instance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldSpace.h"
#include "engine/services/Services.h"

class Camera;
class SceneObject;
class SpriteRenderer;
class WorldDrawable;

// What the last frame cost, for tests and benchmarks.
struct WorldFrameStats {
    size_t drawCalls = 0;
    size_t vertices = 0;
    size_t spriteRebuilds = 0;    // sprite renderers whose vertices were rebuilt
    size_t geometryRebuilds = 0;  // other drawables whose geometry was rebuilt
    size_t sorts = 0;             // 1 when the draw order was rebuilt this frame
    size_t drawables = 0;         // registered and active
};

class WorldRenderer : public RefTarget {
public:
    WorldRenderer() = default;
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Draws every registered drawable through the main camera into the current frame. Without
    // an active camera nothing is drawn.
    void Draw(Renderer& renderer, const ScreenInfo& screen);

    // The camera the world is drawn through: the one set here while it is active, else the
    // first camera that became active.
    void SetMainCamera(Camera* camera);
    Camera* MainCamera() const;

    const WorldFrameStats& LastFrame() const { return _stats; }

    // Registration, used by the drawables and cameras themselves.
    void Add(WorldDrawable* drawable);
    void Remove(WorldDrawable* drawable);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // The draw order must be rebuilt before the next frame.
    void MarkSortDirty() { _sortDirty = true; }
    // `sprite`'s sprite or colour changed: rebuild it before the next frame.
    void QueueSprite(SpriteRenderer* sprite);

private:
    struct SpriteGroup {
        TextureId texture = 0;
        std::vector<Vertex> vertices;
        size_t spriteCount = 0;
    };
    // One step of the draw order: a sprite group or another drawable.
    struct Item {
        int group = -1;
        WorldDrawable* drawable = nullptr;
    };

    // Where a sprite renderer's object was at the last check, kept side by side with _sprites
    // so that the sweep over idle sprites reads only their transforms.
    struct SweepEntry {
        const SceneObject* object = nullptr;
        WorldPlacement placement;
    };
    struct CachedPlacement {
        const SceneObject* object = nullptr;
        WorldPlacement placement;
    };

    void Sort();
    void EnsureQuadIndices(size_t quads);
    void Rebuilt(SpriteRenderer* sprite);
    // This frame's world placement of `object`, computed once per frame for shared parents.
    WorldPlacement PlacementOf(const SceneObject* object);

    // Registered drawables, unordered; each knows its index in its list.
    std::vector<SpriteRenderer*> _sprites;
    std::vector<SweepEntry> _sweep;        // same order as _sprites
    std::vector<SpriteRenderer*> _queued;  // sprite or colour changed since the last frame
    std::vector<WorldDrawable*> _others;
    std::array<CachedPlacement, 256> _placements{};
    std::vector<Camera*> _cameras;
    Ref<Camera> _mainCamera;
    std::vector<SpriteGroup> _groups;
    std::vector<Item> _items;
    std::vector<uint32_t> _quadIndices;  // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
    uint64_t _nextSequence = 1;
    bool _sortDirty = true;
    WorldFrameStats _stats;
};
