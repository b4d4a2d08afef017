// Builds the exit dialog under the canvas: a tint that declines when tapped and a cream card
// asking whether to leave, with a leave and a stay button, dressed like the other dialogs. The
// dialog's object is switched on and off by the screen state machine and starts off. GameScene
// calls it once.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Canvas;
class CanvasGroup;
class MyButton;
class RectTransform;
class SpriteAtlas;
class UiButton;
class UiText;

class ExitScreen {
public:
    struct Parts {
        CanvasGroup* exitPanel = nullptr;     // the dialog, on the object switched on and off
        RectTransform* tExitPanel = nullptr;  // the card that grows and shrinks
        UiButton* tint = nullptr;
        MyButton* yes = nullptr;
        MyButton* no = nullptr;
        RectTransform* noIcon = nullptr;  // the stay button's back arrow, mirrored for right to left
        // Placed left to right; each goes to the other side for a right-to-left language.
        std::vector<RectTransform*> mirrored;
        // The texts that show a text table's entry, with their keys; the scene registers them
        // with the localization controller.
        std::vector<std::pair<UiText*, std::string>> texts;
    };

    static constexpr float CARD_WIDTH = 820;
    static constexpr float CARD_HEIGHT = 560;

    static Parts Build(Canvas& canvas, SpriteAtlas& atlas, const std::string& assetsPath);
};
