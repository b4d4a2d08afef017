/*
 * Folds an object's chain of parents into one world placement, and undoes that fold to find a
 * local position. Nothing is cached, so each call walks the whole chain.
 */
#include "engine/render/WorldSpace.h"

#include "engine/SceneObject.h"

WorldPlacement WorldSpace::Of(const SceneObject& object) {
    WorldPlacement placement;
    placement.position = object.GetTransform().localPosition;
    placement.scale = object.GetTransform().localScale;
    // The scene's root is a parent too, but it is never moved; folding it in is harmless.
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
        const Transform& t = p->GetTransform();
        // Each step moves the result out by one parent: a local x of 3 under a parent at 10 with
        // scale 2 becomes 16.
        placement.position = {t.localPosition.x + placement.position.x * t.localScale.x,
                              t.localPosition.y + placement.position.y * t.localScale.y,
                              t.localPosition.z + placement.position.z * t.localScale.z};
        placement.scale = {placement.scale.x * t.localScale.x, placement.scale.y * t.localScale.y,
                           placement.scale.z * t.localScale.z};
    }
    return placement;
}

Vec3 WorldSpace::LocalPositionFor(const SceneObject& object, Vec3 world) {
    Vec3 local = object.GetTransform().localPosition;
    // Without a parent, local and world space are the same.
    if (object.Parent() == nullptr) {
        return world;
    }
    WorldPlacement parent = Of(*object.Parent());
    // Inverts the fold for each axis: world 16 with origin 10 and scale 2 gives 3 again.
    auto solve = [](float w, float origin, float scale, float keep) {
        return scale == 0 ? keep : (w - origin) / scale;
    };
    return {solve(world.x, parent.position.x, parent.scale.x, local.x),
            solve(world.y, parent.position.y, parent.scale.y, local.y),
            solve(world.z, parent.position.z, parent.scale.z, local.z)};
}
