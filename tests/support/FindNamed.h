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
