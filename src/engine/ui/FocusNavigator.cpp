/*
 * Turns one frame of keys, gamepad state and a UI snapshot into focus moves and synthetic pointer
 * calls. Process drives it: Collect filters the snapshot to reachable elements, Ordered puts them
 * in reading order, and Tab, Spatial or Comeback picks a target for FocusOn. FocusOn records the
 * history and, while the focus is shown, goes through Enter and KeepInView. Three states stay
 * apart: _focused survives hiding, _entered is the element owed an exit call, and _visible says
 * whether the focus shows. Screen y grows upwards throughout, so a rectangle's y is its lower
 * edge.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasSnapshot.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerDelivery.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace {

// One component must pass all three tests itself. An inactive focusable does not rule the object
// out when another component on it is active and willing.
bool TakesFocus(const SceneObject& object) {
    for (size_t i = 0, n = object.ComponentCount(); i < n; ++i) {
        Component* c = object.GetComponentAt(i);
        auto* f = dynamic_cast<IFocusable*>(c);
        if (f && c->IsActive() && f->CanTakeFocus()) {
            return true;
        }
    }
    return false;
}

// Whether `inner` is `outer` or lies below it.
bool Within(const SceneObject* inner, const RectTransform* outer) {
    // Climbs from the inner object through its parent rectangles, so a hit on a button's label
    // counts as a hit on the button. A null `inner`, such as a hit test that found nothing, gives
    // false.
    for (RectTransform* r = inner ? RectTransform::Find(*inner) : nullptr; r; r = r->ParentRect()) {
        if (r == outer) {
            return true;
        }
    }
    return false;
}

// The nearest scroll view above `rect` that scrolls, or null.
ScrollView* ScrollerOf(const RectTransform* rect) {
    // The climb starts at the parent, so a scroll view's own rectangle is never reported as
    // scrolled by itself. Inactive scroll views and those without content are passed over in
    // favour of one further up.
    for (RectTransform* r = rect ? rect->ParentRect() : nullptr; r; r = r->ParentRect()) {
        if (auto* s = r->Object().GetComponent<ScrollView>(); s && s->IsActive() && s->Content()) {
            return s;
        }
    }
    return nullptr;
}

// Zero and negative sizes both count as empty.
bool Empty(const UiRect& r) {
    return r.width <= 0 || r.height <= 0;
}

// Stands in for a real pointer resting at the middle of the element, with press and current
// position equal so that no drag distance appears. Exit passes a null object, as the pointer is
// then over nothing.
PointerEvent FocusEvent(SceneObject* object, const UiRect& screen) {
    PointerEvent e;
    e.pointerId = FocusNavigator::FOCUS_POINTER_ID;
    e.position = screen.Center();
    e.pressPosition = e.position;
    e.hitObject = object;
    e.pressObject = object;
    return e;
}

}  // namespace

bool FocusNavigator::Wants(const InputState& input) const {
    // A shown focus needs Process even without input, since its element may have gone or been
    // covered since the last frame.
    if (_visible || input.gamepad.used || input.gamepad.IsActive()) {
        return true;
    }
    // Must list each key that Process reads: with the focus hidden, a key absent here would not
    // cause Process to run.
    for (Key k : {Key::Tab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space,
                  Key::PageUp, Key::PageDown, Key::Home, Key::End}) {
        if (input.IsKeyDownOrRepeat(k)) {
            return true;
        }
    }
    return false;
}

SceneObject* FocusNavigator::Focused() const {
    RectTransform* r = _focused.Get();
    return r ? &r->Object() : nullptr;
}

// Drops _entered directly instead of through Exit, so no handler is called on elements that may be
// going away.
void FocusNavigator::Reset() {
    _visible = false;
    _focused.Reset();
    _entered.Reset();
    _history.clear();
}

void FocusNavigator::Enter() {
    RectTransform* r = _focused.Get();
    // Entering the same element twice is a no-op, which keeps enter and exit calls paired when
    // FocusOn is called again for the current element.
    if (!r || _entered.Get() == r) {
        return;
    }
    Exit();
    // Recorded before the call goes out, so a handler that causes another Enter or Exit finds the
    // state already up to date.
    _entered = Ref<RectTransform>(r);
    DeliverPointer<IPointerEnter>(&r->Object(), &IPointerEnter::OnPointerEnter,
                           FocusEvent(&r->Object(), r->ScreenRect()));
}

void FocusNavigator::Exit() {
    RectTransform* r = _entered.Get();
    // Cleared before delivery, and also when the element is gone or inactive. In those cases the
    // exit call is skipped and the debt is forgotten.
    _entered.Reset();
    if (r && r->Object().ActiveInHierarchy()) {
        DeliverPointer<IPointerExit>(&r->Object(), &IPointerExit::OnPointerExit,
                              FocusEvent(nullptr, r->ScreenRect()));
    }
}

// Leaves _focused and _history alone, so the next key can show the focus where it was.
void FocusNavigator::Hide() {
    Exit();
    _visible = false;
}

// Works while hidden too, but then only moves _focused and the history; the enter call and the
// scrolling wait until the focus shows. With an unchanged `rect` the history is untouched, yet
// Enter still runs, which is how a hidden focus comes back on the same element.
void FocusNavigator::FocusOn(RectTransform* rect, bool keepInView) {
    if (_focused.Get() != rect) {
        if (RectTransform* old = _focused.Get()) {
            // An element is removed before it is added again, so it stands in the history once, at
            // its latest place: leaving A, B, then A gives B, A.
            std::erase_if(_history, [old](const Ref<RectTransform>& h) { return h.Get() == old; });
            _history.emplace_back(old);
            // The oldest entry goes when a seventeenth is added. This also bounds the references
            // to elements that no longer exist, which are not removed otherwise.
            if (_history.size() > 16) {
                _history.erase(_history.begin());
            }
        }
        _focused = Ref<RectTransform>(rect);
    }
    if (_visible) {
        Enter();
        if (keepInView) {
            KeepInView(rect);
        }
    }
}

std::vector<FocusNavigator::Item> FocusNavigator::Collect(const CanvasSnapshot& snapshot,
                                                          Vec2 screenSize) const {
    std::vector<Item> items;
    const std::vector<UiRect>& clips = snapshot.Clips();
    for (const CanvasSnapshot::Node& n : snapshot.Nodes()) {
        // Nearly transparent elements are left out along with those that are no hit target, so the
        // focus cannot land on something in the middle of fading out.
        if (!n.hitTarget || n.alpha < 0.05f || !n.rect) {
            continue;
        }
        SceneObject& object = n.rect->Object();
        // Asked of the live object, because its state may have changed since the snapshot was
        // built.
        if (!object.ActiveInHierarchy() || !TakesFocus(object)) {
            continue;
        }
        const UiRect& r = n.screen;
        // The tint test needs both dimensions. On a 1000 by 2000 screen a 950 by 1900 element is
        // dropped, while a banner of 1000 by 300 stays.
        if (r.width < 2 || r.height < 2 ||
            (r.width >= TINT_SHARE * screenSize.x && r.height >= TINT_SHARE * screenSize.y)) {
            continue;
        }
        if (ScrollView* scroller = ScrollerOf(n.rect)) {
            // Inside a scroll view it may lie out of sight (it scrolls into view); the scroll
            // view itself must be uncovered.
            const UiRect view = n.clip >= 0 ? clips[static_cast<size_t>(n.clip)]
                                            : RectTransform::Find(scroller->Object())->ScreenRect();
            // The test point is the middle of the visible area, not of the element, which may be
            // scrolled out of sight. Anything inside the scroll view may be hit there; a dialog on
            // top gives a hit outside it and drops the element.
            if (Empty(view) ||
                !Within(snapshot.HitTest(view.Center()), RectTransform::Find(scroller->Object()))) {
                continue;
            }
        } else {
            const UiRect shown =
                n.clip >= 0 ? UiRect::Intersect(r, clips[static_cast<size_t>(n.clip)]) : r;
            // Only the part left by the clip is probed, at its middle. The topmost hit there must
            // be the element or something below it in the hierarchy, so an element counts as
            // covered when its middle is.
            if (Empty(shown) || !Within(snapshot.HitTest(shown.Center()), n.rect)) {
                continue;
            }
        }
        items.push_back({&object, n.rect, r});
    }
    return items;
}

std::vector<FocusNavigator::Item> FocusNavigator::Ordered(std::vector<Item> items) const {
    // Rows from the top: an element joins a row when its middle is within half the smaller
    // height of the row's first element's middle; each row from the reading side.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Sorting by height and grouping into rows are separate steps because "roughly the same
        // height" is not transitive and would not be a valid sort order. Equal middles keep the
        // snapshot's drawing order.
        return a.screen.Center().y > b.screen.Center().y;
    });
    const bool rtl = RightToLeft();
    std::vector<Item> ordered;
    size_t start = 0;
    while (start < items.size()) {
        const Item& head = items[start];
        size_t end = start + 1;
        // Compares with the row's head, not the previous element, so a staircase of small offsets
        // cannot drag a row downwards. With a head 40 high at middle 500, an element 60 high at
        // 485 joins (15 < 20) and one at 475 starts a new row (25).
        while (end < items.size() &&
               std::fabs(items[end].screen.Center().y - head.screen.Center().y) <
                   0.5f * std::min(items[end].screen.height, head.screen.height)) {
            ++end;
        }
        std::vector<Item> row(items.begin() + static_cast<std::ptrdiff_t>(start),
                              items.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(row.begin(), row.end(), [rtl](const Item& a, const Item& b) {
            return rtl ? a.screen.Center().x > b.screen.Center().x
                       : a.screen.Center().x < b.screen.Center().x;
        });
        ordered.insert(ordered.end(), row.begin(), row.end());
        start = end;
    }
    return ordered;
}

// Uses the same two steps as Process, so the list matches the order in which Tab moves.
std::vector<SceneObject*> FocusNavigator::ReadingOrder(const CanvasSnapshot& snapshot,
                                                       Vec2 screenSize) const {
    std::vector<SceneObject*> objects;
    for (const Item& item : Ordered(Collect(snapshot, screenSize))) {
        objects.push_back(item.object);
    }
    return objects;
}

RectTransform* FocusNavigator::Comeback(const std::vector<Item>& items) const {
    // Runs from the most recent entry back. Entries whose element is gone or not in `items` match
    // nothing and are passed over; null comes back only when `items` is empty.
    for (auto it = _history.rbegin(); it != _history.rend(); ++it) {
        RectTransform* r = it->Get();
        for (const Item& item : items) {
            if (item.rect == r) {
                return r;
            }
        }
    }
    return items.empty() ? nullptr : items.front().rect;
}

// Scores each candidate by distance along the travel, plus three times the sideways gap, plus a
// tenth of the sideways offset of the middles; the lowest wins. Going right from an 80 by 40
// element at (100, 100), an equal one at (220, 100) scores 120. One at (180, 160) is nearer along
// the way but scores 80 + 3 * 20 + 6 = 146 and loses.
RectTransform* FocusNavigator::Spatial(const std::vector<Item>& items, const Item& from,
                                       Direction d) const {
    const Vec2 c = from.screen.Center();
    const bool vertical = d == Direction::Up || d == Direction::Down;
    // Makes `along` positive in the direction of travel, whichever of the four it is.
    const float sign = (d == Direction::Up || d == Direction::Right) ? 1.0f : -1.0f;
    RectTransform* best = nullptr;
    float bestScore = 0;
    for (const Item& item : items) {
        if (item.rect == from.rect) {
            continue;
        }
        const Vec2 p = item.screen.Center();
        const float along = (vertical ? p.y - c.y : p.x - c.x) * sign;
        // Only what lies wholly past the middle of the focused element that way: a neighbour of
        // an uneven row is not "below" it.
        const UiRect& r = item.screen;
        const bool past = d == Direction::Up      ? r.y >= c.y
                          : d == Direction::Down  ? r.y + r.height <= c.y
                          : d == Direction::Right ? r.x >= c.x
                                                  : r.x + r.width <= c.x;
        // Elements level with the focused one, less than a pixel ahead, are no progress in this
        // direction.
        if (along < 1 || !past) {
            continue;
        }
        // The gap between the two across the way of travel: 0 when they overlap, as the tiles
        // of one column do.
        float lo0 = vertical ? from.screen.x : from.screen.y;
        float hi0 = lo0 + (vertical ? from.screen.width : from.screen.height);
        float lo1 = vertical ? item.screen.x : item.screen.y;
        float hi1 = lo1 + (vertical ? item.screen.width : item.screen.height);
        const float gap = std::max(0.0f, std::max(lo0, lo1) - std::min(hi0, hi1));
        const float across = std::fabs(vertical ? p.x - c.x : p.y - c.y);
        const float score = along + 3 * gap + 0.1f * across;
        // The strict comparison lets the earlier item win a tie, which is the first in reading
        // order.
        if (!best || score < bestScore) {
            best = item.rect;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::Press() {
    RectTransform* r = _focused.Get();
    if (!r) {
        return;
    }
    SceneObject* object = &r->Object();
    // Built once, so down, up and click report the same position even if a handler moves or
    // resizes the element.
    const PointerEvent e = FocusEvent(object, r->ScreenRect());
    DeliverPointer<IPointerDown>(object, &IPointerDown::OnPointerDown, e);
    DeliverPointer<IPointerUp>(object, &IPointerUp::OnPointerUp, e);
    DeliverPointer<IPointerClick>(object, &IPointerClick::OnPointerClick, e);
}

void FocusNavigator::KeepInView(RectTransform* rect) {
    ScrollView* scroller = rect ? ScrollerOf(rect) : nullptr;
    RectTransform* viewRect = scroller ? RectTransform::Find(scroller->Object()) : nullptr;
    if (!viewRect) {
        return;
    }
    const UiRect view = viewRect->ScreenRect();
    const UiRect el = rect->ScreenRect();
    // The margin leaves room for the ring around the element, but is capped at a tenth of the
    // view's height so that it cannot fill a small view.
    const float margin = std::min(16 * _ringScale, 0.1f * view.height);
    Vec2 d;
    if (scroller->Vertical()) {
        if (el.y + el.height > view.y + view.height - margin) {
            d.y = (view.y + view.height - margin) - (el.y + el.height);
        }
        // Tested after the upper edge and overwrites it, so the lower edge decides when an element
        // is too tall to satisfy both. With a view from 0 to 400 and a margin of 16, an element at
        // y -30 gives a shift of 0 + 16 + 30 = 46.
        if (el.y < view.y + margin) {
            d.y = view.y + margin - el.y;
        }
    }
    if (scroller->Horizontal()) {
        if (el.x + el.width > view.x + view.width - margin) {
            d.x = (view.x + view.width - margin) - (el.x + el.width);
        }
        if (el.x < view.x + margin) {
            d.x = view.x + margin - el.x;
        }
    }
    if (d.x != 0 || d.y != 0) {
        scroller->StopMovement();
        scroller->ScrollBy(d);
    }
}

void FocusNavigator::Page(const std::vector<Item>& items, const CanvasSnapshot& snapshot,
                          int step) {
    (void)snapshot;
    // The focused element counts here even while the focus is hidden, so paging acts on the scroll
    // view it was last in.
    RectTransform* focused = _focused.Get();
    ScrollView* scroller = focused ? ScrollerOf(focused) : nullptr;
    if (scroller && !scroller->Vertical()) {
        scroller = nullptr;
    }
    if (!scroller) {
        // The largest vertical scroll view holding a focusable element.
        float area = 0;
        for (const Item& item : items) {
            ScrollView* s = ScrollerOf(item.rect);
            if (!s || !s->Vertical()) {
                continue;
            }
            const UiRect v = RectTransform::Find(s->Object())->ScreenRect();
            if (v.width * v.height > area) {
                area = v.width * v.height;
                scroller = s;
            }
        }
    }
    if (!scroller) {
        return;
    }
    const UiRect view = RectTransform::Find(scroller->Object())->ScreenRect();
    float dy = 0;
    // A positive shift moves the content up, which shows what lies further down. A page is nine
    // tenths of the view: in one 600 high the content moves 540 and 60 of the old page stays in
    // sight.
    switch (step) {
        case 1:
            dy = view.height * 0.9f;
            break;
        case -1:
            dy = -view.height * 0.9f;
            break;
        case 2:
            dy = 1e9f;
            break;
        default:
            dy = -1e9f;
            break;
    }
    scroller->StopMovement();
    const Vec2 moved = scroller->ScrollBy({0, dy});
    // The scroll is done by now; the rest only moves a focus that is shown and lies in the view
    // that scrolled.
    if (!_visible || !focused || ScrollerOf(focused) != scroller) {
        return;
    }
    // The focus goes with the page: to the element that now stands where it stood, as far as
    // the scroll went.
    // Where the snapshot (taken before the scroll) had the focused element.
    Vec2 before = focused->ScreenRect().Center() - moved;
    for (const Item& item : items) {
        if (item.rect == focused) {
            before = item.screen.Center();
        }
    }
    // The items hold places from before the scroll, so the one now standing at `before` was at
    // `before - moved`. With the focus at y 500 and a move of 300, the item the snapshot had at
    // 200 is wanted.
    const Vec2 target = before - moved;
    RectTransform* best = nullptr;
    float bestDistance = 0;
    for (const Item& item : items) {
        if (ScrollerOf(item.rect) != scroller) {
            continue;
        }
        const Vec2 p = item.screen.Center() - target;
        const float distance = std::hypot(p.x, p.y);
        if (!best || distance < bestDistance) {
            best = item.rect;
            bestDistance = distance;
        }
    }
    if (best) {
        FocusOn(best, false);  // in view already: the page stays where the key put it
    }
}

void FocusNavigator::Process(InputState& input, const CanvasSnapshot& snapshot, Vec2 screenSize,
                             float deltaSeconds) {
    // A pointer in use hides the focus.
    bool pointer = input.mousePresent && _lastMouse && *_lastMouse != input.mousePosition;
    for (bool p : input.mousePressed) {
        pointer = pointer || p;
    }
    for (const Touch& t : input.touches) {
        pointer = pointer || t.phase == TouchPhase::Began;
    }
    // With no mouse present the last position is dropped, so a mouse that appears later is not
    // taken for one that moved.
    _lastMouse = input.mousePresent ? std::optional<Vec2>(input.mousePosition) : std::nullopt;
    if (pointer && _visible) {
        Hide();
    }

    // What the keys and the controller ask for.
    auto key = [&](Key k) { return input.IsKeyDown(k); };
    auto keyOrRepeat = [&](Key k) { return input.IsKeyDownOrRepeat(k); };
    const GamepadState& pad = input.gamepad;
    const bool padUp = pad.IsHeld(GamepadButton::DpadUp) || pad.leftStick.y > STICK_PRESS;
    const bool padDown = pad.IsHeld(GamepadButton::DpadDown) || pad.leftStick.y < -STICK_PRESS;
    const bool padLeft = pad.IsHeld(GamepadButton::DpadLeft) || pad.leftStick.x < -STICK_PRESS;
    const bool padRight = pad.IsHeld(GamepadButton::DpadRight) || pad.leftStick.x > STICK_PRESS;
    const bool boardKeys = BoardHasKeys();
    // The board keeps the arrows, Tab, Enter, Space and the d-pad while the focus is hidden.
    const bool mine = _visible || !boardKeys;
    Direction dir = Direction::None;
    bool fromPad = false;
    if (mine) {
        // All four are updated before any choice is made, so each hold timer sees this frame's
        // time even when a key or another direction wins.
        const bool up = _up.Update(padUp, deltaSeconds);
        const bool down = _down.Update(padDown, deltaSeconds);
        const bool left = _left.Update(padLeft, deltaSeconds);
        const bool right = _right.Update(padRight, deltaSeconds);
        if (keyOrRepeat(Key::Up)) {
            dir = Direction::Up;
        } else if (keyOrRepeat(Key::Down)) {
            dir = Direction::Down;
        } else if (keyOrRepeat(Key::Left)) {
            dir = Direction::Left;
        } else if (keyOrRepeat(Key::Right)) {
            dir = Direction::Right;
        } else if (up || down || left || right) {
            fromPad = true;
            dir = up     ? Direction::Up
                  : down ? Direction::Down
                  : left ? Direction::Left
                         : Direction::Right;
        }
    } else {
        // A direction held while the board has the pad must not carry its timing over to the
        // focus.
        _up.Reset();
        _down.Reset();
        _left.Reset();
        _right.Reset();
    }
    // Ctrl+Tab is left alone. When the board has the keys and the focus is hidden, plain Tab stays
    // with the board and only Shift+Tab gets through.
    const bool tab =
        input.IsKeyDownOrRepeat(Key::Tab) && !input.mods.ctrl && (mine || input.mods.shift);
    const int tabStep = input.mods.shift ? -1 : 1;
    const bool typing = _hooks.typing && _hooks.typing();
    const bool space = key(Key::Space) && !typing;
    // Needs a shown focus, so Enter and Space stay in the input while it is hidden.
    const bool press = _visible && (key(Key::Enter) || space || pad.IsPressed(GamepadButton::A));
    // A controller's A shows a hidden focus, as its player has no Tab.
    const bool padShow = !_visible && mine && pad.IsPressed(GamepadButton::A);
    // Not tied to `mine`: the page keys scroll even while the board has the other keys. Page Up
    // and Page Down repeat when held, Home and End do not.
    int page = 0;
    if (keyOrRepeat(Key::PageDown)) {
        page = 1;
    } else if (keyOrRepeat(Key::PageUp)) {
        page = -1;
    } else if (key(Key::End)) {
        page = 2;
    } else if (key(Key::Home)) {
        page = -2;
    }

    const std::vector<Item> items = Ordered(Collect(snapshot, screenSize));
    // Points into `items`, and its distance from the start later serves as the index, so the list
    // must stay unchanged for the rest of the call.
    const Item* current = nullptr;
    for (const Item& item : items) {
        if (item.rect == _focused.Get()) {
            current = &item;
        }
    }
    // The focused element went (or a dialog covers it): on the board screen the focus leaves
    // the buttons; elsewhere it comes back where it was last, once something can take it.
    if (_visible && !current && !items.empty()) {
        if (boardKeys) {
            Hide();
        } else {
            FocusOn(Comeback(items));
            for (const Item& item : items) {
                if (item.rect == _focused.Get()) {
                    current = &item;
                }
            }
        }
    }

    auto take = [&](Key k) { input.TakeKey(k); };
    auto takePad = [&] {
        for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadDown,
                                GamepadButton::DpadLeft, GamepadButton::DpadRight}) {
            input.gamepad.held[static_cast<size_t>(b)] = false;
            input.gamepad.pressed[static_cast<size_t>(b)] = false;
        }
        input.gamepad.leftStick = {};
    };
    if (page != 0) {
        Page(items, snapshot, page);
        for (Key k : {Key::PageUp, Key::PageDown, Key::Home, Key::End}) {
            take(k);
        }
    }
    // With nothing to focus, the arrows, Tab, Enter and the pad are left in the input for whoever
    // reads it next.
    if (items.empty() || (dir == Direction::None && !tab && !press && !padShow)) {
        if (mine && (padUp || padDown || padLeft || padRight) && !items.empty()) {
            takePad();  // held between repeats: still the focus's
        }
        return;
    }
    if (dir != Direction::None) {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
            take(k);
        }
        // The pad is taken along with an arrow key too, so a direction held on both is not seen
        // again elsewhere.
        if (fromPad || padUp || padDown || padLeft || padRight) {
            takePad();
        }
    }
    if (tab) {
        take(Key::Tab);
    }
    if (!_visible) {
        // The first key only shows the focus, where it was last or at the first element.
        _visible = true;
        input.gamepad.pressed[static_cast<size_t>(GamepadButton::A)] = false;
        // _visible is already set here, since FocusOn makes the enter call and scrolls only for a
        // shown focus. `current` can be set although the focus was hidden, because hiding keeps
        // _focused.
        FocusOn(current ? current->rect : Comeback(items));
        return;
    }
    if (press) {
        take(Key::Enter);
        // While a text field has the typing, `space` is false, so a press by Enter leaves Space in
        // the input for the field.
        if (space) {
            take(Key::Space);
        }
        input.gamepad.pressed[static_cast<size_t>(GamepadButton::A)] = false;
        if (current) {
            Press();  // only what shows and nothing covers
        }
        return;
    }
    if (!current) {
        return;
    }
    if (tab) {
        auto at = static_cast<std::ptrdiff_t>(current - items.data());
        const auto n = static_cast<std::ptrdiff_t>(items.size());
        const std::ptrdiff_t next = at + tabStep;
        // Without the board the ends join up instead. The remainder keeps its sign, so it is
        // shifted back into range: with 5 items, stepping back from index 0 gives -1, then -1 + 5
        // = 4.
        if (boardKeys && (next < 0 || next >= n)) {
            Hide();  // past either end: the keys go back to the board
            return;
        }
        FocusOn(items[static_cast<size_t>((next % n + n) % n)].rect);
        return;
    }
    // Press and Tab have returned by now, so `dir` is a real direction.
    if (RectTransform* to = Spatial(items, *current, dir)) {
        FocusOn(to);
        return;
    }
    // Nothing that way: left and right go on in reading order (to the next row's first).
    if (dir == Direction::Left || dir == Direction::Right) {
        // The inequality flips the sense for right-to-left reading: there Left goes forward and
        // Right goes back. Unlike Tab, this does not wrap; at either end the focus stays put.
        const bool forward = (dir == Direction::Right) != RightToLeft();
        auto at = static_cast<std::ptrdiff_t>(current - items.data());
        const std::ptrdiff_t next = at + (forward ? 1 : -1);
        if (next >= 0 && next < static_cast<std::ptrdiff_t>(items.size())) {
            FocusOn(items[static_cast<size_t>(next)].rect);
        }
    }
}
