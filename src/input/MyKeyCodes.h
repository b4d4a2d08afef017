// The palette and tool keys: for each keyboard layout, the physical keys in the order they are
// looked at and the index each one selects. An index below PEN_INDEX is a palette entry; the
// Latin table follows the Latin labels (A is entry 0), the Russian one follows the Cyrillic
// labels as a Russian keyboard types them (F types А, entry 0). Entries past the letters have
// two-letter labels, typed as two letter keys (InputController pairs them). Digits 1, 2 and 3
// pick the tools (pen, hand, fill) in both. A plain object that InputController makes at its
// creation and keeps; read-only.
#pragma once

#include <array>

#include "engine/input/InputState.h"

class MyKeyCodes {
public:
    static constexpr int PEN_INDEX = 34;
    static constexpr int HAND_INDEX = 35;
    static constexpr int FILL_INDEX = 36;
    static constexpr size_t EN_COUNT = 32;
    static constexpr size_t RU_COUNT = 33;

    MyKeyCodes();

    // The Latin layout: keys in look-up order and the index each selects.
    const std::array<Key, EN_COUNT>& KeyCodesEN() const { return _keyCodesEN; }
    const std::array<int, EN_COUNT>& IndexEN() const { return _indexEN; }
    // The Russian layout.
    const std::array<Key, RU_COUNT>& KeyCodesRU() const { return _keyCodesRU; }
    const std::array<int, RU_COUNT>& IndexRU() const { return _indexRU; }

private:
    std::array<Key, EN_COUNT> _keyCodesEN{};
    std::array<int, EN_COUNT> _indexEN{};
    std::array<Key, RU_COUNT> _keyCodesRU{};
    std::array<int, RU_COUNT> _indexRU{};
};
