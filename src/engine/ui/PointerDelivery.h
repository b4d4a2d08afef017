// Hands one pointer call to the components of a UI object that take it: the pointer dispatch
// and the keyboard focus (which presses through the same calls a tap makes) both deliver this
// way. A plain function template over the handler interface I (PointerHandlers.h).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/PointerEvent.h"

// Calls `method` on every active component of `object` taking I. The takers are gathered first
// and checked again before each call, since a handler may switch its neighbours off.
template <class I>
void DeliverPointer(SceneObject* object, void (I::*method)(const PointerEvent&),
                    const PointerEvent& event) {
    if (!object) {
        return;
    }
    std::vector<Ref<Component>> takers;
    for (size_t i = 0, n = object->ComponentCount(); i < n; ++i) {
        Component* c = object->GetComponentAt(i);
        if (c->IsActive() && dynamic_cast<I*>(c)) {
            takers.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : takers) {
        Component* c = ref.Get();
        if (c && c->IsActive()) {
            (dynamic_cast<I*>(c)->*method)(event);
        }
    }
}
