// The text engine's layout algorithm, free of any font library: it cleans the UTF-8 text, splits
// it into paragraphs at "\n", resolves bidi levels (fribidi), finds line-break opportunities
// (LineBreaker: spaces for most scripts, word and phrase boundaries for Chinese and Japanese),
// wraps with the widths a TextMeasurer reports into as few lines as a greedy fill needs but with
// the lines evened out, never leaves one character with its punctuation alone on a wrapped line
// when a neighbour can take it, breaks a word by characters only when it alone is wider than the
// box, orders each line's runs visually and places the lines in the box.
// The text engine builds one per render and reads the lines back; the layout owns its cleaned text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextMeasurer.h"
#include "engine/text/TextStyle.h"

// A piece of one line shaped in one go: one face, one script, one bidi level.
struct TextRun {
    int begin = 0;  // byte range in TextLayout::Text(), logical order
    int end = 0;
    TextRunFormat format;
    int level = 0;    // bidi embedding level; odd levels run right to left
    int64_t x64 = 0;  // left edge in 1/64 pixels from the line's left edge
    TextRunMetrics metrics;
};

struct TextLine {
    std::vector<TextRun> runs;  // visual order, left to right
    int begin = 0;              // byte range drawn (trailing spaces and the break left out)
    int end = 0;
    int x = 0;         // left edge in pixels from the box's left edge (may be negative)
    int baseline = 0;  // pixels from the box's top edge, y down
    int width = 0;     // pixels, rounded up
    int ascent = 0;
    int descent = 0;
    bool rightToLeft = false;  // direction of the paragraph the line belongs to
};

class TextLayout {
public:
    // Longest text laid out, in characters; the rest is dropped with a warning.
    static constexpr size_t MAX_CHARACTERS = 1 << 16;

    // Lays out `utf8` in a box of boxWidth x boxHeight pixels; a side of 0 or less is sized to
    // the text (and a width of 0 or less never wraps). `measurer` is used during the call only.
    static TextLayout Build(std::string_view utf8, const TextStyle& style, int boxWidth,
                            int boxHeight, TextMeasurer& measurer);

    // The cleaned text the runs point into: valid UTF-8, line breaks as "\n", tabs as spaces.
    const std::string& Text() const { return _text; }
    // The style the text was laid out with: as given, with its size and spacing limited to
    // what the engine draws. Draw the runs with this one, so they match their measured widths.
    const TextStyle& Style() const { return _style; }
    // The characters of `run`, in logical order.
    std::string_view RunText(const TextRun& run) const;
    // Lines from top to bottom; an empty text has none, each "\n" starts one more.
    const std::vector<TextLine>& Lines() const { return _lines; }

    // Size of the box: as asked, or the text's own size along a side that was 0 or less.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Size the text itself takes (widest line, top of the first to bottom of the last line).
    int ContentWidth() const { return _contentWidth; }
    int ContentHeight() const { return _contentHeight; }
    // Whether some line is wider than the box or the lines are taller than it.
    bool Overflowed() const { return _overflowed; }

private:
    std::string _text;
    TextStyle _style;
    std::vector<TextLine> _lines;
    int _width = 0;
    int _height = 0;
    int _contentWidth = 0;
    int _contentHeight = 0;
    bool _overflowed = false;
};
