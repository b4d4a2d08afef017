/*
 * Keeps what follows from the tree's shape true while branches are switched, moved, reordered or
 * freed: the active-in-hierarchy flags, the watcher counts and the slots in the scene's list of
 * marked transforms. SetActive and SetParent finish their change to the tree first, gather the
 * components of the objects whose flag flipped, and only then let the scene run the handlers,
 * which therefore see the new tree. Parents own their children, so whoever detaches an object
 * holds its whole subtree.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Scene.h"

namespace {
// How many children ahead a walk over a large family asks for memory.
constexpr size_t PREFETCH_AHEAD = 8;
}  // namespace

SceneObject::~SceneObject() {
    // The slot is nulled, not erased, so the slots noted by the other marked objects stay right.
    // Once the scene has taken the list the mark is cleared, and the list is left alone here.
    if (_transformMarked) {
        _scene._markedTransforms[_markSlot] = nullptr;
    }
}

// Callers check the mark first: a second entry would overwrite _markSlot, and the destructor would
// leave the first one dangling.
void SceneObject::MarkTransform() {
    _transformMarked = true;
    _markSlot = static_cast<uint32_t>(_scene._markedTransforms.size());
    _scene._markedTransforms.push_back(this);
}

// The sum is taken in signed 64 bits because the counts are unsigned and delta may be negative: 5
// with -2 gives 3.
void SceneObject::ChangeWatchersBelow(int64_t delta) {
    for (SceneObject* o = this; o; o = o->_parent) {
        assert(static_cast<int64_t>(o->_placementWatchersBelow) + delta >= 0);
        o->_placementWatchersBelow =
            static_cast<uint32_t>(static_cast<int64_t>(o->_placementWatchersBelow) + delta);
    }
}

void SceneObject::AddPlacementWatcher(PlacementWatcher* watcher) {
    watcher->_nextWatcher = _firstWatcher;
    _firstWatcher = watcher;
    _placementWatchers += 1;
    ChangeWatchersBelow(1);
}

void SceneObject::RemovePlacementWatcher(PlacementWatcher* watcher) {
    for (PlacementWatcher** link = &_firstWatcher; *link; link = &(*link)->_nextWatcher) {
        if (*link == watcher) {
            *link = watcher->_nextWatcher;
            watcher->_nextWatcher = nullptr;
            _placementWatchers -= 1;
            ChangeWatchersBelow(-1);
            return;
        }
    }
    assert(false && "the watcher does not watch this object");
}

void SceneObject::NotifyPlacementWatchers() {
    for (PlacementWatcher* w = _firstWatcher; w; w = w->_nextWatcher) {
        w->OnPlacementMarked();
    }
    // The below count includes this object's own watchers: with 2 here and 5 below, 3 sit in child
    // branches; with 2 and 2 the walk can end.
    if (_placementWatchersBelow > _placementWatchers) {
        for (auto& child : _children) {
            if (child->_placementWatchersBelow > 0) {
                child->NotifyPlacementWatchers();
            }
        }
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    // Last, because after start-up Register may run the component's handlers at once, and those
    // need _object set and the component already in the object's list.
    _scene.Register(raw);
}

void SceneObject::UpdateHierarchyFlags(std::vector<Component*>* changed) {
    const bool active = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) {
        // The children's flags follow only this one and their own, so nothing below changes:
        // a branch switched off on its own stays off whatever its parents do.
        return;
    }
    _activeInHierarchy = active;
    if (changed) {
        for (auto& c : _components) {
            changed->push_back(c.get());
        }
    }
    // A pool parent has thousands of children, each waiting on memory: ask for them ahead.
    const size_t count = _children.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + PREFETCH_AHEAD < count) {
            const char* ahead = reinterpret_cast<const char*>(_children[i + PREFETCH_AHEAD].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        _children[i]->UpdateHierarchyFlags(changed);
    }
}

void SceneObject::CollectComponents(std::vector<Component*>& out) {
    for (auto& c : _components) {
        out.push_back(c.get());
    }
    for (auto& child : _children) {
        child->CollectComponents(out);
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // Only the objects whose flag changed have components whose state can change.
    std::vector<Component*> changed = _scene.BorrowChangedList();
    UpdateHierarchyFlags(&changed);
    // All flags that flipped went the same way as this one, so one bool describes the list.
    // Switching on under an inactive parent flips nothing and leaves the list empty.
    _scene.RefreshComponents(changed, _activeInHierarchy);
    _scene.ReturnChangedList(changed);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    assert(_parent);
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
    assert(it != siblings.end());
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    // Only the old parents lose the count; the subtree keeps its own for SetParent to add
    // elsewhere.
    if (_placementWatchersBelow > 0) {
        _parent->ChangeWatchersBelow(-static_cast<int64_t>(_placementWatchersBelow));
    }
    _parent = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == nullptr) {
        parent = _scene._root.get();
    }
    if (parent == _parent) {
        return;
    }
    // Moving an object below itself would cut the branch loose from the root, owned by its own
    // descendant, so the walk up from the new parent comes before the detach.
    for (SceneObject* p = parent; p; p = p->_parent) {
        assert(p != this && "an object cannot be parented under itself");
        if (p == this) {
            return;
        }
    }
    std::unique_ptr<SceneObject> self = DetachFromParent();
    _parent = parent;
    parent->_children.push_back(std::move(self));
    if (_placementWatchersBelow > 0) {
        parent->ChangeWatchersBelow(static_cast<int64_t>(_placementWatchersBelow));
    }
    // A new parent is a new world placement for the whole subtree.
    if (!_transformMarked) {
        MarkTransform();
    }
    std::vector<Component*> changed = _scene.BorrowChangedList();
    UpdateHierarchyFlags(&changed);
    if (!changed.empty()) {
        _scene.RefreshComponents(changed, _activeInHierarchy);
    }
    _scene.ReturnChangedList(changed);
}

size_t SceneObject::SiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!_parent) {
        return;
    }
    auto& siblings = _parent->_children;
    size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (from == index) {
        return;
    }
    // The index counts places after the removal: moving A in A B C D to 2 leaves B C D, then gives
    // B C A D.
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}
