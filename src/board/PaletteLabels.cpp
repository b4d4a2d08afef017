#include "board/PaletteLabels.h"

std::string PaletteLabels::Label(size_t k, const std::vector<std::string>& letters) {
    const size_t n = letters.size();
    if (n == 0) {
        return {};
    }
    if (k < n) {
        return letters[k];
    }
    // Past n + n² the pairs would run out; no picture has that many colours, but the labels
    // then start over rather than read past the set.
    const size_t pair = (k - n) % (n * n);
    return letters[pair / n] + letters[pair % n];
}

std::vector<std::string> PaletteLabels::Labels(size_t count,
                                               const std::vector<std::string>& letters) {
    std::vector<std::string> labels;
    labels.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        labels.push_back(Label(k, letters));
    }
    return labels;
}

int PaletteLabels::PairPosition(int first, int second, size_t letterCount) {
    const int n = static_cast<int>(letterCount);
    if (first < 0 || second < 0 || first >= n || second >= n) {
        return -1;
    }
    return n + first * n + second;
}
