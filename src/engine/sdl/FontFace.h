// One opened font face: FreeType draws its glyphs, HarfBuzz shapes text with it. It keeps one
// FreeType size object per pixel size it was asked for, so switching between a title size and a
// body size does not re-run the font's hinting set-up. The text engine opens faces lazily and owns
// them; FreeType and HarfBuzz types stay out of this header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_SizeRec_;
struct hb_font_t;
struct hb_buffer_t;

// One glyph of a shaped run: the glyph id and where its origin sits, in 1/64 pixels from the
// run's left end on its baseline (y up), in visual order.
struct ShapedGlyph {
    uint32_t glyph = 0;
    int32_t y = 0;
    int64_t x = 0;
};

// A glyph's coverage as FreeType drew it: `width` x `height` bytes, top row first, placed with
// its top-left corner at (left, -top) from the pen position (y down).
struct GlyphRaster {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    // Opens face `faceIndex` of `path`; nullptr when the file is missing or not a usable font.
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, const std::string& path,
                                          int faceIndex);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Whether the face has a glyph for `cp`.
    bool HasCharacter(char32_t cp) const;

    // Shapes `utf8` (one run: one script and direction, logical order) at `sizePx`, appends its
    // glyphs to `out` and returns the run's advance in 1/64 pixels. `emboldened` widens each
    // advance as Rasterise's synthetic bold widens the glyphs.
    int64_t Shape(std::string_view utf8, int sizePx, bool rightToLeft, const char* scriptTag,
                  const char* language, bool emboldened, std::vector<ShapedGlyph>& out);

    // How far the face reaches above and below the baseline at `sizePx`, in whole pixels.
    int Ascent(int sizePx);
    int Descent(int sizePx);

    // Draws `glyph` at `sizePx`, shifted right by `shift` 1/64 pixels (for sub-pixel placement)
    // and emboldened if asked. False (and an empty raster) when the glyph cannot be drawn.
    bool Rasterise(uint32_t glyph, int sizePx, int shift, bool emboldened, GlyphRaster& out);

private:
    FontFace() = default;
    bool UseSize(int sizePx);
    int32_t EmboldenStrength(int sizePx) const;

    FT_FaceRec_* _face = nullptr;
    hb_font_t* _font = nullptr;
    hb_buffer_t* _buffer = nullptr;
    int _shapingSize = 0;
    int _activeSize = 0;
    std::map<int, FT_SizeRec_*> _sizes;
};
