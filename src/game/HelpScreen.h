// The tutorial's template: a builder that makes a fresh tutorial panel under a parent for every
// run. Its card at the top of the safe area holds the eleven page texts between the two arrow
// buttons; below it sit the sound button and the skip button. The HelpPanel component sits on
// the copy's root, which is never switched off (the copy is destroyed as a whole). The template
// keeps the sprites it needs (they live in the scene builder's atlas) and builds with the same
// UiKit look as the game screen.
#pragma once

#include <memory>
#include <string>

#include "screens/CanvasController.h"

class Canvas;
class SpriteAtlas;

class HelpScreen {
public:
    // Sizes in canvas units.
    static constexpr float CARD_WIDTH = 1000;
    static constexpr float CARD_HEIGHT = 360;
    static constexpr float ARROW = 104;
    static constexpr float BUTTON = 100;

    // Loads the sprites into `atlas` (built here) and returns the template.
    static CanvasController::HelpPanelTemplate Template(Canvas& canvas, SpriteAtlas& atlas,
                                                        const std::string& assetsPath);
};
