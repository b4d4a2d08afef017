// What a graphic is told when it is drawn: where its rectangle is on the screen, the alpha of the
// groups above it, the clip rectangle of the scroll views above it and the services it may use to
// build its texture. Filled by the UiSystem for each graphic of each frame; a plain value.
#pragma once

#include <optional>

#include "engine/ui/UiAffine.h"
#include "engine/ui/UiRect.h"

class Renderer;
class TextEngine;

struct UiDrawContext {
    UiAffine toScreen;             // the graphic's own units to screen pixels
    UiRect rect;                   // its rectangle in its own units (relative to the pivot)
    float alpha = 1;               // product of the groups' alphas above it
    std::optional<UiRect> clip;    // screen pixels; none when no scroll view clips it
    Renderer* renderer = nullptr;  // null when nothing is drawn
    TextEngine* text = nullptr;    // null when texts cannot be laid out
};
