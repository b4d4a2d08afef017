// The labels of the palette's positions: the single letters of the label set first, then pairs
// of them in alphabet order (AA, AB, ... AZ, BA, ...), so every colour of a large pattern has a
// label of its own that two key presses type. Plain functions over a label set (the Latin or the
// Cyrillic letters of the localization).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PaletteLabels {
public:
    // The label of position `k`; "" with an empty set.
    static std::string Label(size_t k, const std::vector<std::string>& letters);
    // The labels of positions 0 .. count - 1.
    static std::vector<std::string> Labels(size_t count, const std::vector<std::string>& letters);
    // The position whose label is letter `first` then letter `second` (indices into the set of
    // `letterCount` letters); -1 for an index outside the set.
    static int PairPosition(int first, int second, size_t letterCount);
};
