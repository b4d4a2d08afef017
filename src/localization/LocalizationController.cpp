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

// The tutorial's pages, in the order the player meets them: the hand tool (page 1), the zoom
// buttons (2), the pen tool (4), a palette colour (5) and finishing the picture (9) each wait
// for the player to try them.
std::string LocalizationController::GetTutorialText(int index) const {
    static constexpr std::string_view PAGES[TUTORIAL_PAGES] = {
        "Welcome to Stitchbook! Every picture here is stitched cross by cross. Let's stitch a "
        "small one together.",
        "Tap the hand to move the cloth. Then drag the picture around with your finger.",
        "Tap the zoom buttons to come closer to your stitches or to see the whole picture.",
        "You can also pinch with two fingers, or turn the mouse wheel, to zoom.",
        "Tap the needle to stitch again. Tapping or dragging over cells now stitches them.",
        "Pick a colour from the palette. Its letter is shown on every cell of that colour.",
        "Stitch the cells that show the letter of your colour. A cell of another colour shows "
        "the wrong colour until you stitch it right.",
        "Zoom out far and the letters and grid fade, so you can admire your work.",
        "Your progress is saved as you go, and you can come back to a picture any time.",
        "Now finish the picture: stitch every cell in its colour.",
        "Well done! Your first picture is complete. Open the menu and choose your next one.",
    };
    if (index < 0 || index >= TUTORIAL_PAGES) {
        return {};
    }
    return std::string(PAGES[index]);
}

std::string LocalizationController::GetSkipText() const { return "Skip"; }
