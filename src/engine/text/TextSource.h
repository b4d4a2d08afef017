// The text as TextLayout sees it, and the passes that prepare it before wrapping: cleaning the
// UTF-8 into characters, finding where lines may break, giving neutral characters the script of
// their neighbours, choosing a face for each character and resolving bidi levels (fribidi) one
// paragraph at a time. Free of any font library; TextLayout::Build runs them in order.
#pragma once

#include <fribidi.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextMeasurer.h"
#include "engine/text/TextScript.h"
#include "engine/text/TextStyle.h"

// The text: characters, where each starts in the cleaned UTF-8, and the per-character properties
// the passes below fill in.
struct TextSource {
    std::string text;
    std::vector<char32_t> chars;
    std::vector<int> offsets;  // byte offset of each character, plus one for the end
    std::vector<TextScript> scripts;
    std::vector<int> faces;
    std::vector<FriBidiLevel> levels;
    std::vector<char> breaks;  // a line may end after each character (LineBreaker)
};

// Cleans `utf8` into `source`: "\r\n", "\r" and the Unicode line/paragraph separators become
// "\n", tabs become spaces, other control characters and byte order marks go.
void Clean(std::string_view utf8, TextSource& source);

void FindLineBreaks(const TextStyle& style, TextSource& source);

// Punctuation, symbols and spaces: what a line of "one character and its punctuation" holds
// besides that character.
bool IsPunctuationLike(char32_t c);

// Gives digits, punctuation and marks the script of the letters around them, so a sentence is
// shaped in as few runs as its writing allows.
void ResolveScripts(int begin, int end, TextScript fallback, TextSource& source);

void ChooseFaces(int begin, int end, const TextStyle& style, TextMeasurer& measurer,
                 TextSource& source);

// Fills the levels of one paragraph and returns whether it runs right to left.
bool ResolveLevels(int begin, int end, const TextStyle& style, TextSource& source);
