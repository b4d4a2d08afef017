// A tiny built-in 5 x 7 pixel font for the board's palette labels: every letter and digit of the
// Latin and the Cyrillic label sets. The board's art draws labels with it when the game runs
// without a text engine (tests, model-only runs) or when the engine gives no glyph, so a cell
// label is always there and always crisp. Plain data; nothing to own.
#pragma once

#include <string_view>

class BitmapFont {
public:
    static constexpr int GLYPH_WIDTH = 5;
    static constexpr int GLYPH_HEIGHT = 7;

    // The glyph of `label` (one UTF-8 character of the label sets) as seven rows of five
    // characters, '#' for ink, top row first; null for a character the font does not know.
    static const char* const* Glyph(std::string_view label);
    // Whether glyph `label` has ink at column x, row y (row 0 = top); false outside.
    static bool Ink(std::string_view label, int x, int y);
};
