#include "studio/ChartSymbols.h"

#include <string>

namespace {

using Part = SymbolTable::Part;

// Glyph 0 is the empty glyph of characters the table lacks; symbol k is glyph k + 1.
cairo_status_t UnicodeToGlyph(cairo_scaled_font_t*, unsigned long unicode, unsigned long* glyph) {
    const int index = SymbolTable::IndexOf(static_cast<char32_t>(unicode));
    *glyph = index < 0 ? 0 : static_cast<unsigned long>(index + 1);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t Init(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = 1;
    extents->descent = 0;
    extents->height = 1;
    extents->max_x_advance = 1;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

// The glyph fills the em square above the baseline: the table's centre 0 (y up) is the
// square's middle (glyph space is y down).
void Path(cairo_t* cr, const std::vector<SymbolTable::Point>& polygon) {
    cairo_new_path(cr);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const double x = 0.5 + polygon[i].x;
        const double y = -0.5 - polygon[i].y;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

cairo_status_t Render(cairo_scaled_font_t*, unsigned long glyph, cairo_t* cr,
                      cairo_text_extents_t* extents) {
    extents->x_advance = 1;
    if (glyph == 0 || glyph > static_cast<unsigned long>(SymbolTable::COUNT)) {
        return CAIRO_STATUS_SUCCESS;
    }
    const SymbolTable::Symbol& symbol = SymbolTable::At(static_cast<int>(glyph) - 1);
    cairo_save(cr);
    // Cut-outs first, as a clip that keeps everything outside them.
    for (const Part& part : symbol.parts) {
        if (part.kind == Part::Kind::Cut) {
            Path(cr, part.polygon);
            cairo_rectangle(cr, -1, -2, 3, 3);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    for (const Part& part : symbol.parts) {
        if (part.kind == Part::Kind::Fill) {
            Path(cr, part.polygon);
            cairo_fill(cr);
        } else if (part.kind == Part::Kind::Hollow) {
            // The band inside the outline: a stroke twice as wide, clipped to the polygon.
            cairo_save(cr);
            Path(cr, part.polygon);
            cairo_clip_preserve(cr);
            cairo_set_line_width(cr, 2 * SymbolTable::OUTLINE);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ChartSymbols::ChartSymbols() : _face(cairo_user_font_face_create()) {
    cairo_user_font_face_set_init_func(_face, Init);
    cairo_user_font_face_set_render_glyph_func(_face, Render);
    cairo_user_font_face_set_unicode_to_glyph_func(_face, UnicodeToGlyph);
}

ChartSymbols::~ChartSymbols() {
    cairo_font_face_destroy(_face);
}

void ChartSymbols::Show(cairo_t* cr, int index, double x, double y, double size) const {
    cairo_save(cr);
    cairo_set_font_face(cr, _face);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x - size * 0.5, y + size * 0.5);
    cairo_show_text(cr, SymbolTable::Utf8(index).c_str());
    cairo_restore(cr);
}
