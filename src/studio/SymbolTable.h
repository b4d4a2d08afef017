// The one table of colour symbols, shared by the printed chart and the game's "Colour symbols"
// mode, so a colour has the same symbol on paper and on screen. Each symbol is a Unicode
// character (the chart's symbol font maps it to the outline, so a program reading the chart's
// text gets that character) and an outline made of polygons in cell units (centre 0, y up):
// filled parts and hollow parts (a band of OUTLINE inside the polygon). The order is by how well
// the symbols tell apart at 2.5 mm: filled and hollow alternate, and no symbol is a slash, a
// backslash, a cross or anything that reads as a part stitch.
#pragma once

#include <string>
#include <vector>

class SymbolTable {
public:
    // How many distinct symbols there are (as many as the most colours a chart shows).
    static constexpr int COUNT = 24;
    // The width of a hollow part's band, in cell units.
    static constexpr float OUTLINE = 0.08f;

    struct Point {
        float x = 0, y = 0;
    };
    struct Part {
        enum class Kind { Fill, Hollow };
        Kind kind = Kind::Fill;
        std::vector<Point> polygon;
    };
    struct Symbol {
        char32_t character = 0;
        const char* name = "";  // "filled circle", for logs and tests
        std::vector<Part> parts;
    };

    // Symbol `index` (taken modulo COUNT).
    static const Symbol& At(int index);
    // The character of symbol `index` as UTF-8.
    static std::string Utf8(int index);
    // The index of the symbol whose character is `character`, or -1.
    static int IndexOf(char32_t character);
    // Signed distance from `p` (cell units, y up) to the ink of symbol `index`: negative inside.
    static float Distance(int index, Point p);
};
