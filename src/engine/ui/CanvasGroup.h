// Settings a subtree of the UI shares: an alpha multiplied into everything drawn below, whether
// its buttons and sliders react (interactable) and whether its elements take pointer hits at all
// (blocksRaycasts). Every group on the way up to the canvas applies: alphas multiply, the flags
// must all be set. A group with alpha 0 still takes hits when it blocks, which is how screens fade
// in without letting taps fall through. Lives on a UI object; the scene owns it.
#pragma once

#include "engine/Component.h"

class SceneObject;

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // Whether the active groups from `object` up to its canvas all allow interaction.
    static bool AllowsInteraction(const SceneObject& object);
    // Whether the active groups from `object` up to its canvas all take pointer hits.
    static bool AllowsHits(const SceneObject& object);
    // The product of the active groups' alphas from `object` up to its canvas.
    static float EffectiveAlpha(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};
