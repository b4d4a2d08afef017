#include "studio/ChartSymbols.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
void AddPath(cairo_t* cr, const std::vector<SymbolTable::Point>& polygon) {
    cairo_new_sub_path(cr);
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

void Path(cairo_t* cr, const std::vector<SymbolTable::Point>& polygon) {
    cairo_new_path(cr);
    AddPath(cr, polygon);
}

// `polygon` moved inwards by `width` at every edge, corners mitred (a sharp corner's mitre kept
// to a few widths).
std::vector<SymbolTable::Point> Inset(const std::vector<SymbolTable::Point>& polygon, float width) {
    const size_t n = polygon.size();
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& a = polygon[i];
        const auto& b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const double side = area > 0 ? 1 : -1;  // the left of each edge is inside when anticlockwise
    auto normal = [&](const SymbolTable::Point& a, const SymbolTable::Point& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::max(1e-9, std::sqrt(dx * dx + dy * dy));
        return std::pair<double, double>{-dy / length * side, dx / length * side};
    };
    std::vector<SymbolTable::Point> inner;
    for (size_t i = 0; i < n; ++i) {
        const auto [ax, ay] = normal(polygon[(i + n - 1) % n], polygon[i]);
        const auto [bx, by] = normal(polygon[i], polygon[(i + 1) % n]);
        const double scale = std::min(4.0, 1.0 / std::max(0.0625, (1 + ax * bx + ay * by) / 2));
        const double mx = (ax + bx) / 2 * scale, my = (ay + by) / 2 * scale;
        inner.push_back({static_cast<float>(polygon[i].x + mx * width),
                         static_cast<float>(polygon[i].y + my * width)});
    }
    return inner;
}

// The symbols are filled paths only: cairo keeps what a clip inside a glyph of this font uses.
cairo_status_t Render(cairo_scaled_font_t*, unsigned long glyph, cairo_t* cr,
                      cairo_text_extents_t* extents) {
    extents->x_advance = 1;
    if (glyph == 0 || glyph > static_cast<unsigned long>(SymbolTable::COUNT)) {
        return CAIRO_STATUS_SUCCESS;
    }
    const SymbolTable::Symbol& symbol = SymbolTable::At(static_cast<int>(glyph) - 1);
    for (const Part& part : symbol.parts) {
        Path(cr, part.polygon);
        if (part.kind == Part::Kind::Hollow) {
            // The band inside the outline: the outline less the same moved inwards.
            AddPath(cr, Inset(part.polygon, SymbolTable::OUTLINE));
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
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
