// How well a cell's label reads on the cell: the contrast ratio of two colours as the web's
// accessibility guidelines measure it, and the least opacity at which a label drawn over its
// cell reaches the ratio they ask of large text (3:1). The labels fade with the zoom; a label
// that shows at all is drawn at least that opaque, so a faint grey letter on a grey cell never
// happens. Pure functions; nobody owns it.
#pragma once

#include "engine/Color.h"

class LabelContrast {
public:
    // The contrast large text needs.
    static constexpr float MIN_RATIO = 3;

    // Relative luminance of an sRGB colour (its alpha ignored).
    static float Luminance(Color c);
    // (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
    static float Ratio(Color a, Color b);
    // `label` blended over `cell` at `alpha`, as the renderer draws it.
    static Color Over(Color label, Color cell, float alpha);
    // The least alpha at which `label` over `cell` reaches `ratio`; 1 when even an opaque label
    // does not.
    static float MinAlpha(Color label, Color cell, float ratio = MIN_RATIO);
    // The alpha a label fading with `alpha` is drawn with: hidden at 0, otherwise the fade runs
    // from `floor` (MinAlpha) up to fully opaque.
    static float Drawn(float alpha, float floor) {
        return alpha <= 0 ? 0 : floor + (1 - floor) * (alpha > 1 ? 1 : alpha);
    }
    // How a label of colour `label` is drawn on a cell drawn `look` so that it reads 3:1: the
    // colour (the other of black and white where `label` cannot reach the ratio and that one
    // does better) and its least alpha.
    struct Legible {
        Color color;
        float floor;
    };
    static Legible LegibleOn(Color label, Color look);
};
