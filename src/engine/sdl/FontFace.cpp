/*
 * Opens one font file twice, once in FreeType for outlines and once in HarfBuzz for spacing, and
 * turns text into placed glyphs and glyphs into 8-bit coverage bitmaps. Text goes through shaping
 * first, which yields glyph indices and positions in 1/64 pixel; each index can then be rasterised
 * at the same size. Both steps take their bold strength from one function, so widened glyphs and
 * their spacing agree. Shaping and rasterising each remember the size last set, and change shared
 * state in the object.
 */
#include "engine/sdl/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <hb.h>

#include <cmath>
#include <cstring>

namespace {

// Light hinting snaps stems to whole pixels vertically only: crisp at UI sizes, shapes kept, and
// horizontal sub-pixel placement still lines glyphs up as HarfBuzz spaced them.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const std::string& path,
                                         int faceIndex) {
    if (!library || path.empty()) {
        return nullptr;
    }
    // Owned from here on, so each early return below releases whatever has been created so far
    // through the destructor, which skips null members.
    std::unique_ptr<FontFace> face(new FontFace());
    if (FT_New_Face(library, path.c_str(), faceIndex, &face->_face) != 0) {
        face->_face = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->_face)) {
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        return nullptr;
    }
    // The same file and index as FreeType's face, because the glyph indices found by shaping are
    // later loaded there.
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
    // so the local references can go.
    hb_blob_destroy(blob);
    face->_font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    face->_buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(face->_buffer)) {
        return nullptr;
    }
    return face;
}

FontFace::~FontFace() {
    if (_buffer) {
        hb_buffer_destroy(_buffer);
    }
    if (_font) {
        hb_font_destroy(_font);
    }
    if (_face) {
        FT_Done_Face(_face);  // also frees the size objects
    }
}

bool FontFace::HasCharacter(char32_t cp) const {
    return FT_Get_Char_Index(_face, static_cast<FT_ULong>(cp)) != 0;
}

// In 1/64 pixel. At 16 px, 1024 / 24 gives 42; at 4 px, 256 / 24 gives 10, so the minimum of 11
// applies.
int32_t FontFace::EmboldenStrength(int sizePx) const {
    // A 24th of the em, as FreeType's own synthetic bold; at least a sixth of a pixel.
    return std::max<int32_t>(11, sizePx * 64 / 24);
}

int64_t FontFace::Shape(std::string_view utf8, int sizePx, bool rightToLeft, const char* scriptTag,
                        const char* language, bool emboldened, std::vector<ShapedGlyph>& out) {
    if (_shapingSize != sizePx) {
        // Unhinted outlines at 1/64 pixel: advances as the designer spaced them.
        hb_font_set_scale(_font, sizePx * 64, sizePx * 64);
        _shapingSize = sizePx;
    }
    // Also resets direction, script and language, so nothing carries over from the previous run.
    hb_buffer_clear_contents(_buffer);
    hb_buffer_add_utf8(_buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                       static_cast<int>(utf8.size()));
    hb_buffer_set_direction(_buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_script_t script = hb_script_from_string(scriptTag, -1);
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
        script != HB_SCRIPT_UNKNOWN) {
        hb_buffer_set_script(_buffer, script);
    }
    // The language picks regional letter forms (Chinese or Japanese Han, Vietnamese accents).
    hb_buffer_set_language(_buffer, hb_language_from_string(language, -1));
    hb_buffer_guess_segment_properties(_buffer);  // only fills what is still unset
    hb_shape(_font, _buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(_buffer, &count);
    const int32_t extra = emboldened ? EmboldenStrength(sizePx) : 0;
    int64_t pen = 0;
    // Glyphs are appended to what the caller already has, but their x starts from 0 for this run.
    out.reserve(out.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        glyph.glyph = infos[i].codepoint;
        glyph.x = pen + positions[i].x_offset;
        glyph.y = positions[i].y_offset;
        out.push_back(glyph);
        pen += positions[i].x_advance;
        // Marks with no advance add no bold spacing. At 24 px extra is 64: advances of 600, 0 and
        // 640 move the pen to 664, 664 and 1368.
        if (positions[i].x_advance != 0) {
            pen += extra;
        }
    }
    return pen;
}

bool FontFace::UseSize(int sizePx) {
    if (_activeSize == sizePx) {
        return true;
    }
    auto found = _sizes.find(sizePx);
    if (found == _sizes.end()) {
        FT_Size size = nullptr;
        if (FT_New_Size(_face, &size) != 0) {
            return false;
        }
        // FT_Set_Pixel_Sizes changes the active size object, so the new one must be active first
        // or another size's entry would be altered.
        FT_Activate_Size(size);
        if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(sizePx)) != 0) {
            FT_Done_Size(size);
            // The freed size was the active one; 0 makes the next request for a real size activate
            // it again.
            _activeSize = 0;
            return false;
        }
        found = _sizes.emplace(sizePx, size).first;
    }
    FT_Activate_Size(found->second);
    _activeSize = sizePx;
    return true;
}

int FontFace::Ascent(int sizePx) {
    const double scale = static_cast<double>(sizePx) / _face->units_per_EM;
    return static_cast<int>(std::ceil(_face->ascender * scale));
}

// FreeType's descender is normally negative, so it is negated: -500 of 2048 units at 16 px is 3.9,
// rounded up to 4.
int FontFace::Descent(int sizePx) {
    const double scale = static_cast<double>(sizePx) / _face->units_per_EM;
    return static_cast<int>(std::ceil(-_face->descender * scale));
}

bool FontFace::Rasterise(uint32_t glyph, int sizePx, int shift, bool emboldened, GlyphRaster& out) {
    // Cleared first, so a failed call leaves an empty raster.
    out = GlyphRaster();
    if (!UseSize(sizePx) || FT_Load_Glyph(_face, glyph, LOAD_FLAGS) != 0) {
        return false;
    }
    FT_GlyphSlot slot = _face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    if (emboldened) {
        FT_Outline_Embolden(&slot->outline, EmboldenStrength(sizePx));
    }
    // The shift is in 1/64 pixel and must come before rendering, while the glyph is still an
    // outline.
    if (shift != 0) {
        FT_Outline_Translate(&slot->outline, shift, 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // Rows are copied singly because pitch may exceed the width. With a negative pitch they are
    // taken in reverse: of 3 rows, row 0 reads from offset 2 * -pitch. A blank glyph such as a
    // space copies nothing and still succeeds.
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* source =
            bitmap.pitch >= 0
                ? bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch
                : bitmap.buffer + static_cast<ptrdiff_t>(out.height - 1 - row) * -bitmap.pitch;
        if (out.width > 0) {
            std::memcpy(out.coverage.data() + static_cast<size_t>(row) * out.width, source,
                        static_cast<size_t>(out.width));
        }
    }
    return true;
}
