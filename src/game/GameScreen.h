// Builds the game screen's interface under the canvas: the top bar (menu button, clear button,
// progress bar), the pen and hand tools, the zoom buttons, the palette strip and the clear
// dialog, with their looks (icons from assets/ui/icons in one atlas). GameScene calls it once
// and wires the parts into GamePanel, ColorsPanel, ProgressBar and the input components.
#pragma once

#include <memory>
#include <string>

#include "board/BoardBuilder.h"
#include "screens/GamePanel.h"

class Canvas;
class RectTransform;
class Scene;
class SpriteAtlas;

class GameScreen {
public:
    struct Parts {
        GamePanel* gamePanel = nullptr;
        GamePanel::Wiring panelWiring;  // the screen's own parts; the caller adds controllers
        BoardBuilder::ColorsPanelParts palette;
        BoardBuilder::ProgressBarParts progress;
    };

    // The look of the screen's controls.
    static constexpr Color FACE{0.85f, 0.42f, 0.40f, 1};       // button faces: a soft rose
    static constexpr Color FACE_DARK{0.27f, 0.22f, 0.25f, 1};  // the tools' faces
    static constexpr Color TINT{0.1f, 0.08f, 0.1f, 0.55f};     // behind the clear dialog
    static constexpr Color DIALOG{0.99f, 0.97f, 0.93f, 1};     // the dialog's card

    // Loads the icons into `atlas` (built here) and builds the screen under `canvas`.
    static Parts Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                       const std::string& assetsPath);
};
