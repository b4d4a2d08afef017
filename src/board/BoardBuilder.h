// Builder functions for the board's scene content, so the game scene and the tests make the same
// objects: the stitch cell template (a square or cross at sorting order 0 and its label one order
// above), the grid lines (four line meshes in front of the cells), the palette bar
// (a horizontally scrolling strip whose content lays the entries side by side) with its entry
// template, and the progress bar. Each makes a fresh subtree under the given parent and wires
// the components' scene values that live inside it; the references to other components are the
// caller's to wire. The scene owns everything made.
#pragma once

#include "board/ColorsPanel.h"
#include "board/ProgressBar.h"
#include "engine/Color.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"

class ColorPalette;
class GridMesh;
class PixelCross;
class RectTransform;
class Scene;
class SceneObject;

class BoardBuilder {
public:
    // Sorting orders of the board's layers: cells, labels, then the grid lines over both.
    static constexpr int CELL_ORDER = 0;
    static constexpr int LABEL_ORDER = 1;
    static constexpr int GRID_ORDER = 2;
    // Seconds a wheel notch's move along the palette strip takes.
    static constexpr float PALETTE_WHEEL_GLIDE = 0.12f;

    // One stitch cell under `parent`, made inactive (the pool switches cells on as pictures
    // need them): object "Pixel" with the image renderer, the label renderer and the PixelCross.
    static PixelCross* MakePixelCross(SceneObject* parent);

    // The grid lines under `parent` (null: top level): object "Grid" with the GridMesh, child
    // "Grids" (shown while a picture is on the board) holding the four meshes, B and D on
    // children of their own.
    static GridMesh* MakeGridMesh(Scene& scene, SceneObject* parent = nullptr,
                                  Color color = {0, 0, 0, 1});

    // The look of the palette bar's entries and strip.
    struct PaletteLook {
        SpritePtr swatch;  // the colour's shape (null: a plain square)
        SpritePtr circle;  // the label's circle (null: a plain square)
        SpritePtr strip;   // the strip's background (null: a plain colour)
        Color stripColor{1, 1, 1, 0.92f};
        float stripHeight = 200;  // UI units
        Vec2 entrySize{150, 150};
        float spacing = 12;
        float padding = 24;
        float circleSize = 64;
        float labelSize = 40;
    };
    // One palette entry under `parent` (the content), sized by the content's layout.
    static ColorPalette* MakeColorPalette(RectTransform* parent, const PaletteLook& look);

    // The strip, its scrolling content and the ColorsPanel on the strip, under `parent`,
    // anchored along the parent's bottom edge. The panel is wired with its parts and the entry
    // template (with `look`); the caller adds the animation controller, localization and canvas
    // to `wiring` and wires the panel again.
    struct ColorsPanelParts {
        RectTransform* strip = nullptr;
        RectTransform* content = nullptr;
        ColorsPanel* colorsPanel = nullptr;
        ColorsPanel::Wiring wiring;
    };
    static ColorsPanelParts MakeColorsPanel(RectTransform* parent, const PaletteLook& look);

    // The look of the progress bar.
    struct ProgressLook {
        SpritePtr background;  // the bar's frame (null: a plain colour)
        SpritePtr fill;        // the filled part (null: a plain colour)
        SpritePtr star;        // the star at the bar's start (null: a plain square)
        Color backgroundColor{0, 0, 0, 0.25f};
        Color fillColor{1.0f, 0.78f, 0.25f, 1};
        Vec2 size{460, 70};
        float textSize = 40;
    };
    // The bar under `parent`, anchored at the parent's top-left corner: object "ProgressBar"
    // with the ProgressBar wired with its parts; the caller adds the localization and the board
    // to `wiring` and wires the bar again.
    struct ProgressBarParts {
        RectTransform* rect = nullptr;
        ProgressBar* progressBar = nullptr;
        ProgressBar::Wiring wiring;
    };
    static ProgressBarParts MakeProgressBar(RectTransform* parent, const ProgressLook& look);
};
