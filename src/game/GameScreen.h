// Builds the game screen's interface under the canvas: the top bar (menu button, clear button,
// progress bar), the pen and hand tools, the zoom buttons, the palette strip and the clear
// dialog, dressed by the UiKit the gallery uses too (rounded buttons on soft shadows, a rounded
// progress track and fill, a cream dialog card, icons resampled for the screen). GameScene
// calls it once and wires the parts into GamePanel, ColorsPanel, ProgressBar and the input
// components.
//
// The rule for every panel built under the canvas (game screen, menu, settings, tutorial,
// more-games, options): the panel's own component lives on a holder object that is never
// switched off, and the panel shows and hides a child of it, its root rectangle (`tPanel`). A
// component on the object it deactivates would stop hearing its events (and stop its timed
// sequences) while its screen is hidden, yet its handlers must run then too: a picture opened
// from the menu, the tutorial's start, a resize or a banner all arrive while the screen is off.
#pragma once

#include <memory>
#include <string>

#include "aids/PlayAidsButtons.h"
#include "board/BoardBuilder.h"
#include "game/UiKit.h"
#include "screens/GamePanel.h"

class Canvas;
class RectTransform;
class Scene;
class SpriteAtlas;
class UiText;

class GameScreen {
public:
    struct Parts {
        GamePanel* gamePanel = nullptr;
        GamePanel::Wiring panelWiring;  // the screen's own parts; the caller adds controllers
        BoardBuilder::ColorsPanelParts palette;
        BoardBuilder::ProgressBarParts progress;
        UiText* clearQuestion = nullptr;    // the clear dialog's question, written by language
        RectTransform* backIcon = nullptr;  // the dialog's back arrow, mirrored for right to left
        // The clear dialog's answers, placed left to right; they change sides for right to left.
        std::vector<RectTransform*> mirrored;
        // The play aids' buttons: find the next cell over the zoom buttons, undo and redo over
        // the tools.
        PlayAidsButtons::Button find;
        PlayAidsButtons::Button undo;
        PlayAidsButtons::Button redo;
        SceneObject* holder = nullptr;  // never switched off: the panels' components live here
    };

    // The look of the screen's controls.
    static constexpr Color FACE = UiKit::ROSE;      // the action buttons' faces
    static constexpr Color FACE_DARK = UiKit::INK;  // the tools' faces and the progress track
    static constexpr Color TINT{0.16f, 0.12f, 0.10f, 0.5f};  // behind the clear dialog
    static constexpr Color DIALOG = UiKit::PANEL;            // the dialog's card

    // Sizes in canvas units (the canvas is 1080 x 1920 for a phone).
    static constexpr float BUTTON = 100;  // every button's side: 50 pixels on a 540-pixel phone
    static constexpr float ICON = 64;     // the icons on them
    static constexpr float EDGE = 64.5f;  // from the screen's edges to a corner button's centre
    static constexpr float STEP = 112;    // between the centres of neighbouring buttons
    static constexpr float STRIP = 200;   // the palette strip's height

    // Loads the icons into `atlas` (built here) and builds the screen under `canvas`.
    static Parts Build(Scene& scene, Canvas& canvas, SpriteAtlas& atlas,
                       const std::string& assetsPath);
};
