/*
 * Works out what the groups above an object permit and how opaque they leave it. The three static
 * queries share one walk, which starts at the object's own rectangle, follows the parent
 * rectangles and reads each active group afresh. An object without a RectTransform meets no group
 * and gets the defaults, allowed and alpha 1.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

namespace {
// Calls `visit` with each active group from `object` up to its canvas; stops when it returns
// false.
template <class F>
void ForEachGroup(const SceneObject& object, F visit) {
    const RectTransform* rect = RectTransform::Find(object);
    for (; rect; rect = rect->ParentRect()) {
        CanvasGroup* group = rect->GetParts().group;
        if (group && group->IsActive() && !visit(*group)) {
            return;
        }
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    // The lambda assigns the flag and returns it, so the first group that refuses ends the walk
    // with false.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsHits(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}
