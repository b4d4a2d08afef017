// What the layout algorithm asks of a font backend: which face draws a character, how wide a run
// of text is once shaped, and how tall a line is. The SDL text engine answers from real fonts;
// tests answer with fixed numbers. The layout holds a reference only while it is being built.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/TextScript.h"
#include "engine/text/TextStyle.h"

// How one run is shaped: its script, the face the measurer chose and its direction.
struct TextRunFormat {
    TextScript script = TextScript::Latin;
    int face = 0;
    bool rightToLeft = false;
};

// A run's advance in 1/64 pixels (so a line measured word by word adds up to the line shaped
// whole), and how far its font reaches above and below the baseline in whole pixels.
struct TextRunMetrics {
    int64_t advance64 = 0;
    int ascent = 0;
    int descent = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // The face (any small id the measurer understands) that draws `cp`, written in `script`.
    virtual int ChooseFace(char32_t cp, TextScript script, const TextStyle& style) = 0;

    // Metrics of `utf8` (valid UTF-8, logical order, no line breaks) shaped as one run.
    virtual TextRunMetrics MeasureRun(std::string_view utf8, const TextRunFormat& format,
                                      const TextStyle& style) = 0;

    // Vertical metrics of the language's main font: the least every line takes (advance unused).
    virtual TextRunMetrics LineMetrics(const TextStyle& style) = 0;
};
