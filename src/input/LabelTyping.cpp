#include "input/LabelTyping.h"

#include "board/PaletteLabels.h"

int LabelTyping::Letter(int letter, double now, size_t letterCount, size_t entryCount) {
    if (_pending >= 0 && now - _at <= PAIR_SECONDS) {
        const int pair = PaletteLabels::PairPosition(_pending, letter, letterCount);
        if (pair >= 0 && static_cast<size_t>(pair) < entryCount) {
            _pending = -1;  // a third letter starts a new label
            return pair;
        }
    }
    // Only a palette with pairs waits for a second letter.
    _pending = entryCount > letterCount ? letter : -1;
    _at = now;
    return letter;
}
