// The interface language and what follows from it (texts, label set, keyboard layout, reading
// direction). This is its least form so far: the scene sets the language from the device's, and
// at its creation the palette bar gets the label set of that language (Cyrillic for Russian, so
// the labels match the keys that select them, Latin otherwise); the texts come with the
// localization work.
#pragma once

#include <string_view>

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "localization/Langugaes.h"

class ColorsPanel;

class LocalizationController : public Component {
public:
    struct Wiring {
        ColorsPanel* colorsPanel = nullptr;
    };
    void Wire(const Wiring& wiring) { _colorsPanel = wiring.colorsPanel; }

    // The chosen language.
    Langugaes Lang() const { return _lang; }
    // Left to right for every language but Arabic.
    bool IsLTR() const { return _lang != Langugaes::ar; }
    // The interface language for a device language code ("pt-BR" → pt; the languages of
    // Russian-reading countries → ru; en for any other).
    static Langugaes LanguageOf(std::string_view code);
    // Chooses the language (until the device language is read here).
    void SetLanguage(Langugaes lang) { _lang = lang; }

    // The label of the menu's more-games tile in the chosen language (English until the texts
    // come).
    std::string GetMoreText() const { return "More games"; }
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

    // --- The tutorial's texts (English until the texts of every language arrive) ---
    // How many pages the tutorial has.
    static constexpr int TUTORIAL_PAGES = 11;
    // The text of tutorial page `index` (0 to 10); empty for any other index.
    std::string GetTutorialText(int index) const;
    // The label of the tutorial's skip button.
    std::string GetSkipText() const;

protected:
    void OnCreated() override;

    ColorsPanel* _colorsPanel = nullptr;
    Langugaes _lang = Langugaes::en;
    std::vector<SpritePtr> _numbersEN;
    std::vector<SpritePtr> _numbersRU;
};
