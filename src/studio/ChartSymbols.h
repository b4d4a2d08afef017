// The chart's symbol font: a small font built from the shared symbol table's outlines, which
// cairo embeds in the PDF (as a subset of the symbols used) with each glyph mapped back to its
// Unicode character. Symbols are therefore text: a program that reads the chart's characters and
// their positions (a pattern tracker, pdftotext) rebuilds the pattern cell by cell. One object
// per document, owned by the code that draws it.
#pragma once

#include <cairo.h>

#include "studio/SymbolTable.h"

class ChartSymbols {
public:
    // How many distinct symbols there are (as many as the most colours a chart shows).
    static constexpr int COUNT = SymbolTable::COUNT;

    ChartSymbols();
    ~ChartSymbols();
    ChartSymbols(const ChartSymbols&) = delete;
    ChartSymbols& operator=(const ChartSymbols&) = delete;

    // Writes symbol `index` as one character centred at (x, y) in a square of side `size`, in
    // the current source colour. The character's advance is `size`, so a row of neighbouring
    // cells reads as one word of symbols.
    void Show(cairo_t* cr, int index, double x, double y, double size) const;

private:
    cairo_font_face_t* _face = nullptr;
};
