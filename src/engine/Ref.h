// A checked reference to a scene object or component that may be destroyed while someone still
// holds it: it reads as null once the target is gone, instead of dangling across frames.
#pragma once

#include <memory>

// Base of everything a Ref can point at. The token is shared with every Ref and cleared when the
// target is destroyed.
class RefTarget {
public:
    RefTarget() : _alive(std::make_shared<bool>(true)) {}
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;
    virtual ~RefTarget() { *_alive = false; }

    std::weak_ptr<const bool> AliveToken() const { return _alive; }

private:
    std::shared_ptr<bool> _alive;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : _target(target), _alive(target ? target->AliveToken() : std::weak_ptr<const bool>()) {}

    T* Get() const {
        auto alive = _alive.lock();
        return alive && *alive ? _target : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

private:
    T* _target = nullptr;
    std::weak_ptr<const bool> _alive;
};
