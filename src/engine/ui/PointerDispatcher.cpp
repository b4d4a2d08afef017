#include "engine/ui/PointerDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasSnapshot.h"
#include "engine/ui/PointerDelivery.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {
// Whether an active component of `object` takes calls of interface I.
template <class I>
bool Takes(const SceneObject& object) {
    for (size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        Component* c = object.GetComponentAt(i);
        if (c->IsActive() && dynamic_cast<I*>(c)) {
            return true;
        }
    }
    return false;
}

// The nearest object from `start` up to its canvas with an active component taking I.
template <class I>
SceneObject* NearestTaker(SceneObject* start) {
    for (RectTransform* r = start ? RectTransform::Find(*start) : nullptr; r; r = r->ParentRect()) {
        if (Takes<I>(r->Object())) {
            return &r->Object();
        }
    }
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

PointerDispatcher::Target PointerDispatcher::Target::Of(SceneObject* object) {
    Target t;
    if (RectTransform* r = object ? RectTransform::Find(*object) : nullptr) {
        t.rect = Ref<RectTransform>(r);
        t.epoch = r->ActivationEpoch();
    }
    return t;
}

SceneObject* PointerDispatcher::Target::Get() const {
    RectTransform* r = rect.Get();
    if (!r || r->ActivationEpoch() != epoch || !r->Object().ActiveInHierarchy()) {
        return nullptr;
    }
    return &r->Object();
}

bool PointerDispatcher::Target::operator==(const Target& other) const {
    return rect.Get() == other.rect.Get() && epoch == other.epoch;
}

PointerDispatcher::Pointer& PointerDispatcher::Find(int64_t id, bool touch) {
    for (Pointer& p : _pointers) {
        if (p.id == id && p.touch == touch) {
            return p;
        }
    }
    Pointer p;
    p.id = id;
    p.touch = touch;
    _pointers.push_back(std::move(p));
    return _pointers.back();
}

PointerEvent PointerDispatcher::MakeEvent(const Pointer& p) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.touch = p.touch;
    e.position = p.position;
    e.delta = p.delta;
    e.pressPosition = p.pressed ? p.pressPosition : p.position;
    e.hitObject = p.hit && p.hit->ActiveInHierarchy() ? p.hit : nullptr;
    e.pressObject = p.press.Get();
    e.dragging = p.dragging;
    return e;
}

void PointerDispatcher::Move(Pointer& p, Vec2 position, const CanvasSnapshot& snapshot) {
    p.delta = position - p.position;
    p.position = position;
    p.hit = snapshot.HitTest(position);
}

void PointerDispatcher::UpdateHover(Pointer& p) {
    std::vector<Target> now;
    for (RectTransform* r = p.hit ? RectTransform::Find(*p.hit) : nullptr; r; r = r->ParentRect()) {
        now.push_back(Target::Of(&r->Object()));
    }
    PointerEvent e = MakeEvent(p);
    // Leaving first, innermost first, then entering, innermost first. An element that went
    // inactive since it was entered gets no exit: it was gone, and it enters afresh.
    for (const Target& old : p.hovered) {
        if (std::find(now.begin(), now.end(), old) == now.end()) {
            DeliverPointer<IPointerExit>(old.Get(), &IPointerExit::OnPointerExit, e);
        }
    }
    std::vector<Target> before = std::move(p.hovered);
    p.hovered = now;
    for (const Target& t : now) {
        if (std::find(before.begin(), before.end(), t) == before.end()) {
            DeliverPointer<IPointerEnter>(t.Get(), &IPointerEnter::OnPointerEnter, e);
        }
    }
}

void PointerDispatcher::ExitAll(Pointer& p) {
    PointerEvent e = MakeEvent(p);
    std::vector<Target> before = std::move(p.hovered);
    p.hovered.clear();
    for (const Target& old : before) {
        DeliverPointer<IPointerExit>(old.Get(), &IPointerExit::OnPointerExit, e);
    }
}

void PointerDispatcher::Press(Pointer& p) {
    p.pressed = true;
    p.dragging = false;
    p.clickable = true;
    p.pressPosition = p.position;
    SceneObject* down = NearestTaker<IPointerDown>(p.hit);
    SceneObject* click = NearestTaker<IPointerClick>(p.hit);
    SceneObject* drag = NearestTaker<IPointerDrag>(p.hit);
    // Without a down taker the release still goes to the element that would click.
    p.press = Target::Of(down ? down : click);
    p.click = Target::Of(click);
    p.drag = Target::Of(drag);
    PointerEvent e = MakeEvent(p);
    DeliverPointer<IPointerDrag>(drag, &IPointerDrag::OnPointerDragArmed, e);
    DeliverPointer<IPointerDown>(p.press.Get(), &IPointerDown::OnPointerDown, e);
}

void PointerDispatcher::Drag(Pointer& p, float thresholdPx) {
    if (!p.pressed) {
        return;
    }
    SceneObject* drag = p.drag.Get();
    if (!drag) {
        return;
    }
    if (!p.dragging) {
        if (Distance(p.position, p.pressPosition) < thresholdPx) {
            return;
        }
        p.dragging = true;
        // The drag takes the pointer: a pressed element other than the dragged one is released
        // now, over nothing, so that neither the dispatch nor the element itself clicks.
        if (p.press.rect.Get() != p.drag.rect.Get()) {
            SceneObject* pressed = p.press.Get();
            PointerEvent up = MakeEvent(p);
            p.press = Target{};
            p.clickable = false;
            up.pressObject = pressed;
            up.hitObject = nullptr;
            up.dragging = true;
            DeliverPointer<IPointerUp>(pressed, &IPointerUp::OnPointerUp, up);
        }
        DeliverPointer<IPointerDrag>(drag, &IPointerDrag::OnPointerBeginDrag, MakeEvent(p));
        // The movement up to the threshold counts as the drag's first step.
        PointerEvent first = MakeEvent(p);
        first.delta = p.position - p.pressPosition;
        DeliverPointer<IPointerDrag>(drag, &IPointerDrag::OnPointerDrag, first);
        return;
    }
    if (p.delta.x != 0 || p.delta.y != 0) {
        DeliverPointer<IPointerDrag>(drag, &IPointerDrag::OnPointerDrag, MakeEvent(p));
    }
}

void PointerDispatcher::Release(Pointer& p, bool allowClick) {
    if (!p.pressed) {
        return;
    }
    PointerEvent e = MakeEvent(p);
    SceneObject* pressed = p.press.Get();
    DeliverPointer<IPointerUp>(pressed, &IPointerUp::OnPointerUp, e);
    SceneObject* click = p.click.Get();
    if (allowClick && p.clickable && click && click == NearestTaker<IPointerClick>(e.hitObject)) {
        DeliverPointer<IPointerClick>(click, &IPointerClick::OnPointerClick, e);
    }
    if (p.dragging) {
        DeliverPointer<IPointerDrag>(p.drag.Get(), &IPointerDrag::OnPointerEndDrag, e);
    }
    p.pressed = false;
    p.dragging = false;
    p.clickable = false;
    p.press = p.click = p.drag = Target{};
}

void PointerDispatcher::Scroll(Pointer& p, float wheel) {
    if (SceneObject* target = NearestTaker<IPointerScroll>(p.hit)) {
        PointerEvent e = MakeEvent(p);
        e.wheel = wheel;
        DeliverPointer<IPointerScroll>(target, &IPointerScroll::OnPointerScroll, e);
    }
}

void PointerDispatcher::Process(const InputState& input, const CanvasSnapshot& snapshot,
                                float dragThresholdPx) {
    for (Pointer& p : _pointers) {
        p.seen = false;
    }
    // Handlers cannot reach this list, so a reference stays good until the next Find.
    for (const Touch& touch : input.touches) {
        Pointer& p = Find(touch.fingerId, true);
        p.seen = true;
        bool began = touch.phase == TouchPhase::Began;
        if (began) {
            p.position = touch.position;  // a new finger has no movement behind it
        }
        Move(p, touch.position, snapshot);
        UpdateHover(p);
        if (began && !p.pressed) {
            Press(p);
        }
        Drag(p, dragThresholdPx);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
            if (touch.phase == TouchPhase::Cancelled) {
                p.hit = nullptr;  // a taken-away finger is over nothing: no element acts on it
            }
            Release(p, touch.phase == TouchPhase::Ended);
            ExitAll(p);
            p.seen = false;  // forgotten below
        }
    }
    if (input.mousePresent) {
        Pointer& mouse = Find(PointerEvent::MOUSE_POINTER_ID, false);
        mouse.seen = true;
        Move(mouse, input.mousePosition, snapshot);
        UpdateHover(mouse);
        if (input.IsPressed(MouseButton::Left) && !mouse.pressed) {
            Press(mouse);
        }
        Drag(mouse, dragThresholdPx);
        // A press and its release may come in one frame; a release the backend missed shows
        // as the button no longer held.
        bool letGo = input.IsReleased(MouseButton::Left) ||
                     (!input.IsHeld(MouseButton::Left) && !input.IsPressed(MouseButton::Left));
        if (mouse.pressed && letGo) {
            Release(mouse, true);
        }
        if (input.wheel != 0) {
            Scroll(mouse, input.wheel);
        }
    }
    // Pointers that went away without a release (the finger vanished, the mouse left) let go
    // without a click.
    for (Pointer& p : _pointers) {
        if (!p.seen) {
            p.hit = nullptr;
            Release(p, false);
            ExitAll(p);
        }
    }
    _pointers.erase(std::remove_if(_pointers.begin(), _pointers.end(),
                                   [](const Pointer& p) { return !p.seen; }),
                    _pointers.end());
}

bool PointerDispatcher::HoldsAnything() const {
    for (const Pointer& p : _pointers) {
        if (p.pressed || !p.hovered.empty()) {
            return true;
        }
    }
    return false;
}

bool PointerDispatcher::IsPressed(int64_t pointerId) const {
    for (const Pointer& p : _pointers) {
        if (p.id == pointerId && p.pressed) {
            return true;
        }
    }
    return false;
}

SceneObject* PointerDispatcher::PressedObject(int64_t pointerId) const {
    for (const Pointer& p : _pointers) {
        if (p.id == pointerId && p.pressed) {
            return p.press.Get();
        }
    }
    return nullptr;
}
