/*
 * Turns a colour's index into one of a fixed set of black shapes and paints it around a centre
 * point, with every length scaled from the cell size. Draw sets up the pen, the switch lays down a
 * path through the helpers Polygon, Star and Line, and one shared fill or stroke at the end paints
 * it. The helpers only add to the current path, so nothing appears until Draw paints. Shapes made
 * of two parts stroke the first part inside their case and leave the second to the shared ending.
 */
#include "studio/ChartSymbols.h"

#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// Adds a closed regular polygon whose first corner lies at angle `turn`. With cairo's default axes
// y grows downwards, so -PI/2 puts that corner at the top and PI/2 at the bottom.
void Polygon(cairo_t* cr, double x, double y, double r, int corners, double turn) {
    for (int i = 0; i < corners; ++i) {
        const double angle = turn + 2.0 * PI * i / corners;
        const double px = x + r * std::cos(angle);
        const double py = y + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

// Ten points 36 degrees apart, starting at the top: even ones on the outer radius, odd ones at
// 0.45 of it, which gives five tips.
void Star(cairo_t* cr, double x, double y, double r) {
    for (int i = 0; i < 10; ++i) {
        const double angle = -PI / 2 + PI * i / 5;
        const double radius = i % 2 ? r * 0.45 : r;
        const double px = x + radius * std::cos(angle);
        const double py = y + radius * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

// Begins its own subpath, so several lines in one symbol stay unconnected. An open line has no
// area and shows only when stroked.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

}  // namespace

void ChartSymbols::Draw(cairo_t* cr, int index, double x, double y, double size) {
    // The second modulo brings negative indices into range: -1 gives -1, then 23, and 24 wraps to
    // 0.
    const int shape = ((index % COUNT) + COUNT) % COUNT;
    // The largest shape, the star, reaches 1.1 r, about 0.40 of the size; half the line width adds
    // 0.045, so it stays inside the half cell of 0.5.
    const double r = size * 0.36;
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, size * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // cairo_save does not set the path aside, so a path left by the caller would be painted along
    // with the symbol.
    cairo_new_path(cr);
    // The first half are closed outlines, the second half the same filled; strokes follow.
    bool fill = false;
    switch (shape) {
        case 0:
        case 7:
            cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7);
            fill = shape == 7;
            break;
        case 1:
        case 8:
            cairo_arc(cr, x, y, r, 0, 2 * PI);
            fill = shape == 8;
            break;
        case 2:
        case 9:
            // The shift evens out the triangle about the centre: it spans -0.9 r to +0.675 r
            // instead of -1.05 r to +0.525 r.
            Polygon(cr, x, y + r * 0.15, r * 1.05, 3, -PI / 2);
            fill = shape == 9;
            break;
        case 3:
        case 10:
            Polygon(cr, x, y - r * 0.15, r * 1.05, 3, PI / 2);
            fill = shape == 10;
            break;
        case 4:
        case 11:
            Polygon(cr, x, y, r * 1.05, 4, 0);
            fill = shape == 11;
            break;
        case 5:
        case 12:
            Star(cr, x, y, r * 1.1);
            fill = shape == 12;
            break;
        case 6:
        case 13:
            Polygon(cr, x, y, r, 6, 0);
            fill = shape == 13;
            break;
        case 14:
            Line(cr, x - r, y, x + r, y);
            Line(cr, x, y - r, x, y + r);
            break;  // plus
        case 15:
            Line(cr, x - r, y - r, x + r, y + r);
            Line(cr, x - r, y + r, x + r, y - r);
            break;  // cross
        case 16:    // asterisk
            Line(cr, x - r, y, x + r, y);
            // 0.6 and 0.8 form a unit vector, so the slanted strokes are as long as the level one.
            Line(cr, x - r * 0.6, y - r * 0.8, x + r * 0.6, y + r * 0.8);
            Line(cr, x - r * 0.6, y + r * 0.8, x + r * 0.6, y - r * 0.8);
            break;
        case 17:
            Line(cr, x - r, y + r, x + r, y - r);
            break;  // slash
        case 18:
            Line(cr, x - r, y - r, x + r, y + r);
            break;  // backslash
        case 19:
            Line(cr, x - r, y - r * 0.4, x + r, y - r * 0.4);
            Line(cr, x - r, y + r * 0.4, x + r, y + r * 0.4);
            break;  // equals
        case 20:
            Line(cr, x - r * 0.4, y - r, x - r * 0.4, y + r);
            Line(cr, x + r * 0.4, y - r, x + r * 0.4, y + r);
            break;  // pause
        case 21:    // square with a dot
            cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7);
            // Stroking also clears the path. Otherwise the arc would be joined to the square and
            // the final fill would cover both.
            cairo_stroke(cr);
            cairo_arc(cr, x, y, r * 0.3, 0, 2 * PI);
            fill = true;
            break;
        case 22:  // half-filled square
            cairo_rectangle(cr, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7);
            cairo_stroke(cr);
            cairo_move_to(cr, x - r * 0.85, y - r * 0.85);
            cairo_line_to(cr, x + r * 0.85, y + r * 0.85);
            cairo_line_to(cr, x - r * 0.85, y + r * 0.85);
            cairo_close_path(cr);
            fill = true;
            break;
        default:  // ring in a circle
            cairo_arc(cr, x, y, r, 0, 2 * PI);
            cairo_stroke(cr);
            cairo_arc(cr, x, y, r * 0.45, 0, 2 * PI);
            break;
    }
    if (fill) {
        cairo_fill(cr);
    } else {
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
