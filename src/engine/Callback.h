// A callback that can be found again for removal: a receiver object and one of its methods.
// Two callbacks are equal when both the receiver and the method are the same, so the component
// that subscribed `OnLevelSelected` can remove exactly that subscription later.
#pragma once

#include <any>

class Callback {
public:
    // Binds `Method` (a member function without arguments) of `receiver`.
    template <auto Method, class T>
    static Callback Of(T* receiver) {
        return Callback(receiver, &Thunk<Method, T>);
    }

    void operator()() const { _thunk(_receiver); }
    bool operator==(const Callback&) const = default;

private:
    using ThunkFn = void (*)(void*);
    Callback(void* receiver, ThunkFn thunk) : _receiver(receiver), _thunk(thunk) {}

    template <auto Method, class T>
    static void Thunk(void* receiver) {
        (static_cast<T*>(receiver)->*Method)();
    }

    void* _receiver;
    ThunkFn _thunk;
};

// The same for methods taking one argument of any type (passed as std::any).
class TypedCallback {
public:
    template <auto Method, class T>
    static TypedCallback Of(T* receiver) {
        return TypedCallback(receiver, &Thunk<Method, T>);
    }

    void operator()(const std::any& argument) const { _thunk(_receiver, argument); }
    bool operator==(const TypedCallback&) const = default;

private:
    using ThunkFn = void (*)(void*, const std::any&);
    TypedCallback(void* receiver, ThunkFn thunk) : _receiver(receiver), _thunk(thunk) {}

    template <auto Method, class T>
    static void Thunk(void* receiver, const std::any& argument) {
        (static_cast<T*>(receiver)->*Method)(argument);
    }

    void* _receiver;
    ThunkFn _thunk;
};
