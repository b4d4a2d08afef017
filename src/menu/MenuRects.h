// Small helpers the menu's source files share for moving and sizing its parts: each one
// accepts a missing rect (a layout without that part) and then does nothing, so the menu
// code can treat optional pieces of the scene alike. Also names the animation curves the
// menu's tweens use.
#pragma once

#include "engine/ui/RectTransform.h"

namespace menu_rects {

enum Curve { EASE_IN = 0, EASE_OUT = 1, EASE_IN_OUT = 2 };

inline void SetActive(RectTransform* rect, bool active) {
    if (rect) {
        rect->Object().SetActive(active);
    }
}

inline bool ActiveSelf(const RectTransform* rect) {
    return rect && rect->Object().ActiveSelf();
}

inline float Height(const RectTransform* rect) {
    return rect ? rect->SizeDelta().y : 0;
}

inline void SetPosition(RectTransform* rect, Vec2 position) {
    if (rect) {
        rect->SetAnchoredPosition(position);
    }
}

inline void SetHeight(RectTransform* rect, float height) {
    if (rect) {
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    }
}

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

}  // namespace menu_rects
