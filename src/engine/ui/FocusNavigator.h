// The keyboard's and the game controller's way through the UI: one focused element among the
// buttons shown (every element with an IFocusable that takes the focus, is drawn, and is not
// covered by a dialog or a tint), moved by Tab and Shift+Tab in reading order (rows from the
// top, each row from the reading side: mirrored in right-to-left languages) and by the arrow
// keys or the d-pad to the nearest element that way; Enter, Space or the controller's A press
// it. The focus shows nowhere until such a key is used (the first one only shows it) and hides
// again when the mouse moves or a finger touches. An element inside a scroll view is scrolled
// into view as it takes the focus; Page Up and Page Down, Home and End scroll the scroll view of
// the focus (or the largest one shown). When the focused element goes (a dialog opened over
// it, or closed under it), the focus returns to the last focused element that can take it, or
// the first in reading order. While the board screen takes the keys (a hook says so) the
// hidden focus leaves it the arrows, Tab, Enter and Space; Shift+Tab brings the focus onto the
// screen's buttons, and it leaves them again when it is lost. While a text field takes the
// typing (another hook), Space types and presses nothing. The keys and buttons it acts on
// are taken out of the frame's input, so nothing behind it sees them twice. Owned by the
// UiSystem, which runs it after the pointer dispatch and draws its ring over the UI.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/input/HoldRepeat.h"
#include "engine/input/InputState.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"

class CanvasSnapshot;
class RectTransform;
class SceneObject;
class ScrollView;

class FocusNavigator {
public:
    // The pointer id of the focus's pointer calls (enter, exit, down, up, click).
    static constexpr int64_t FOCUS_POINTER_ID = -2;
    // An element this share of the screen's width and height or more is a tint, never focused.
    static constexpr float TINT_SHARE = 0.95f;
    // The ring: its gap around the element and its width, in screen pixels at a scale of 1.
    static constexpr float RING_GAP = 5;
    static constexpr float RING_WIDTH = 6;
    // A stick pushed this far counts as a d-pad press.
    static constexpr float STICK_PRESS = 0.5f;

    struct Hooks {
        // Whether the board screen takes the arrows, Tab, Enter and Space now.
        std::function<bool()> boardHasKeys{};
        // Whether the interface reads from right to left now.
        std::function<bool()> rightToLeft{};
        // Whether a text field takes the typing now: Space then types, it presses nothing.
        std::function<bool()> typing{};
    };
    void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }
    // The ring's colour (a white halo around it keeps it clear on any ground).
    void SetRingColor(Color color) { _ringColor = color; }
    // Physical pixels of one canvas unit, for the ring's width.
    void SetRingScale(float scale) { _ringScale = scale; }

    // Whether this frame's input asks anything of the navigator (a key or button it reads, a
    // pointer that hides it) or the focus is shown; when not, Process need not run.
    bool Wants(const InputState& input) const;
    // One frame: acts on the keys and controller buttons in `input` against the UI in
    // `snapshot` (the screen is `screenSize` pixels; `deltaSeconds` times the d-pad's repeats)
    // and takes the ones it used out of `input`.
    void Process(InputState& input, const CanvasSnapshot& snapshot, Vec2 screenSize,
                 float deltaSeconds);
    // Forgets the focus without calls (the UI went away).
    void Reset();
    // Hides the focus (its element hears the focus pointer leave); the next key shows it again.
    void Hide();

    // Whether the focus is shown.
    bool IsVisible() const { return _visible && Focused() != nullptr; }
    // The focused element (also while the focus is hidden, the one it comes back to), or null.
    SceneObject* Focused() const;
    // The elements that can take the focus in `snapshot`, in reading order.
    std::vector<SceneObject*> ReadingOrder(const CanvasSnapshot& snapshot, Vec2 screenSize) const;

    // Builds the ring around the focused element as `snapshot` places it, in screen pixels, into
    // `vertices` and `indices` (cleared first); false when no ring shows.
    bool BuildRing(const CanvasSnapshot& snapshot, std::vector<Vertex>& vertices,
                   std::vector<uint32_t>& indices) const;

private:
    struct Item {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        UiRect screen;
    };
    enum class Direction { None, Up, Down, Left, Right };

    std::vector<Item> Collect(const CanvasSnapshot& snapshot, Vec2 screenSize) const;
    std::vector<Item> Ordered(std::vector<Item> items) const;
    bool RightToLeft() const { return _hooks.rightToLeft && _hooks.rightToLeft(); }
    bool BoardHasKeys() const { return _hooks.boardHasKeys && _hooks.boardHasKeys(); }
    // Moves the focus to `rect` (shown or not), with the pointer calls of a hover, scrolling
    // it into view unless told not to.
    void FocusOn(RectTransform* rect, bool keepInView = true);
    void Enter();
    void Exit();
    // The last focused element that is among `items`, else the first of `items`.
    RectTransform* Comeback(const std::vector<Item>& items) const;
    RectTransform* Spatial(const std::vector<Item>& items, const Item& from, Direction d) const;
    void Press();
    void KeepInView(RectTransform* rect);
    // Scrolls by a page (+1 down, -1 up) or to an end (+2 the end, -2 the start).
    void Page(const std::vector<Item>& items, const CanvasSnapshot& snapshot, int step);

    Hooks _hooks;
    Color _ringColor{0.85f, 0.3f, 0.4f, 1};
    float _ringScale = 1;
    bool _visible = false;
    Ref<RectTransform> _focused;
    Ref<RectTransform> _entered;               // the element that heard the focus pointer enter
    std::vector<Ref<RectTransform>> _history;  // focused before, most recent last
    std::optional<Vec2> _lastMouse;
    HoldRepeat _up, _down, _left, _right;
};
