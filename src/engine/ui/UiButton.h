// A push button: a UI element that calls its click list when a press and its release both land on
// it and no drag took the pointer. It reacts only while it is interactable (its own flag and every
// group above it) and enabled; it keeps pressed and highlighted states for the screens' visuals.
// A press that was interrupted (the button or its object went inactive) needs a fresh press to
// click. Lives on a UI object with a hit-target graphic; the scene owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

class UiButton final : public Component,
                       public IPointerEnter,
                       public IPointerExit,
                       public IPointerDown,
                       public IPointerUp,
                       public IPointerClick,
                       public IFocusable {
public:
    // The click handlers; empty when nobody listens.
    UiEvent onClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Own flag, enabled, and every group above allows interaction.
    bool IsInteractable() const;
    // A pointer that went down on the button is still down.
    bool IsPressed() const { return !_pressedBy.empty(); }
    // A pointer is over the button and it is interactable.
    bool IsHighlighted() const { return !_hoveredBy.empty() && IsInteractable(); }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    bool CanTakeFocus() const override { return IsInteractable(); }

protected:
    void OnDeactivated() override;

private:
    bool _interactable = true;
    std::vector<int64_t> _pressedBy;
    std::vector<int64_t> _hoveredBy;
    std::vector<int64_t> _releasedBy;  // released since their press, waiting for the click call
};
