// Where a line of text may end: the break opportunities the layout wraps at. Most scripts break at
// spaces and after hyphens by the Unicode line-breaking rules (libunibreak). Chinese and Japanese
// have no spaces; by those rules they break between any two characters, which splits words
// ("游 / 戏"). With ICU in the build (the desktop) they break only where ICU's dictionaries find a
// word or phrase boundary, and Japanese keeps a run of kana endings with the word before it; the
// browser page, built without ICU, keeps the character breaks. A plain function object the layout
// asks once per text.
#pragma once

#include <string>
#include <vector>

class LineBreaker {
public:
    // How freely a line may end after a character.
    enum Break : char {
        NONE = 0,
        // Between characters of a word or phrase: only where the phrase alone is wider than
        // the line (Chinese and Japanese with phrase breaking).
        INSIDE_PHRASE = 1,
        // Between the words of a phrase kept whole (Japanese kana endings): before any break
        // inside a word, when the phrase is too wide.
        INSIDE_WORDS = 2,
        ALLOWED = 3,
    };
    // One verdict per character of `chars` (logical order, paragraphs may be split by "\n"):
    // may a line end after it. The last character is always ALLOWED.
    static std::vector<char> Find(const std::vector<char32_t>& chars, const std::string& language);
    // Whether Chinese and Japanese break at phrase boundaries in this build.
    static bool BreaksAtPhrases();
};
