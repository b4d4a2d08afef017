// The interface language and what follows from it (texts, label set, keyboard layout, reading
// direction). This is its least form so far: the chosen language and the reading direction, set
// by the scene; choosing from the device language comes with the localization work.
#pragma once

#include <iterator>
#include <string_view>

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "localization/Langugaes.h"

class LocalizationController : public Component {
public:
    // The chosen language.
    Langugaes Lang() const { return _lang; }
    // Left to right for every language but Arabic.
    bool IsLTR() const { return _lang != Langugaes::ar; }
    // The interface language for a device language code ("pt-BR" → pt; en for any other).
    static Langugaes LanguageOf(std::string_view code) {
        static constexpr std::string_view CODES[] = {"en", "ru", "tr", "zh", "es", "hi",
                                                     "bn", "pt", "ja", "ko", "fr", "de",
                                                     "ms", "vi", "it", "ar"};
        const std::string_view lang = code.substr(0, 2);
        for (size_t i = 0; i < std::size(CODES); ++i) {
            if (lang == CODES[i]) {
                return static_cast<Langugaes>(i);
            }
        }
        return Langugaes::en;
    }
    // Chooses the language (until the device language is read here).
    void SetLanguage(Langugaes lang) { _lang = lang; }

    // The palette labels: the Latin set ("A" to "Z", then "3" to "9") and the Cyrillic set.
    static const std::vector<std::string>& NumbersCharEN() {
        static const std::vector<std::string> labels = {
            "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
            "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "3", "4", "5", "6", "7", "8", "9"};
        return labels;
    }
    static const std::vector<std::string>& NumbersCharRU() {
        static const std::vector<std::string> labels = {
            "А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К", "Л", "М", "Н", "О", "П", "Р", "С", "Т",
            "У", "Ф", "Х", "Ц", "Ч", "Ш", "Ы", "Э", "Ю", "Я", "3", "4", "5", "6", "7", "8", "9"};
        return labels;
    }
    // The cell label sprites of each set, one per label (scene values).
    const std::vector<SpritePtr>& NumbersEN() const { return _numbersEN; }
    const std::vector<SpritePtr>& NumbersRU() const { return _numbersRU; }
    void SetNumberSprites(std::vector<SpritePtr> numbersEN, std::vector<SpritePtr> numbersRU) {
        _numbersEN = std::move(numbersEN);
        _numbersRU = std::move(numbersRU);
    }

protected:
    Langugaes _lang = Langugaes::en;
    std::vector<SpritePtr> _numbersEN;
    std::vector<SpritePtr> _numbersRU;
};
