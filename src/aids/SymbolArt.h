// The pictures of symbol mode, for players who cannot tell the palette's colours apart: one
// symbol per palette position, drawn as white ink on a clear square (tinted by the cell label or
// the palette entry like a letter), and the check mark of a finished colour. The first
// SHAPE_COUNT positions get a shape of their own, the shared symbol table's (the printed chart
// gives a colour the same symbol); every later position gets one of those shapes
// with a small number beside it (shape k mod SHAPE_COUNT, number k / SHAPE_COUNT), so that every
// palette a picture can have (one colour per cell of the board's largest picture) gets distinct
// symbols. Plain drawing functions; the board's art puts the pictures into its atlas.
#pragma once

#include <string>

#include "board/BoardArt.h"
#include "engine/Texture.h"
#include "studio/SymbolTable.h"

class SymbolArt {
public:
    // Distinct shapes before numbers are added.
    static constexpr int SHAPE_COUNT = SymbolTable::COUNT;

    // The shape of palette position `position` alone (its shape index), and the number that goes
    // with it (0: none).
    static int ShapeOf(int position) { return position % SHAPE_COUNT; }
    static int NumberOf(int position) { return position / SHAPE_COUNT; }
    // A name for the symbol of `position`, for logs and tests ("filled circle", "hollow star 3").
    static std::string NameOf(int position);

    // The symbol of palette position `position` (0 or more), `px` pixels square.
    static Texture MakeSymbol(int position, int px);
    // A check mark, `px` pixels square.
    static Texture MakeCheck(int px);
    // These pictures as the board's art draws them into its atlas.
    static BoardArt::SymbolPainter Painter();
};
