// The interface language and everything that follows from it. At its creation it reads the
// device language (the platform's locale; `--lang CODE` overrides it), chooses one of the
// sixteen interface languages once for the whole run, reads that language's text table (and
// English, for any key the table lacks), writes the texts into every UI text a screen builder
// registered, gives the palette bar its label set (Cyrillic for Russian and the languages of
// Russian-reading countries, so the labels match the keys of a Russian keyboard; Latin
// otherwise), shows the language's title image and sets the reading direction: right to left for
// Arabic. Screens ask it for their texts (Text, GetTutorialText, ...), the direction (IsLTR) and
// the language (Lang, read by the keyboard input for its key table). One per scene, on an object
// that stays active; the scene owns it and wires the elements it changes before start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/Sprite.h"
#include "localization/Langugaes.h"
#include "localization/TextTable.h"

class RectTransform;
class UiImage;
class UiText;

class LocalizationController : public Component {
public:
    static constexpr int LANGUAGE_COUNT = 16;
    // The options panel's rows: where their texts and icons stand in each direction.
    static constexpr Vec2 OPTIONS_TEXT_LTR{120, -50};
    static constexpr Vec2 OPTIONS_TEXT_RTL{358, -50};
    static constexpr Vec2 OPTIONS_IMAGE_LTR{60, -56};
    static constexpr Vec2 OPTIONS_IMAGE_RTL{418, -56};

    // What the scene gives the component; every element may be missing.
    struct Wiring {
        // Gets the label set (the palette bar's labels and the characters that select them).
        std::function<void(std::vector<SpritePtr>, std::vector<std::string>)> setLabels;
        UiImage* titleImage = nullptr;  // shows the title of the language
        // Makes the title sprite of a language (null when it has none: English's is shown);
        // asked at creation for the chosen language only, so one title is loaded.
        std::function<SpritePtr(Langugaes)> loadTitle;
        // Mirrored for right to left: the rectangles that draw the back arrows of the game
        // screen and of the settings screen (an icon, not the button itself, whose press
        // animation owns the button's scale).
        RectTransform* backButtonGame = nullptr;
        RectTransform* backButtonSettings = nullptr;
        // The pill buttons' icons that point along the reading direction (the exit and review
        // dialogs' back arrows): for right to left each goes to its pill's other end, mirrored.
        std::vector<RectTransform*> pillIcons;
        // The options panel's row texts and icons, flipped for right to left.
        std::vector<UiText*> optionsTexts;
        std::vector<RectTransform*> optionsImages;
        // Rectangles placed left to right (a dialog's answers, the banner's badge): for right
        // to left each takes the mirrored place in its parent, so their order turns round.
        std::vector<RectTransform*> mirroredPlaces;
    };
    // Sets the scene values; called by the scene builder before start-up.
    void Wire(const Wiring& wiring);
    // Places a pill button's icon (its label beside it) for the reading direction: at the
    // pill's left end as drawn, or mirrored at its right end for right to left.
    static void PlacePillIcon(RectTransform* icon, bool ltr);
    // The cell label sprites of each set, one per label (33 Latin, 34 Cyrillic).
    void SetNumberSprites(std::vector<SpritePtr> numbersEN, std::vector<SpritePtr> numbersRU) {
        _numbersEN = std::move(numbersEN);
        _numbersRU = std::move(numbersRU);
    }
    // Chooses `lang` instead of the device's language, for tests and tools that build a scene
    // of their own; the game never calls it. Before start-up it takes the place of the device
    // language; afterwards it changes only Lang and IsLTR (nothing is written again).
    void SetLanguage(Langugaes lang);
    // Where the text tables are (default: the assets' texts/ folder); before start-up.
    void SetTextsFolder(std::string folder) { _textsFolder = std::move(folder); }

    // Registers a UI text that shows the text of `key`: it is written at this component's
    // creation, or at once when that has passed (texts of screens built later, such as a
    // tutorial copy). The text also takes the language, so it draws with that language's font.
    void Localize(UiText* text, std::string key);

    // Every registered UI text that still exists, with its key (layout checks walk them).
    std::vector<std::pair<UiText*, std::string>> LocalizedTexts() const;

    // The chosen language, its code ("ru") and its reading direction.
    Langugaes Lang() const { return _lang; }
    const char* Code() const { return CodeOf(_lang); }
    bool IsLTR() const { return _isLTR; }

    // The text of `key` in the chosen language; English's, with one warning naming the key and
    // the language, when that table lacks it; empty (with one error) when English lacks it too.
    // Valid until the component is destroyed.
    const std::string& Text(std::string_view key) const;
    // The text of tutorial page `index` (0 to 10); empty, with the warning "Index out of
    // bounds!", for any other index.
    std::string GetTutorialText(int index) const;
    int TutorialPageCount() const;
    // The captions of the menu's more-games tile and of the tutorial's skip button.
    std::string GetMoreText() const;
    std::string GetSkipText() const;
    // The device's language code as the platform gives it; "en", after logging an error, when
    // it cannot be read.
    std::string GetLanguage() const;
    // The title sprite for the chosen language (English's when it has none); null without one.
    SpritePtr Title() const { return _title; }

    // The interface language for a device language code ("pt-BR" → pt; the languages of
    // Russian-reading countries → ru; en for any other).
    static Langugaes LanguageOf(std::string_view code);
    // "en", "ru", ... for a language; "en" for a value outside the sixteen.
    static const char* CodeOf(Langugaes lang);
    // The title picture of a language, under the assets folder.
    static std::string TitlePath(Langugaes lang);

    // The palette's label letters: the Latin set ("A" to "Z") and the Cyrillic set ("А" to "Я"
    // without Ё Й Щ Ъ Ь); positions past them take pairs of letters (PaletteLabels).
    static const std::vector<std::string>& NumbersCharEN();
    static const std::vector<std::string>& NumbersCharRU();
    const std::vector<SpritePtr>& NumbersEN() const { return _numbersEN; }
    const std::vector<SpritePtr>& NumbersRU() const { return _numbersRU; }

    // How many pages the tutorial has.
    static constexpr int TUTORIAL_PAGES = 11;

protected:
    void OnCreated() override;

private:
    struct MyText {
        Ref<UiText> UIText;
        std::string key;
    };

    void LoadTexts();
    void Write(UiText& text, const std::string& key) const;
    void SetLTR();
    void SetRTL();

    Wiring _w;
    SpritePtr _title;
    std::vector<Ref<UiText>> _optionsTexts;
    bool _placesMirrored = false;  // _w.mirroredPlaces stand in their right-to-left places
    // Puts every one of _w.mirroredPlaces in its mirrored place (twice: back again).
    void MirrorPlaces();
    std::vector<SpritePtr> _numbersEN;
    std::vector<SpritePtr> _numbersRU;
    std::string _textsFolder;
    std::vector<MyText> _texts;

    Langugaes _lang = Langugaes::en;
    bool _isLTR = true;
    bool _languageChosen = false;  // SetLanguage before start-up: the device is not asked
    TextTable _table;              // the chosen language's
    TextTable _english;            // for the keys it lacks
    bool _tableMissing = false;    // the chosen table could not be read (said once)
    bool _englishMissing = false;  // nor could English's: every text stays empty (said once)
    // The keys already reported as missing, so each is said once.
    mutable std::vector<std::string> _reported;
};
