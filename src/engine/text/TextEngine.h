// The text engine the UI toolkit draws its texts with: it lays out UTF-8 text in any interface
// language (wrapping, alignment, right-to-left, complex scripts) and rasterises it. The backend
// creates the one instance and owns it; UI text components hold a reference and re-render only
// when their text, style or box changes.
#pragma once

#include <string_view>

#include "engine/Vec.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextStyle.h"

class TextEngine {
public:
    virtual ~TextEngine() = default;

    // Renders `utf8` into a box of boxWidthPx x boxHeightPx pixels, aligned as `style` says: the
    // image is the box (white glyphs, coverage as alpha). A box side of 0 or less is sized to the
    // text (and a width of 0 or less does not wrap). Text that does not fit is clipped and
    // flagged. Never fails: an empty text gives an empty image, unusable bytes are drawn as
    // replacement characters, a missing font falls back to another (or to boxes).
    virtual TextImage Render(std::string_view utf8, const TextStyle& style, int boxWidthPx,
                             int boxHeightPx) = 0;

    // Size in pixels the text takes when wrapped at boxWidthPx (0 or less: no wrapping), for
    // layouts that size their rectangle to the text: the widest line, and the lines' height
    // (what Render with a box height of 0 gives). (0, 0) for an empty text.
    virtual Vec2 Measure(std::string_view utf8, const TextStyle& style, int boxWidthPx) = 0;

    // Changes when a text rendered before may now look different (a font arrived that was
    // missing), so cached renders are made again.
    virtual int Revision() const { return 0; }
};
