#include "localization/LocalizationController.h"

#include <iterator>

#include "board/ColorsPanel.h"

Langugaes LocalizationController::LanguageOf(std::string_view code) {
    static constexpr std::string_view CODES[] = {"en", "ru", "tr", "zh", "es", "hi", "bn", "pt",
                                                 "ja", "ko", "fr", "de", "ms", "vi", "it", "ar"};
    // Players in these countries read Russian more often than a language of our own list.
    static constexpr std::string_view RUSSIAN_READERS[] = {"be", "uk", "kk", "ky", "uz",
                                                           "tg", "hy", "ab", "mo", "ro"};
    const std::string_view lang = code.substr(0, 2);
    if (code.size() > 2 && code[2] != '-' && code[2] != '_') {
        return Langugaes::en;  // a three-letter code is none of these
    }
    for (size_t i = 0; i < std::size(CODES); ++i) {
        if (lang == CODES[i]) {
            return static_cast<Langugaes>(i);
        }
    }
    for (std::string_view russian : RUSSIAN_READERS) {
        if (lang == russian) {
            return Langugaes::ru;
        }
    }
    return Langugaes::en;
}

void LocalizationController::OnCreated() {
    const bool russian = _lang == Langugaes::ru;
    const std::vector<SpritePtr>& sprites = russian ? _numbersRU : _numbersEN;
    // Without label sprites the palette bar has already said so at its own creation.
    if (!_colorsPanel || sprites.empty()) {
        return;
    }
    _colorsPanel->SetNumbers(sprites, russian ? NumbersCharRU() : NumbersCharEN());
}
