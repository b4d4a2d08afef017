// Where a scene object is in the world: the parent chain of local positions and scales folded
// into one world position and scale (the world never rotates). Renderers and the camera read it;
// nobody owns it, it is computed on demand.
#pragma once

#include "engine/Vec.h"

class SceneObject;

struct WorldPlacement {
    Vec3 position{};
    Vec3 scale{1, 1, 1};

    bool operator==(const WorldPlacement&) const = default;
    // A point given in the object's local space, in world space.
    Vec3 ToWorld(Vec3 local) const {
        return {position.x + local.x * scale.x, position.y + local.y * scale.y,
                position.z + local.z * scale.z};
    }
};

class WorldSpace {
public:
    // The object's placement in the world; each parent's scale scales its children's positions.
    static WorldPlacement Of(const SceneObject& object);
    // The placement of a child whose parent is at `parent` and whose local transform is
    // `local` (position, scale).
    static WorldPlacement Child(const WorldPlacement& parent, Vec3 localPosition, Vec3 localScale) {
        return {{parent.position.x + localPosition.x * parent.scale.x,
                 parent.position.y + localPosition.y * parent.scale.y,
                 parent.position.z + localPosition.z * parent.scale.z},
                {parent.scale.x * localScale.x, parent.scale.y * localScale.y,
                 parent.scale.z * localScale.z}};
    }
    // The local position that puts `object` at `world` under its current parent (a parent scale
    // of 0 on an axis keeps that axis' local position).
    static Vec3 LocalPositionFor(const SceneObject& object, Vec3 world);
};
