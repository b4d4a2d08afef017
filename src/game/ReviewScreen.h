// Builds the game's own review prompt under the canvas: a tint that takes every tap and a cream
// card with a star, the question, a line on why a review helps, and the not-now and rate
// buttons, dressed like the other dialogs. GameScene calls it once and wires the parts into
// ReviewDialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/ReviewDialog.h"

class Canvas;
class SceneObject;
class SpriteAtlas;
class UiText;

class ReviewScreen {
public:
    struct Parts {
        SceneObject* holder = nullptr;  // never switched off: ReviewDialog goes here
        ReviewDialog::Wiring wiring;
        RectTransform* laterIcon = nullptr;  // "Not now"'s back arrow, mirrored for right to left
        // Placed left to right; each goes to the other side for a right-to-left language.
        std::vector<RectTransform*> mirrored;
        // The texts that show a text table's entry, with their keys; the scene registers them.
        std::vector<std::pair<UiText*, std::string>> texts;
    };
    static constexpr float CARD_WIDTH = 820;
    static constexpr float CARD_HEIGHT = 640;

    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
};
