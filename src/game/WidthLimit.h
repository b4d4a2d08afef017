// Keeps a centred card no wider than it reads well (a desktop window is very wide in canvas
// units) and never wider than its parent less a margin (a narrow phone). It sizes the card when
// it becomes active and whenever the screen size changes; it does no per-frame work. Lives on
// the card's object; the scene owns it.
#pragma once

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

class WidthLimit final : public Component {
public:
    WidthLimit(float maxWidth, float margin) : _maxWidth(maxWidth), _margin(margin) {}

    // Sizes the card now for its parent's current width.
    void Apply() {
        RectTransform* rect = RectTransform::Find(Object());
        RectTransform* parent = rect ? rect->ParentRect() : nullptr;
        if (parent == nullptr) {
            return;
        }
        const float room = parent->Size().x - 2 * _margin;
        const float width = std::max(0.0f, std::min(_maxWidth, room));
        rect->SetSizeDelta({width, rect->SizeDelta().y});
    }

protected:
    void OnActivated() override {
        EventManager::AddListener(Events::SCREEN_SIZE_CHANGED,
                                  Callback::Of<&WidthLimit::Apply>(this));
        Apply();
    }
    void OnDeactivated() override {
        EventManager::RemoveListener(Events::SCREEN_SIZE_CHANGED,
                                     Callback::Of<&WidthLimit::Apply>(this));
    }

private:
    float _maxWidth;
    float _margin;
};
