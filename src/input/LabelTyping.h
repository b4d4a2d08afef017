// Typing a palette label on the keyboard: a letter picks the entry of that letter at once, and
// when the palette has two-letter labels (more colours than letters) a second letter typed soon
// after picks the entry labelled with both, so "A" then "B" picks "AB". Plain state that
// InputController keeps and feeds with every letter key.
#pragma once

#include <cstddef>

class LabelTyping {
public:
    // Seconds within which a second letter makes a pair with the first.
    static constexpr double PAIR_SECONDS = 1.0;

    // Letter `letter` (an index into the palette's label letters, of which there are
    // `letterCount`) was typed at `now` seconds: the palette entry to pick, among `entryCount`.
    int Letter(int letter, double now, size_t letterCount, size_t entryCount);
    // Any other key: the next letter starts afresh.
    void Reset() { _pending = -1; }

private:
    int _pending = -1;  // the first letter of a pair being typed
    double _at = 0;
};
