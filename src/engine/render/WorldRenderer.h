// Draws the world each frame through the main camera: it keeps the list of active world
// drawables (they register themselves while active) in draw order, by order then far to near,
// and merges sprite renderers that share order, depth and texture into batches, each one cached
// vertex buffer submitted as one draw call. Work per frame follows what changed, not how much is
// drawn: a sprite is looked at again only when its sprite, colour, order or activity changed or
// when the scene marked its object or a parent as possibly moved; its vertices are then rebuilt
// if they differ and copied into its batch in place. A batch is compacted only when sprites
// left it or joined it out of registration order. The FrameRenderer owns the one instance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldSpace.h"
#include "engine/services/Services.h"

class Camera;
class Scene;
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
    size_t spritesVisited = 0;    // sprite renderers looked at this frame (changed or moved)
};

// The sort key shared by the sprites of one batch; the depth is kept as bits so that equal
// depths (0 and -0 included) meet in one batch.
struct WorldBatchKey {
    int order = 0;
    uint32_t depthBits = 0;
    TextureId texture = 0;
    bool operator==(const WorldBatchKey&) const = default;
};

// Sprite renderers of one order, depth and texture, in registration order, and their quads.
struct WorldSpriteBatch {
    WorldBatchKey key;
    float depth = 0;
    std::vector<SpriteRenderer*> members;  // null where one left, until the batch is compacted
    std::vector<Vertex> vertices;          // four per member, in member order
    size_t live = 0;                       // members that are not null
    uint64_t lastSequence = 0;             // registration number of the last member
    bool changed = false;   // members left or joined out of order: compact before drawing
    bool unsorted = false;  // a member joined before the last one in registration order
};

class WorldRenderer : public RefTarget {
public:
    // Draws the drawables of `scene`, whose marked transforms it follows.
    explicit WorldRenderer(Scene& scene);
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
    // `drawable`'s order, depth or texture may have changed: its place in the draw order is
    // checked before the next frame.
    void SortKeyChanged(WorldDrawable* drawable);
    // `sprite`'s sprite or colour changed: rebuild it before the next frame.
    void QueueSprite(SpriteRenderer* sprite);

private:
    struct KeyHash {
        size_t operator()(const WorldBatchKey& k) const;
    };
    // One step of the draw order: quads [first, first + count) of a batch, or another drawable.
    struct Item {
        WorldSpriteBatch* batch = nullptr;
        size_t first = 0;
        size_t count = 0;
        WorldDrawable* drawable = nullptr;
    };
    struct CachedPlacement {
        const SceneObject* object = nullptr;
        WorldPlacement placement;
    };

    // Brings a queued sprite's quad and batch up to date.
    void Place(SpriteRenderer* sprite);
    void JoinBatch(SpriteRenderer* sprite);
    void LeaveBatch(SpriteRenderer* sprite);
    void MarkBatchChanged(WorldSpriteBatch* batch);
    // Compacts the batches whose members changed and drops the empty ones.
    void CompactChangedBatches();
    void BuildItems();
    void EnsureQuadIndices(size_t quads);
    static WorldBatchKey KeyOf(const SpriteRenderer* sprite);
    // This frame's world placement of `object`, computed once per frame for shared parents.
    WorldPlacement PlacementOf(const SceneObject* object);

    Scene& _scene;
    // Registered drawables, unordered; each knows its index in its list.
    std::vector<SpriteRenderer*> _sprites;
    std::vector<WorldDrawable*> _others;
    // Sprites to look at before the next frame; null where one left meanwhile.
    std::vector<SpriteRenderer*> _queued;
    std::vector<SceneObject*> _marked;  // this frame's marked objects, from the scene
    std::unordered_map<WorldBatchKey, std::unique_ptr<WorldSpriteBatch>, KeyHash> _batches;
    std::vector<WorldSpriteBatch*> _changedBatches;
    WorldSpriteBatch* _lastJoined = nullptr;
    std::array<CachedPlacement, 256> _placements{};
    std::vector<Camera*> _cameras;
    Ref<Camera> _mainCamera;
    std::vector<Item> _items;
    std::vector<uint32_t> _quadIndices;  // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
    uint64_t _nextSequence = 1;
    // Counts every change to the sprite batches' vertices or to the draw order; the sprite
    // batches carry it as their contentRevision.
    uint64_t _spriteRevision = 1;
    bool _itemsDirty = true;
    WorldFrameStats _stats;
};
