#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/LineBreaker.h"
#include "engine/text/TextSource.h"

namespace {

constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;
constexpr int MAX_FONT_SIZE_PX = 1024;
constexpr float MAX_LINE_SPACING = 10.0f;
// Far wider than any box; keeps pixel sums of absurdly long lines within range.
constexpr int64_t MAX_LINE_WIDTH = int64_t{1} << 24;

// Everything one Build call needs while it wraps and assembles lines.
class Wrapper {
public:
    Wrapper(const TextSource& source, const TextStyle& style, TextMeasurer& measurer,
            TextRunMetrics lineMetrics)
        : _source(source), _style(style), _measurer(measurer), _lineMetrics(lineMetrics) {}

    // Appends the lines of paragraph [begin, end) to `lines`.
    void LayOutParagraph(int begin, int end, bool rightToLeft, int boxWidth,
                         std::vector<TextLine>& lines) {
        const bool wrapping = _style.wrap && boxWidth > 0;
        const int64_t box = int64_t{boxWidth} * 64;  // widths below are in 1/64 pixels
        if (!wrapping || begin == end || MeasureRange(begin, TrimSpaces(begin, end)) <= box) {
            lines.push_back(MakeLine(begin, end, rightToLeft));
            return;
        }
        if (LayOutBalanced(begin, end, rightToLeft, box, lines)) {
            return;
        }
        int lineStart = begin;
        int64_t lineWidth = 0;  // complete units placed on the line so far, their spaces included
        int i = begin;
        while (i < end) {
            int unitEnd = NextBreak(i, end);
            int bodyEnd = TrimSpaces(i, unitEnd);
            int64_t bodyWidth = MeasureRange(i, bodyEnd);
            if (lineWidth + bodyWidth <= box) {
                lineWidth += bodyWidth + MeasureRange(bodyEnd, unitEnd);
                i = unitEnd;
                continue;
            }
            bool lone = false;
            if (i > lineStart && bodyWidth > box) {
                // A line of one short word before a word that must be cut anyway: the cut word
                // starts on that line instead of leaving the short one alone ("e / configur").
                int letters = 0;
                for (int k = lineStart; k < i; ++k) {
                    const char32_t c = _source.chars[static_cast<size_t>(k)];
                    letters += !IsPunctuationLike(c) && !ExtendsCluster(c) ? 1 : 0;
                }
                lone = letters <= 1 && !lines.empty();
            }
            if (i > lineStart && !lone) {
                lines.push_back(MakeLine(lineStart, i, rightToLeft));
                lineStart = i;
                lineWidth = 0;
                continue;
            }
            if (lone) {
                int split = LongestFittingPrefix(lineStart, bodyEnd, box);
                split = std::max(split, i + 1);
                lines.push_back(MakeLine(lineStart, split, rightToLeft));
                lineStart = split;
                lineWidth = 0;
                i = split;
                continue;
            }
            // A word wider than the whole box: break it between characters.
            int split = LongestFittingPrefix(i, bodyEnd, box);
            if (split >= bodyEnd) {
                split = unitEnd;
            } else {
                // Never one letter and its punctuation left for the next line: it takes one
                // more character along ("collectio / n" becomes "collecti / on").
                const auto letters = [this](int from, int to) {
                    int n = 0;
                    for (int k = from; k < to; ++k) {
                        const char32_t c = _source.chars[static_cast<size_t>(k)];
                        n += !IsPunctuationLike(c) && !ExtendsCluster(c) ? 1 : 0;
                    }
                    return n;
                };
                while (letters(split, unitEnd) <= 1) {
                    int back = split - 1;
                    while (back > i && ExtendsCluster(_source.chars[static_cast<size_t>(back)])) {
                        --back;
                    }
                    if (back <= i || letters(i, back) < 2) {
                        break;
                    }
                    split = back;
                }
            }
            lines.push_back(MakeLine(lineStart, split, rightToLeft));
            lineStart = split;
            i = split;
        }
        if (lineStart < end) {
            lines.push_back(MakeLine(lineStart, end, rightToLeft));
        }
    }

private:
    // An unbreakable unit: a word (or phrase) and the spaces after it, with their widths.
    struct Unit {
        int begin = 0;
        int end = 0;
        int64_t body = 0;   // 1/64 pixels, the spaces left out
        int64_t space = 0;  // the spaces after it
    };

    // Line starts (unit indices) of a greedy fill of `units` into lines `width` wide.
    static std::vector<size_t> Fill(const std::vector<Unit>& units, int64_t width) {
        std::vector<size_t> starts{0};
        int64_t used = 0;
        for (size_t u = 0; u < units.size(); ++u) {
            if (u > starts.back() && used + units[u].body > width) {
                starts.push_back(u);
                used = 0;
            }
            used += units[u].body + units[u].space;
        }
        return starts;
    }

    // Whether the line of units [first, last) is one character with only punctuation beside it.
    bool IsLoneCharacter(const std::vector<Unit>& units, size_t first, size_t last) const {
        int letters = 0;
        for (int i = units[first].begin; i < units[last - 1].end; ++i) {
            const char32_t c = _source.chars[static_cast<size_t>(i)];
            if (!IsPunctuationLike(c) && !ExtendsCluster(c)) {
                ++letters;
            }
        }
        return letters <= 1;
    }

    int64_t Width(const std::vector<Unit>& units, size_t first, size_t last) const {
        int64_t width = 0;
        for (size_t u = first; u < last; ++u) {
            width += units[u].body + (u + 1 < last ? units[u].space : 0);
        }
        return width;
    }

    // Wraps [begin, end) into as few lines as a greedy fill needs, but with the breaks chosen
    // so the lines come out as even as they can (the narrowest width that still needs no more
    // lines), and never with one character and its punctuation alone on a line when the line
    // before can give it company. False when a unit is wider than the box: the caller breaks it.
    bool LayOutBalanced(int begin, int end, bool rightToLeft, int64_t box,
                        std::vector<TextLine>& lines) {
        std::vector<Unit> units;
        int64_t widest = 0;
        int64_t total = 0;
        // Inside a phrase wider than the box the breaks get finer: between its words, then
        // between its characters.
        char level = LineBreaker::ALLOWED;
        int phraseEnd = begin;
        for (int i = begin; i < end;) {
            if (i >= phraseEnd) {
                level = LineBreaker::ALLOWED;
                phraseEnd = NextBreak(i, end, LineBreaker::ALLOWED);
            }
            Unit unit;
            unit.begin = i;
            unit.end = NextBreak(i, end, level);
            const int bodyEnd = TrimSpaces(i, unit.end);
            unit.body = MeasureRange(i, bodyEnd);
            unit.space = MeasureRange(bodyEnd, unit.end);
            if (unit.body > box) {
                if (level == LineBreaker::INSIDE_PHRASE) {
                    return false;  // wider than the box even alone: the caller cuts it
                }
                --level;
                continue;
            }
            widest = std::max(widest, unit.body);
            total += unit.body + unit.space;
            units.push_back(unit);
            i = unit.end;
        }
        std::vector<size_t> starts = Fill(units, box);
        const size_t count = starts.size();
        if (count > 1) {
            int64_t lo = std::max(widest, total / static_cast<int64_t>(count));
            int64_t hi = box;
            while (lo < hi) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (Fill(units, mid).size() <= count) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            starts = Fill(units, lo);
        }
        // A line of one character and its punctuation takes the last unit of the line before
        // (when that line keeps one and the pair fits the box), joins the next line, or takes
        // the first piece of the next line (when a wide phrase was cut into pieces). A line
        // left alone by that gets the same in the next round, so the change runs backwards
        // ("这 / 台设备 / 上。" becomes "这台 / 设备上。"); every round moves a break back, so it
        // ends.
        starts.push_back(units.size());
        for (size_t round = 0, changed = 1; changed && round < 2 * starts.size(); ++round) {
            changed = 0;
            for (size_t k = 1; k + 1 < starts.size(); ++k) {
                if (!IsLoneCharacter(units, starts[k], starts[k + 1])) {
                    continue;
                }
                if (starts[k] - starts[k - 1] >= 2 &&
                    Width(units, starts[k] - 1, starts[k + 1]) <= box) {
                    --starts[k];
                    changed = 1;
                } else if (k + 2 < starts.size() && Width(units, starts[k], starts[k + 2]) <= box) {
                    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(k + 1));
                    changed = 1;
                } else if (k + 2 < starts.size() && starts[k + 2] - starts[k + 1] >= 2 &&
                           Width(units, starts[k], starts[k + 1] + 1) <= box &&
                           !IsLoneCharacter(units, starts[k + 1] + 1, starts[k + 2])) {
                    ++starts[k + 1];  // or takes the first piece of the next ("多す / ぎます。")
                    changed = 1;
                }
            }
        }
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            lines.push_back(
                MakeLine(units[starts[k]].begin, units[starts[k + 1] - 1].end, rightToLeft));
        }
        return true;
    }

    // End of the unbreakable unit (a word and the spaces after it) that starts at `i`, with
    // breaks of `level` and above.
    int NextBreak(int i, int end, char level = LineBreaker::ALLOWED) const {
        int j = i + 1;
        while (j < end && _source.breaks[static_cast<size_t>(j - 1)] < level) {
            ++j;
        }
        return j;
    }

    int TrimSpaces(int begin, int end) const {
        while (end > begin && IsCollapsibleSpace(_source.chars[static_cast<size_t>(end - 1)])) {
            --end;
        }
        return end;
    }

    bool SamePiece(int a, int b) const {
        const auto ia = static_cast<size_t>(a);
        const auto ib = static_cast<size_t>(b);
        return _source.levels[ia] == _source.levels[ib] && _source.faces[ia] == _source.faces[ib] &&
               _source.scripts[ia] == _source.scripts[ib];
    }

    // End of the piece (same level, face and script) that starts at `i`.
    int PieceEnd(int i, int end) const {
        int j = i + 1;
        while (j < end && SamePiece(i, j)) {
            ++j;
        }
        return j;
    }

    // Reads level, script and face from the first character only, so [begin, end) must be one
    // non-empty piece as PieceEnd delimits it.
    TextRun MakeRun(int begin, int end) const {
        const auto index = static_cast<size_t>(begin);
        TextRun run;
        run.begin = _source.offsets[index];
        run.end = _source.offsets[static_cast<size_t>(end)];
        run.level = _source.levels[index];
        run.format.script = _source.scripts[index];
        run.format.face = _source.faces[index];
        // Odd bidi levels run right to left, even ones left to right.
        run.format.rightToLeft = (run.level & 1) != 0;
        run.metrics = _measurer.MeasureRun(
            std::string_view(_source.text)
                .substr(static_cast<size_t>(run.begin), static_cast<size_t>(run.end - run.begin)),
            run.format, _style);
        return run;
    }

    // Advance of [begin, end) in 1/64 pixels, shaped piece by piece.
    int64_t MeasureRange(int begin, int end) const {
        int64_t width = 0;
        for (int i = begin; i < end;) {
            int pieceEnd = PieceEnd(i, end);
            width += MakeRun(i, pieceEnd).metrics.advance64;
            i = pieceEnd;
        }
        return width;
    }

    // The furthest character-cluster boundary after `begin` whose prefix fits in `width` (1/64
    // pixels); at
    // least the first cluster, so every line holds something.
    int LongestFittingPrefix(int begin, int end, int64_t width) const {
        // Needs begin < end, or the list stays empty and size() - 1 wraps around. The caller gets
        // here only with a body wider than the box, hence not empty.
        std::vector<int> boundaries;
        for (int j = begin + 1; j <= end; ++j) {
            if (j == end) {
                boundaries.push_back(j);
                break;
            }
            char32_t next = _source.chars[static_cast<size_t>(j)];
            char32_t previous = _source.chars[static_cast<size_t>(j - 1)];
            // A virama or a zero-width joiner binds the next character to the one before, so a cut
            // after either would change how both are drawn.
            if (!ExtendsCluster(next) && !IsVirama(previous) && previous != ZERO_WIDTH_JOINER) {
                boundaries.push_back(j);
            }
        }
        size_t lo = 0;  // boundaries[lo] is taken even when it does not fit
        size_t hi = boundaries.size() - 1;
        while (lo < hi) {
            // Rounding up is what ends the search: with hi = lo + 1, rounding down would give mid
            // = lo again and again. For prefixes of 30, 60, 90, 120 and 150 px in a box of 100,
            // mid is 2 (fits), then 3 (does not), and the 90 px prefix is returned.
            size_t mid = (lo + hi + 1) / 2;
            if (MeasureRange(begin, boundaries[mid]) <= width) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        return boundaries[lo];
    }

    TextLine MakeLine(int begin, int end, bool rightToLeft) const {
        end = TrimSpaces(begin, end);
        TextLine line;
        line.begin = _source.offsets[static_cast<size_t>(begin)];
        line.end = _source.offsets[static_cast<size_t>(end)];
        line.rightToLeft = rightToLeft;
        // Starting from the style's own metrics gives an empty line its height; a run in a taller
        // face can only enlarge it.
        line.ascent = _lineMetrics.ascent;
        line.descent = _lineMetrics.descent;
        for (int i = begin; i < end;) {
            int pieceEnd = PieceEnd(i, end);
            line.runs.push_back(MakeRun(i, pieceEnd));
            i = pieceEnd;
        }
        // Reordering works on the runs of one finished line, so it has to follow wrapping. It must
        // also precede the loop below, which places the runs from left to right.
        ReorderVisually(line.runs);
        int64_t advance = 0;
        for (TextRun& run : line.runs) {
            run.x64 = advance;
            advance += run.metrics.advance64;
            line.ascent = std::max(line.ascent, run.metrics.ascent);
            line.descent = std::max(line.descent, run.metrics.descent);
        }
        // Rounds up to whole pixels, so 6401/64 becomes 101, and caps the value before it is
        // narrowed to int.
        line.width = static_cast<int>(std::min<int64_t>((advance + 63) / 64, MAX_LINE_WIDTH));
        return line;
    }

    // The bidi rule for display order: from the highest level down to the lowest odd one,
    // reverse every stretch of runs at that level or above. Inside a run the shaper already
    // lays right-to-left glyphs out from right to left.
    static void ReorderVisually(std::vector<TextRun>& runs) {
        int highest = 0;
        // Without an odd level this stays above `highest`, so the loop below does not run and the
        // order is kept.
        int lowestOdd = 1 << 30;
        for (const TextRun& run : runs) {
            highest = std::max(highest, run.level);
            if (run.level & 1) {
                lowestOdd = std::min(lowestOdd, run.level);
            }
        }
        // For runs A to E with levels 0, 1, 2, 1, 0, level 2 reverses C alone and level 1 reverses
        // B C D, giving A D C B E.
        for (int level = highest; level >= lowestOdd; --level) {
            size_t i = 0;
            while (i < runs.size()) {
                if (runs[i].level < level) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < runs.size() && runs[j].level >= level) {
                    ++j;
                }
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                             runs.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        }
    }

    const TextSource& _source;
    const TextStyle& _style;
    TextMeasurer& _measurer;
    TextRunMetrics _lineMetrics;
};

// Bounds the values that the layout arithmetic relies on. A line spacing of zero, below zero or
// NaN becomes 1, and an infinite one is capped at MAX_LINE_SPACING.
TextStyle Sanitised(const TextStyle& style) {
    TextStyle clean = style;
    clean.fontSizePx = std::clamp(style.fontSizePx, 1, MAX_FONT_SIZE_PX);
    if (!(style.lineSpacing > 0.0f)) {  // also catches NaN
        clean.lineSpacing = 1.0f;
    }
    clean.lineSpacing = std::min(clean.lineSpacing, MAX_LINE_SPACING);
    return clean;
}

int AlignedOffset(int space, int used, int where) {
    // where: 0 = start, 1 = middle, 2 = end.
    if (where == 1) {
        // Content larger than the space gives a negative offset: 140 in 100 starts at -20 when
        // centred, so it sticks out equally on both sides, and at -40 when aligned to the end.
        return (space - used) / 2;
    }
    return where == 2 ? space - used : 0;
}

}  // namespace

TextLayout TextLayout::Build(std::string_view utf8, const TextStyle& rawStyle, int boxWidth,
                             int boxHeight, TextMeasurer& measurer) {
    const TextStyle style = Sanitised(rawStyle);
    TextLayout layout;
    layout._style = style;
    TextSource source;
    Clean(utf8, source);
    const int count = static_cast<int>(source.chars.size());
    if (count == 0) {
        layout._text = std::move(source.text);
        layout._width = std::max(boxWidth, 0);
        layout._height = std::max(boxHeight, 0);
        return layout;
    }
    source.scripts.assign(source.chars.size(), TextScript::Common);
    source.faces.assign(source.chars.size(), 0);
    source.levels.assign(source.chars.size(), 0);
    FindLineBreaks(style, source);

    const TextScript languageScript = LanguageScript(style.language);
    Wrapper wrapper(source, style, measurer, measurer.LineMetrics(style));
    for (int begin = 0; begin <= count;) {
        int end = begin;
        while (end < count && source.chars[static_cast<size_t>(end)] != '\n') {
            ++end;
        }
        ResolveScripts(begin, end, languageScript, source);
        ChooseFaces(begin, end, style, measurer, source);
        bool rightToLeft = ResolveLevels(begin, end, style, source);
        wrapper.LayOutParagraph(begin, end, rightToLeft, boxWidth, layout._lines);
        begin = end + 1;
    }

    int top = 0;
    for (size_t i = 0; i < layout._lines.size(); ++i) {
        TextLine& line = layout._lines[i];
        line.baseline = top + line.ascent;
        layout._contentWidth = std::max(layout._contentWidth, line.width);
        const int height = line.ascent + line.descent;
        if (i + 1 == layout._lines.size()) {
            layout._contentHeight = top + height;
        } else {
            top += std::max(1, static_cast<int>(std::lround(height * style.lineSpacing)));
        }
    }
    layout._width = boxWidth > 0 ? boxWidth : layout._contentWidth;
    layout._height = boxHeight > 0 ? boxHeight : layout._contentHeight;

    const int vertical = style.verticalAlign == TextVerticalAlign::Top      ? 0
                         : style.verticalAlign == TextVerticalAlign::Middle ? 1
                                                                            : 2;
    const int offsetY = AlignedOffset(layout._height, layout._contentHeight, vertical);
    layout._overflowed = layout._contentHeight > layout._height;
    for (TextLine& line : layout._lines) {
        int horizontal = style.align == TextAlign::Left     ? 0
                         : style.align == TextAlign::Center ? 1
                                                            : 2;
        if (style.rtlAware && line.rightToLeft && horizontal != 1) {
            horizontal = 2 - horizontal;
        }
        line.x = AlignedOffset(layout._width, line.width, horizontal);
        line.baseline += offsetY;
        layout._overflowed = layout._overflowed || line.width > layout._width;
    }
    layout._text = std::move(source.text);
    return layout;
}

std::string_view TextLayout::RunText(const TextRun& run) const {
    // Offsets that do not fit this layout's text, such as those of a run from another layout, give
    // an empty view. A returned view points into `_text` and lasts no longer than it.
    if (run.begin < 0 || run.end < run.begin || static_cast<size_t>(run.end) > _text.size()) {
        return {};
    }
    return std::string_view(_text).substr(static_cast<size_t>(run.begin),
                                          static_cast<size_t>(run.end - run.begin));
}
