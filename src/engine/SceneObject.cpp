#include "engine/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Scene.h"

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_object = this;
    _components.push_back(std::move(component));
    _scene.Register(raw);
}

void SceneObject::UpdateHierarchyFlags() {
    _activeInHierarchy = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    for (auto& child : _children) {
        child->UpdateHierarchyFlags();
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
    UpdateHierarchyFlags();
    _scene.RefreshSubtree(*this);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    assert(_parent);
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
    assert(it != siblings.end());
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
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
    for (SceneObject* p = parent; p; p = p->_parent) {
        assert(p != this && "an object cannot be parented under itself");
        if (p == this) {
            return;
        }
    }
    std::unique_ptr<SceneObject> self = DetachFromParent();
    _parent = parent;
    parent->_children.push_back(std::move(self));
    bool wasActive = _activeInHierarchy;
    UpdateHierarchyFlags();
    if (wasActive != _activeInHierarchy) {
        _scene.RefreshSubtree(*this);
    }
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
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}
