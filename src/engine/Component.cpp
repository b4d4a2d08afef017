/*
 * Passes a component's requests on to the scene that its object belongs to, so the component must
 * be attached to an object before any of these calls.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

Scene& Component::GetScene() const { return _object->GetScene(); }

const Clock& Component::Time() const { return _object->GetScene().Time(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not refresh the scene.
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    GetScene().Refresh(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // A refused sequence is dropped with this call's parameter, and its first step does not run
    // here.
    if (!_object->ActiveInHierarchy() || _destroyed) {
        Log::Warning(FormatText("A sequence cannot start on '{0}': its object is inactive",
                                {_object->Name()}));
        return {};
    }
    return GetScene().Sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceHandle& handle) { GetScene().Sequences().Stop(handle); }

bool Component::IsRunning(SequenceHandle handle) const {
    return GetScene().Sequences().IsRunning(handle);
}
