// Small helpers the game screen's source files share for its controls' look: blends of colours
// and scales for its animations, and setters that accept a missing part (a scene built without
// that control) and then do nothing.
#pragma once

#include <algorithm>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Vec.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game_panel_look {

inline Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

inline float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

inline void SetActive(SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

inline void SetActive(Component* component, bool active) {
    if (component) {
        component->Object().SetActive(active);
    }
}

inline void SetScale(UiImage* image, Vec3 scale) {
    if (image && image->Rect()) {
        image->Rect()->SetLocalScale(scale);
    }
}

inline void SetColor(UiImage* image, Color color) {
    if (image) {
        image->SetColor(color);
    }
}

}  // namespace game_panel_look
