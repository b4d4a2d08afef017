#include "engine/ui/UiButton.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace {
void AddOnce(std::vector<int64_t>& ids, int64_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}
bool Take(std::vector<int64_t>& ids, int64_t id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) {
        return false;
    }
    ids.erase(it);
    return true;
}
}  // namespace

void UiButton::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // A button that stops reacting mid-press must not click when the pointer goes up.
        _pressedBy.clear();
        _releasedBy.clear();
    }
}

bool UiButton::IsInteractable() const {
    return _interactable && IsActive() && CanvasGroup::AllowsInteraction(Object());
}

void UiButton::OnPointerEnter(const PointerEvent& event) {
    AddOnce(_hoveredBy, event.pointerId);
}

void UiButton::OnPointerExit(const PointerEvent& event) {
    Take(_hoveredBy, event.pointerId);
}

void UiButton::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) {
        AddOnce(_pressedBy, event.pointerId);
    }
}

void UiButton::OnPointerUp(const PointerEvent& event) {
    if (Take(_pressedBy, event.pointerId)) {
        AddOnce(_releasedBy, event.pointerId);
    }
}

void UiButton::OnPointerClick(const PointerEvent& event) {
    // Only a pointer whose press and release both reached this button, with no interruption
    // in between, clicks it.
    if (Take(_releasedBy, event.pointerId) && IsInteractable()) {
        onClick.Invoke();
    }
}

void UiButton::OnDeactivated() {
    _pressedBy.clear();
    _hoveredBy.clear();
    _releasedBy.clear();
}
