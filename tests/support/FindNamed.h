// Finds a scene object by name below (and including) `object`, depth first: how the scene tests
// reach a built screen's parts without wiring of their own.
#pragma once

#include <string>

#include "engine/SceneObject.h"

inline SceneObject* FindNamed(SceneObject& object, const std::string& name) {
    if (object.Name() == name) {
        return &object;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (SceneObject* found = FindNamed(*object.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// The same below the object `scope` names first ("ClearPanel", "Card"): for names that more
// than one screen uses.
inline SceneObject* FindNamedIn(SceneObject& object, const std::string& scope,
                                const std::string& name) {
    SceneObject* within = FindNamed(object, scope);
    return within ? FindNamed(*within, name) : nullptr;
}
