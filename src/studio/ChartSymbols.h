// The symbols of the printable chart: one per colour, drawn in black so they read on a black
// and white print, distinct in outline (squares, circles, triangles, strokes...) and not only in
// fill. Drawn with cairo into a square of a given size.
#pragma once

#include <cairo.h>

class ChartSymbols {
public:
    // How many distinct symbols there are (as many as the most colours a picture can have).
    static constexpr int COUNT = 24;

    // Draws symbol `index` (modulo COUNT) centred at (x, y) within a square of side `size`.
    static void Draw(cairo_t* cr, int index, double x, double y, double size);
};
