#include "input/MyKeyCodes.h"

namespace {

Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

// The physical keys that carry the Cyrillic letters of the labels, in alphabet order
// (А Б В Г Д Е Ж И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Ы Э Ю Я on a Russian keyboard).
constexpr Key CYRILLIC_KEYS[] = {
    Key::F, Key::Comma,       Key::D, Key::U, Key::L, Key::T, Key::Semicolon, Key::B,      Key::R,
    Key::K, Key::V,           Key::Y, Key::J, Key::G, Key::H, Key::C,         Key::N,      Key::E,
    Key::A, Key::LeftBracket, Key::W, Key::X, Key::I, Key::S, Key::Quote,     Key::Period, Key::Z,
};
constexpr int CYRILLIC_COUNT = static_cast<int>(sizeof CYRILLIC_KEYS / sizeof CYRILLIC_KEYS[0]);
static_assert(CYRILLIC_COUNT == 27);

// Digits 1, 2 and 3 of both rows first, so a tool key wins over a letter pressed in the same
// frame.
template <size_t N>
size_t PutToolKeys(std::array<Key, N>& keys, std::array<int, N>& index) {
    keys[0] = Key::Digit1;
    keys[1] = Key::Keypad1;
    keys[2] = Key::Digit2;
    keys[3] = Key::Keypad2;
    keys[4] = Key::Digit3;
    keys[5] = Key::Keypad3;
    index[0] = index[1] = MyKeyCodes::PEN_INDEX;
    index[2] = index[3] = MyKeyCodes::HAND_INDEX;
    index[4] = index[5] = MyKeyCodes::FILL_INDEX;
    return 6;
}

}  // namespace

MyKeyCodes::MyKeyCodes() {
    size_t at = PutToolKeys(_keyCodesEN, _indexEN);
    for (int letter = 0; letter < 26; ++letter) {
        _keyCodesEN[at] = Offset(Key::A, letter);
        _indexEN[at] = letter;
        ++at;
    }

    at = PutToolKeys(_keyCodesRU, _indexRU);
    for (int letter = 0; letter < CYRILLIC_COUNT; ++letter) {
        _keyCodesRU[at] = CYRILLIC_KEYS[letter];
        _indexRU[at] = letter;
        ++at;
    }
}
