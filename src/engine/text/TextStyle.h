// How a piece of UI text is set: size, weight, alignment in its box, wrapping, line spacing and the
// interface language. A plain value that the UI text component owns and hands to the text engine on
// every layout; the engine copies what it needs.
//
// Alignment is literal by default: Left is the box's left edge in every language, as the screens
// are laid out. Set `rtlAware` to make Left/Right mean the start/end of each paragraph instead, so
// a right-to-left paragraph set "Left" hugs the right edge.
#pragma once

#include <string>

enum class TextAlign { Left, Center, Right };

enum class TextVerticalAlign { Top, Middle, Bottom };

// The paragraph direction. Auto takes it from the first strong letter of each paragraph and, for a
// paragraph without one (digits only, punctuation), from the language.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextStyle {
    int fontSizePx = 32;  // em size in pixels
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;             // wrap at the box width; otherwise only "\n" starts a line
    float lineSpacing = 1.0f;     // multiple of each line's natural height, baseline to baseline
    std::string language = "en";  // lower-case interface language code ("en", "ar", "zh", ...)
    bool rtlAware = false;        // Left/Right mean start/end for right-to-left paragraphs
    TextDirection direction = TextDirection::Auto;
};
