// A node of the scene tree: a name, a transform, components and children. It has its own active
// flag and is active in the hierarchy when it and all its parents are. Flag changes and
// re-parenting take effect at once; destruction is deferred to the end of the frame.
// Transforms are written directly by game code, so the object marks itself in the scene's list
// whenever its writable transform is handed out or its parent changes: renderers that keep
// geometry made from world placements look at the marked objects instead of every object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"

class Scene;

// Local placement relative to the parent; world objects use it, UI objects add a rectangle.
struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
};

// Something that keeps data made from an object's world placement (a sprite renderer's cached
// corners) and is told when that object or one of its parents may have moved. It registers
// with the object and must leave it before either goes.
class PlacementWatcher {
public:
    virtual ~PlacementWatcher() = default;
    // The object or a parent may have moved. Must not add or remove watchers.
    virtual void OnPlacementMarked() = 0;

private:
    friend class SceneObject;
    PlacementWatcher* _nextWatcher = nullptr;
};

class SceneObject : public RefTarget {
public:
    SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    Scene& GetScene() const { return _scene; }
    // The writable transform, for writing now: handing it out marks the object as possibly
    // moved. Take it again in a later frame rather than keeping the reference.
    Transform& GetTransform() {
        if (!_transformMarked) {
            MarkTransform();
        }
        return _transform;
    }
    // Reading through a const object marks nothing.
    const Transform& GetTransform() const { return _transform; }
    // Whether the object is in the scene's list of possibly moved objects.
    bool IsTransformMarked() const { return _transformMarked; }

    // Watchers of this object's world placement; one may watch one object at a time.
    void AddPlacementWatcher(PlacementWatcher* watcher);
    void RemovePlacementWatcher(PlacementWatcher* watcher);
    // The watchers on this object and on every object below it.
    uint32_t PlacementWatchersBelow() const { return _placementWatchersBelow; }
    // Tells every watcher on this object and below it that it may have moved; branches without
    // watchers are skipped.
    void NotifyPlacementWatchers();

    SceneObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject* Child(size_t index) const { return _children[index].get(); }
    // Moves this object under `parent` (nullptr: the scene's top level), as the last child.
    void SetParent(SceneObject* parent);
    size_t SiblingIndex() const;
    // Moves this object among its siblings; clamps to the last position.
    void SetSiblingIndex(size_t index);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Runs the lifecycle of every component below that changes state, inside the call.
    void SetActive(bool active);
    // Destroy was asked for; the object goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    // Adds a component built from `args`. After start-up, on an active object, the component is
    // created and becomes active inside this call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->_hasFrameWork = DeclaresOwn<T>();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    size_t ComponentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t index) const { return _components[index].get(); }

private:
    friend class Scene;

    // False when looking up OnFrame and OnFirstFrame from T finds Component's own empty ones.
    // An override declared in a class below Component is protected there and out of reach from
    // here: that counts as work too.
    template <class T>
    static constexpr bool DeclaresOwn() {
        bool frame = true;
        bool first = true;
        if constexpr (requires { &T::OnFrame; }) {
            frame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        }
        if constexpr (requires { &T::OnFirstFrame; }) {
            first = !std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>;
        }
        return frame || first;
    }

    void Attach(std::unique_ptr<Component> component);
    void MarkTransform();
    // Adds `delta` to the below counts of this object and every parent.
    void ChangeWatchersBelow(int64_t delta);
    // Recomputes the active-in-hierarchy flags from here down, and adds to `changed` (if given)
    // the components of every object whose flag changed, this object's first, then its
    // children's in order.
    void UpdateHierarchyFlags(std::vector<Component*>* changed = nullptr);
    void CollectComponents(std::vector<Component*>& out);
    std::unique_ptr<SceneObject> DetachFromParent();

    // In order of use: what the walks over thousands of cells read (flags, parent, children,
    // components, transform) comes first and together, the name last.
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    uint32_t _markSlot = 0;  // place in the scene's list of marked objects while marked
    bool _transformMarked = false;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform;
    Scene& _scene;
    uint32_t _placementWatchers = 0;
    uint32_t _placementWatchersBelow = 0;
    PlacementWatcher* _firstWatcher = nullptr;  // a list through the watchers
    std::string _name;
};
