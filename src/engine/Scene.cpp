#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"

namespace {
Scene* g_current = nullptr;
// How many components ahead a lifecycle pass asks for memory.
constexpr size_t PREFETCH_AHEAD = 16;
}  // namespace

Scene::Scene() : _root(std::make_unique<SceneObject>(*this, "<scene>")) {
    _previousCurrent = g_current;
    g_current = this;
}

Scene::~Scene() {
    _shuttingDown = true;
    // Everything becomes inactive first, then everything is destroyed, so a handler running at
    // shutdown still finds its neighbours in memory (though the bus may already be gone).
    std::vector<Component*> all;
    _root->CollectComponents(all);
    for (Component* c : all) {
        if (c->_active) {
            c->_active = false;
            c->OnDeactivated();
        }
    }
    for (Component* c : all) {
        _sequences.StopHostedBy(c);
    }
    for (Component* c : all) {
        if (c->_created && !c->_destroyed) {
            c->_destroyed = true;
            c->OnDestroyed();
        }
    }
    _components.clear();
    _frameComponents.clear();
    _firstFramePending.clear();
    _root.reset();
    if (g_current == this) {
        g_current = _previousCurrent;
    }
}

Scene* Scene::Current() {
    return g_current;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
    if (parent == nullptr) {
        parent = _root.get();
    }
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->_parent = parent;
    raw->_activeSelf = active;
    parent->_children.push_back(std::move(object));
    raw->UpdateHierarchyFlags();
    return raw;
}

void Scene::Destroy(SceneObject* object) {
    if (object == nullptr || object == _root.get() || object->_destroyPending) {
        return;
    }
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object);
}

void Scene::Register(Component* component) {
    component->_registrySlot = static_cast<uint32_t>(_components.size());
    _components.push_back(component);
    if (component->_hasFrameWork) {
        _frameComponents.push_back(component);
        _firstFramePending.push_back(component);
    }
    if (_started) {
        Refresh(*component);
    }
}

void Scene::Refresh(Component& c) {
    if (!_started || c._destroyed || _shuttingDown) {
        return;
    }
    if (!c._created) {
        if (!c._object->ActiveInHierarchy()) {
            return;
        }
        c._created = true;
        c.OnCreated();
        if (c._destroyed) {
            return;
        }
    }
    bool wanted = c._enabled && c._object->ActiveInHierarchy();
    if (wanted && !c._active) {
        c._active = true;
        c.OnActivated();
    } else if (!wanted && c._active) {
        c._active = false;
        c.OnDeactivated();
    }
}

void Scene::RefreshComponents(const std::vector<Component*>& components, bool entered) {
    if (!_started) {
        return;
    }
    // Plain pointers hold: components are freed only by the deferred destruction at the end of
    // a frame or with the scene, never inside the lifecycle calls made here. A pool of
    // thousands of cells waits on memory here, so components and their objects are asked for
    // ahead.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count) {
            __builtin_prefetch(components[i + PREFETCH_AHEAD]);
        }
        if (i + PREFETCH_AHEAD / 2 < count) {
            __builtin_prefetch(components[i + PREFETCH_AHEAD / 2]->_object);
        }
        Refresh(*components[i]);
    }
    if (entered) {
        // Objects that came into the hierarchy: any of them that a handler took out again did
        // so through a call of its own, which already stopped its sequences (and none can start
        // on an inactive object).
        return;
    }
    // Sequences end when their host's object leaves the hierarchy, whether or not the host
    // component itself was enabled.
    for (Component* c : components) {
        if (!c->_object->ActiveInHierarchy()) {
            _sequences.StopHostedBy(c);
        }
    }
}

void Scene::StartUp() {
    if (_started) {
        return;
    }
    _started = true;
    // Index loop: components added during creation are appended and created in turn.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (Component* c = _components[i]) {
            Refresh(*c);
        }
    }
}

void Scene::SetStage(FrameStage stage, std::function<void()> work) {
    _stages[static_cast<int>(stage)] = std::move(work);
}

void Scene::TakeMarkedTransforms(std::vector<SceneObject*>& out) {
    out.clear();
    out.swap(_markedTransforms);
    for (SceneObject* object : out) {
        if (object) {
            object->_transformMarked = false;
        }
    }
}

void Scene::RunStage(FrameStage stage) {
    if (auto& work = _stages[static_cast<int>(stage)]) {
        work();
    }
}

namespace {
bool AnyOf(const auto& flags) {
    for (bool flag : flags) {
        if (flag) {
            return true;
        }
    }
    return false;
}
}  // namespace

bool Scene::WantsFrameNow() const {
    if (!_started || _frameRequested || _inputActive || !_destroyQueue.empty() ||
        _sequences.WantsFrame()) {
        return true;
    }
    for (Component* c : _firstFramePending) {
        if (c && c->_active && !c->_firstFrameDone) {
            return true;
        }
    }
    return false;
}

void Scene::PassIdleTime(double seconds) {
    if (seconds > 0 && _clock.frameCount > 0) {
        _clock.realtimeSinceStartup += seconds;
    }
}

void Scene::Frame(float unscaledDeltaTime) {
    _frameRequested = false;
    // Input that can change what is drawn: anything but a mouse resting where it was.
    bool mouseMoved = _input.mousePresent != _lastMousePresent ||
                      (_input.mousePresent && _input.mousePosition != _lastMousePosition);
    bool touchEvent = false;
    for (const Touch& touch : _input.touches) {
        touchEvent = touchEvent || touch.phase != TouchPhase::Stationary;
    }
    _inputEvent = mouseMoved || touchEvent || _input.wheel != 0 || AnyOf(_input.mousePressed) ||
                  AnyOf(_input.mouseReleased) || AnyOf(_input.keyDown) || _input.gamepad.used ||
                  AnyOf(_input.gamepad.pressed);
    // A held pointer keeps frames coming (press-and-hold counts its time in per-frame calls), and
    // so does a held controller button or a pushed stick (their repeats count time too).
    _inputActive = _inputEvent || !_input.touches.empty() || AnyOf(_input.mouseHeld) ||
                   _input.gamepad.IsActive();
    _lastMousePosition = _input.mousePosition;
    _lastMousePresent = _input.mousePresent;
    _clock.frameCount += 1;
    if (_clock.frameCount > 1) {
        _clock.realtimeSinceStartup += unscaledDeltaTime;
    }
    _clock.unscaledDeltaTime = unscaledDeltaTime;
    _clock.deltaTime = unscaledDeltaTime * _clock.timeScale;
    _sequences.BeginFrame(_clock.frameCount, _clock.realtimeSinceStartup);

    StartUp();

    // One pass: first-frame calls, and the list keeps only those still waiting (components a
    // call adds are appended and seen in the same pass).
    size_t waiting = 0;
    for (size_t i = 0; i < _firstFramePending.size(); ++i) {
        Component* c = _firstFramePending[i];
        if (c && c->_active && !c->_firstFrameDone) {
            c->_firstFrameDone = true;
            c->OnFirstFrame();
        }
        if (c && !c->_firstFrameDone && !c->_destroyed) {
            _firstFramePending[waiting++] = c;
        }
    }
    _firstFramePending.resize(waiting);

    RunStage(FrameStage::PointerDispatch);

    for (size_t i = 0; i < _frameComponents.size(); ++i) {
        Component* c = _frameComponents[i];
        // A component activated during this frame gets its first-frame call next frame, and
        // no per-frame call before it.
        if (c && c->_active && c->_firstFrameDone) {
            c->OnFrame();
        }
    }

    _sequences.ResumeDue();
    RunStage(FrameStage::Layout);
    RunStage(FrameStage::Render);
    _sequences.ResumeEndOfFrame();

    // Deferred destruction. Destroyed handlers may queue more, which also goes this frame.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<SceneObject>> queue;
        queue.swap(_destroyQueue);
        for (auto& ref : queue) {
            if (SceneObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
        // One pass drops every destroyed component from the frame lists before any is freed;
        // the list of all components lost them in DestroyNow, by their slots.
        auto gone = [](Component* c) { return c == nullptr || c->_destroyed; };
        CompactComponents();
        std::erase_if(_frameComponents, gone);
        std::erase_if(_firstFramePending, gone);
        for (auto& ref : queue) {
            if (SceneObject* object = ref.Get(); object && object->_parent) {
                object->DetachFromParent();  // the returned owner frees the subtree here
            }
        }
    }
}

void Scene::DestroyNow(SceneObject& object) {
    std::vector<Component*> doomed;
    object.CollectComponents(doomed);
    for (Component* c : doomed) {
        if (c->_active) {
            c->_active = false;
            c->OnDeactivated();
        }
        _sequences.StopHostedBy(c);
    }
    for (Component* c : doomed) {
        if (c->_created && !c->_destroyed) {
            c->_destroyed = true;
            c->OnDestroyed();
        }
        c->_destroyed = true;
        if (c->_registrySlot < _components.size() && _components[c->_registrySlot] == c) {
            _components[c->_registrySlot] = nullptr;
            _destroyedSlots += 1;
        }
    }
}

void Scene::CompactComponents() {
    // The whole list is walked (and every survivor renumbered) only once as many have gone as
    // are left: a pool of thousands of cells is not read again for a few palette entries.
    if (_destroyedSlots == 0 || _destroyedSlots * 2 < _components.size()) {
        return;
    }
    size_t kept = 0;
    for (Component* c : _components) {
        if (c != nullptr) {
            c->_registrySlot = static_cast<uint32_t>(kept);
            _components[kept++] = c;
        }
    }
    _components.resize(kept);
    _destroyedSlots = 0;
}

std::vector<Component*> Scene::BorrowChangedList() {
    std::vector<Component*> list;
    list.swap(_changedScratch);
    list.clear();
    return list;
}

void Scene::ReturnChangedList(std::vector<Component*>& list) {
    // A nested flag change borrowed while the outer one held it: keep the larger.
    if (list.capacity() > _changedScratch.capacity()) {
        list.clear();
        _changedScratch.swap(list);
    }
}
