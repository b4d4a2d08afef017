/*
 * Keeps two tables from event name to callback list, one for plain callbacks and one for callbacks
 * with an argument. Adding and raising search the scene for the bus when the cached reference is
 * empty; removing uses the cached reference alone. The tables are separate, so a raise without an
 * argument does not reach typed listeners of the same name.
 */
#include "core/EventManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

Ref<EventManager> EventManager::_eventManager;

EventManager* EventManager::Live() { return _eventManager.Get(); }

EventManager* EventManager::instance() {
    if (EventManager* live = Live()) {
        return live;
    }
    // Without a current scene the search counts as having found nothing.
    EventManager* found = Scene::Current() ? Scene::Current()->FindActive<EventManager>() : nullptr;
    if (found == nullptr) {
        _eventManager.Reset();
        Log::Error("There must be exactly one active EventManager on a scene object.");
        return nullptr;
    }
    _eventManager = found;  // both tables live with the component, so nothing else to set up
    return found;
}

namespace {

template <class Table, class C>
void Add(Table& table, std::string_view name, C callback) {
    // NameHash is transparent, so the lookup needs no std::string; one is built only for a new
    // name.
    auto it = table.find(name);
    if (it == table.end()) {
        it = table.emplace(std::string(name), std::vector<C>{}).first;
    }
    // Duplicates are kept: a callback added twice runs twice in each raise.
    it->second.push_back(callback);
}

template <class Table, class C>
void Remove(Table& table, std::string_view name, C callback) {
    auto it = table.find(name);
    if (it != table.end()) {
        // An emptied list stays in the table, which is why the raises also test for empty.
        std::erase(it->second, callback);
    }
}

}  // namespace

void EventManager::AddListener(std::string_view name, Callback callback) {
    if (EventManager* bus = instance()) {
        Add(bus->_events, name, callback);
    }
}

void EventManager::RemoveListener(std::string_view name, Callback callback) {
    if (EventManager* bus = Live()) {
        Remove(bus->_events, name, callback);
    }
}

void EventManager::TriggerEvent(std::string_view name) {
    EventManager* bus = instance();
    if (bus == nullptr) {
        return;
    }
    auto it = bus->_events.find(name);
    if (it == bus->_events.end() || it->second.empty()) {
        return;
    }
    // The raise works on the list as it stood when it began: removals and additions made by the
    // callbacks take effect from the next raise.
    const std::vector<Callback> snapshot = it->second;
    for (const Callback& callback : snapshot) {
        callback();
    }
}

void EventManager::AddListener(std::string_view name, TypedCallback callback) {
    if (EventManager* bus = instance()) {
        Add(bus->_typedEvents, name, callback);
    }
}

void EventManager::RemoveListener(std::string_view name, TypedCallback callback) {
    if (EventManager* bus = Live()) {
        Remove(bus->_typedEvents, name, callback);
    }
}

void EventManager::TriggerEvent(std::string_view name, const std::any& argument) {
    EventManager* bus = instance();
    if (bus == nullptr) {
        return;
    }
    auto it = bus->_typedEvents.find(name);
    if (it == bus->_typedEvents.end() || it->second.empty()) {
        return;
    }
    // Copied for the same reason as in the plain raise: a callback that adds a listener could
    // reallocate the list being walked.
    const std::vector<TypedCallback> snapshot = it->second;
    for (const TypedCallback& callback : snapshot) {
        // Each callback gets a reference to the same std::any, not a copy of its own.
        callback(argument);
    }
}
