// A list of callbacks a UI element calls, such as a button's clicks or a slider's changes.
// Screens add their handlers when they become active and remove them when they become inactive:
// by method (`Add<&Screen::OnClickMenu>(this)`, removed the same way), as an engine Callback, or
// as a function (removed by the token it returned). A call runs the handlers on the list as it
// stood when the call began, so a handler may add or remove handlers safely.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Callback.h"

template <class... Args>
class UiEventOf {
public:
    // Adds `Method` of `receiver`; the pair can be removed again with Remove.
    template <auto Method, class T>
    void Add(T* receiver) {
        Entry e;
        e.receiver = receiver;
        e.key = &Key<Method, T>::id;
        e.function = [receiver](Args... args) { (receiver->*Method)(args...); };
        _entries.push_back(std::move(e));
    }
    // Removes the first entry of `Method` on `receiver`; false when there was none.
    template <auto Method, class T>
    bool Remove(T* receiver) {
        return RemoveWhere(
            [&](const Entry& e) { return e.receiver == receiver && e.key == &Key<Method, T>::id; });
    }

    // Adds a function; returns the token that removes it.
    uint64_t AddListener(std::function<void(Args...)> function) {
        uint64_t token = ++_nextToken;
        Entry e;
        e.token = token;
        e.function = std::move(function);
        _entries.push_back(std::move(e));
        return token;
    }
    bool RemoveListener(uint64_t token) {
        return token != 0 && RemoveWhere([&](const Entry& e) { return e.token == token; });
    }

    // The engine's comparable callbacks (parameterless lists only).
    void AddListener(Callback callback) requires(sizeof...(Args) == 0) {
        Entry e;
        e.callback = callback;
        e.function = [callback]() { callback(); };
        _entries.push_back(std::move(e));
    }
    bool RemoveListener(Callback callback) requires(sizeof...(Args) == 0) {
        return RemoveWhere([&](const Entry& e) { return e.callback && *e.callback == callback; });
    }

    void RemoveAllListeners() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    // Calls every handler, in the order they were added.
    void Invoke(Args... args) const {
        if (_entries.empty()) {
            return;
        }
        std::vector<std::function<void(Args...)>> snapshot;
        snapshot.reserve(_entries.size());
        for (const Entry& e : _entries) {
            snapshot.push_back(e.function);
        }
        for (auto& f : snapshot) {
            f(args...);
        }
    }

private:
    struct Entry {
        uint64_t token = 0;
        const void* receiver = nullptr;
        const void* key = nullptr;  // identifies the method for Remove
        std::optional<Callback> callback;
        std::function<void(Args...)> function;
    };

    // One distinct address per method, to find a method entry again.
    template <auto Method, class T>
    struct Key {
        static constexpr char id = 0;
    };

    template <class Pred>
    bool RemoveWhere(Pred pred) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (pred(_entries[i])) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> _entries;
    uint64_t _nextToken = 0;
};

// Parameterless: button clicks.
using UiEvent = UiEventOf<>;
// One float: slider values.
using UiValueEvent = UiEventOf<float>;
