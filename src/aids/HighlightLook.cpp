/*
 * Blends a grey linearly, channel by channel, towards a fixed colour: dimming a grey of 0.5 gives
 * red 0.73.
 */
#include "aids/HighlightLook.h"

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

Color HighlightLook::Selected(Color grey) {
    return Mix(grey, MARKER, MARKER_SHARE);
}

Color HighlightLook::Dimmed(Color grey) {
    return Mix(grey, CLOTH, DIM_SHARE);
}
