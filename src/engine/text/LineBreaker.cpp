#include "engine/text/LineBreaker.h"

#include <linebreak.h>

#include <algorithm>

#ifdef STITCH_HAVE_ICU
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#endif

namespace {

std::vector<char> UnicodeBreaks(const std::vector<char32_t>& chars, const std::string& language) {
    static bool initialised = false;
    if (!initialised) {
        init_linebreak();
        initialised = true;
    }
    std::vector<char> verdicts(chars.size(), LINEBREAK_NOBREAK);
    std::vector<char> breaks(chars.size(), 0);
    if (chars.empty()) {
        return breaks;
    }
    std::vector<utf32_t> text(chars.begin(), chars.end());
    set_linebreaks_utf32(text.data(), text.size(), language.c_str(), verdicts.data());
    for (size_t i = 0; i < chars.size(); ++i) {
        const bool allowed =
            verdicts[i] == LINEBREAK_ALLOWBREAK || verdicts[i] == LINEBREAK_MUSTBREAK;
        breaks[i] = allowed ? LineBreaker::ALLOWED : LineBreaker::NONE;
    }
    return breaks;
}

#ifdef STITCH_HAVE_ICU

bool IsHiragana(char32_t c) {
    return (c >= 0x3041 && c <= 0x309F) || c == 0x30FC;  // with the long-vowel mark
}

// The boundaries `iterator` finds in `text`, as flags after each character: UTF-16 offsets are
// mapped back to characters through `charAt`.
bool Boundaries(icu::BreakIterator& iterator, const icu::UnicodeString& text,
                const std::vector<int>& charAt, size_t characters, std::vector<char>& after) {
    iterator.setText(text);
    // One flag for every character, also those ICU took no units for (an invalid code point).
    after.assign(characters, 0);
    for (int32_t at = iterator.next(); at != icu::BreakIterator::DONE; at = iterator.next()) {
        if (at > 0 && at <= text.length()) {
            after[static_cast<size_t>(charAt[static_cast<size_t>(at - 1)])] = 1;
        }
    }
    return true;
}

// Phrase breaks for Chinese and Japanese; false (breaks untouched) when ICU cannot give them.
bool PhraseBreaks(const std::vector<char32_t>& chars, const std::string& language,
                  std::vector<char>& breaks) {
    icu::UnicodeString text;
    std::vector<int> charAt;  // the character each UTF-16 unit belongs to
    for (size_t i = 0; i < chars.size(); ++i) {
        text.append(static_cast<UChar32>(chars[i]));
        while (charAt.size() < static_cast<size_t>(text.length())) {
            charAt.push_back(static_cast<int>(i));
        }
    }
    const bool japanese = language == "ja";
    UErrorCode status = U_ZERO_ERROR;
    // Japanese has a phrase mode of its own; Chinese takes the line rules' breaks only where
    // its dictionary ends a word.
    std::unique_ptr<icu::BreakIterator> lines(icu::BreakIterator::createLineInstance(
        icu::Locale(japanese ? "ja@lw=phrase" : "zh"), status));
    if (U_FAILURE(status) || !lines) {
        return false;
    }
    std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(icu::Locale(language.c_str()), status));
    if (U_FAILURE(status) || !words) {
        return false;
    }
    std::vector<char> lineAfter;
    std::vector<char> wordAfter;
    Boundaries(*lines, text, charAt, chars.size(), lineAfter);
    Boundaries(*words, text, charAt, chars.size(), wordAfter);
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
        if (breaks[i] != LineBreaker::ALLOWED) {
            continue;  // the Unicode rules never break here ("。" never starts a line)
        }
        if (chars[i] == ' ' || chars[i + 1] == ' ') {
            continue;
        }
        if (!(lineAfter[i] && wordAfter[i])) {
            breaks[i] = LineBreaker::INSIDE_PHRASE;
        } else if (japanese && IsHiragana(chars[i]) && IsHiragana(chars[i + 1])) {
            breaks[i] = LineBreaker::INSIDE_WORDS;  // kana endings stay with their word
        }
    }
    return true;
}

#endif

}  // namespace

std::vector<char> LineBreaker::Find(const std::vector<char32_t>& chars,
                                    const std::string& language) {
    std::vector<char> breaks = UnicodeBreaks(chars, language);
#ifdef STITCH_HAVE_ICU
    if ((language == "ja" || language == "zh") && chars.size() > 1) {
        std::vector<char> phrases = breaks;
        if (PhraseBreaks(chars, language, phrases)) {
            breaks = std::move(phrases);
        }
    }
#endif
    if (!breaks.empty()) {
        breaks.back() = ALLOWED;
    }
    return breaks;
}

bool LineBreaker::BreaksAtPhrases() {
#ifdef STITCH_HAVE_ICU
    return true;
#else
    return false;
#endif
}
