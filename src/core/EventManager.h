// The game's string-keyed event bus: components raise events by name and every subscriber runs
// at once, in subscription order, on the callback list as it stood when the raise began. The
// bus is one scene component reached through class-wide calls; components subscribe when they
// become active and remove the same callbacks when they become inactive.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class EventManager : public Component {
public:
    // The bus of the current scene, or null with an error line when none is active.
    static EventManager* instance();

    // Appends `callback` to the event `name`, creating the event on first use.
    static void AddListener(std::string_view name, Callback callback);
    // Removes every occurrence of `callback` from `name`. Does nothing (and looks nothing up)
    // once the bus is gone, so removals during shutdown are safe.
    static void RemoveListener(std::string_view name, Callback callback);
    // Calls every callback of `name`; a name nobody subscribed to does nothing.
    static void TriggerEvent(std::string_view name);

    static void AddListener(std::string_view name, TypedCallback callback);
    static void RemoveListener(std::string_view name, TypedCallback callback);
    static void TriggerEvent(std::string_view name, const std::any& argument);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class C>
    using EventTable = std::unordered_map<std::string, std::vector<C>, NameHash, std::equal_to<>>;

    static EventManager* Live();

    EventTable<Callback> _events;
    EventTable<TypedCallback> _typedEvents;

    static Ref<EventManager> _eventManager;
};
