// Base of every piece of game behaviour that lives on a scene object. The scene drives the
// lifecycle: created (once, when the object is first active in the hierarchy), became active,
// first frame, per frame, became inactive, destroyed. Components never loop or block; timed work
// runs as sequences hosted by a component, which stop when its object leaves the hierarchy.
#pragma once

#include "engine/Clock.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

class Scene;
class SceneObject;

class Component : public RefTarget {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Scene& GetScene() const;
    const Clock& Time() const;

    // The component's own flag; "active" in the game's words means enabled here.
    bool Enabled() const { return _enabled; }
    // Runs became-active / became-inactive inside the call when the state changes.
    void SetEnabled(bool enabled);
    // Enabled, created and on an object that is active in the hierarchy.
    bool IsActive() const { return _active; }
    bool IsCreated() const { return _created; }

    // Starts `sequence` on this component and runs its first step now. Refused (empty handle)
    // while the object is not active in the hierarchy.
    SequenceHandle StartSequence(Sequence sequence);
    // Stops a sequence (any host); safe on empty, finished and running handles; clears it.
    void StopSequence(SequenceHandle& handle);
    bool IsRunning(SequenceHandle handle) const;

protected:
    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _active = false;
    bool _firstFrameDone = false;
    // Whether the component's class has per-frame or first-frame work of its own; components
    // without either stay out of the scene's per-frame loops.
    bool _hasFrameWork = true;
    bool _destroyed = false;
    // Where the scene lists it among all components, so that leaving the list reads no other.
    uint32_t _registrySlot = 0;
};
