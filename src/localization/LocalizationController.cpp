/*
 * Picks the interface language, loads its texts and applies both to the interface. Wire and, if a
 * language is to be forced, SetLanguage come first; OnCreated then settles the language, loads the
 * tables, writes the registered texts, hands over the palette labels, fits the title image and
 * lays the interface out for left-to-right or right-to-left reading. Texts registered after
 * creation are written at once by Localize, the earlier ones by OnCreated. Text does the look-ups
 * for all of them, falling back to English and then to an empty string.
 */
#include "localization/LocalizationController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "localization/Texts.h"

namespace {

// By the values of Langugaes.
constexpr const char* CODES[LocalizationController::LANGUAGE_COUNT] = {
    "en", "ru", "tr", "zh", "es", "hi", "bn", "pt", "ja", "ko", "fr", "de", "ms", "vi", "it", "ar"};

// Text returns a reference, so its empty result must outlive the call; a temporary would dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

// A label's position is its palette index, in step with the Latin keys of MyKeyCodes: "C" is entry
// 2 there too.
const std::vector<std::string>& LocalizationController::NumbersCharEN() {
    static const std::vector<std::string> labels = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                    "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                    "S", "T", "U", "V", "W", "X", "Y", "Z"};
    return labels;
}

// The order must stay that of CYRILLIC_KEYS in MyKeyCodes.cpp, or a label would no longer name the
// key that selects its entry. For instance "Е" is entry 5, and so is the T key that types it.
// There are 27 labels here, one more than in the Latin list.
const std::vector<std::string>& LocalizationController::NumbersCharRU() {
    static const std::vector<std::string> labels = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К",
                                                    "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У",
                                                    "Ф", "Х", "Ц", "Ч", "Ш", "Ы", "Э", "Ю", "Я"};
    return labels;
}

// Reduces a device code such as "pt-BR" to its first two letters and looks these up, first among
// our own languages, then among the Russian readers. Anything else, an empty code included, gives
// English.
Langugaes LocalizationController::LanguageOf(std::string_view code) {
    // Players in these countries read Russian more often than a language of our own list.
    static constexpr std::string_view RUSSIAN_READERS[] = {"be", "uk", "kk", "ky", "uz",
                                                           "tg", "hy", "ab", "mo", "ro"};
    const std::string_view lang = code.substr(0, 2);
    // Without this test a longer code would match by its first two letters: "kok" would be taken
    // for "ko", Korean.
    if (code.size() > 2 && code[2] != '-' && code[2] != '_') {
        return Langugaes::en;  // a three-letter code is none of these
    }
    for (size_t i = 0; i < std::size(CODES); ++i) {
        if (lang == CODES[i]) {
            // The position in CODES is the enum value, so the two lists must keep the same order.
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

// A value outside the enum gives "en"; a negative one becomes a huge index in the cast and fails
// the same test.
const char* LocalizationController::CodeOf(Langugaes lang) {
    const auto index = static_cast<size_t>(lang);
    return index < std::size(CODES) ? CODES[index] : CODES[0];
}

std::string LocalizationController::TitlePath(Langugaes lang) {
    return std::string("ui/titles/") + CodeOf(lang) + ".png";
}

void LocalizationController::Wire(const Wiring& wiring) {
    // Clearing first lets a repeated call replace the earlier texts instead of adding to them. The
    // texts are kept as Ref, so that SetLTR and SetRTL can skip those that are gone.
    _optionsTexts.clear();
    for (UiText* text : wiring.optionsTexts) {
        _optionsTexts.emplace_back(text);
    }
    _w = wiring;
}

// Registers a text under its key. The list isn't checked for duplicates: a text registered twice
// before creation is written twice, and the later key stays.
void LocalizationController::Localize(UiText* text, std::string key) {
    if (text == nullptr) {
        return;
    }
    // Texts of destroyed copies (an ended tutorial) leave the list as new ones come.
    _texts.erase(std::remove_if(_texts.begin(), _texts.end(),
                                [](const MyText& t) { return t.UIText.Get() == nullptr; }),
                 _texts.end());
    // Before creation neither the language nor the tables are settled, so the text is only
    // remembered and OnCreated writes it.
    if (IsCreated()) {
        Write(*text, key);
    }
    // The key is moved away here, so this has to come after Write has used it.
    _texts.push_back({Ref<UiText>(text), std::move(key)});
}

std::vector<std::pair<UiText*, std::string>> LocalizationController::LocalizedTexts() const {
    std::vector<std::pair<UiText*, std::string>> texts;
    for (const MyText& text : _texts) {
        if (UiText* ui = text.UIText.Get()) {
            texts.emplace_back(ui, text.key);
        }
    }
    return texts;
}

std::string LocalizationController::GetLanguage() const {
    Platform* platform = GetScene().GetServices().platform;
    if (platform == nullptr) {
        Log::Error("The device language cannot be read: no platform service; using en");
        return "en";
    }
    return platform->DeviceLanguage();
}

// Only records the choice, which keeps OnCreated from asking the device. It loads and rewrites
// nothing, so it belongs before creation.
void LocalizationController::SetLanguage(Langugaes lang) {
    _lang = lang;
    _isLTR = lang != Langugaes::ar;
    _languageChosen = true;
}

void LocalizationController::OnCreated() {
    if (!_languageChosen) {
        _lang = LanguageOf(GetLanguage());
    }
    // Needs _lang settled, since it names the file to load, and must precede the writes below,
    // which read the tables.
    LoadTexts();
    for (MyText& text : _texts) {
        if (UiText* ui = text.UIText.Get()) {
            Write(*ui, text.key);
        }
    }

    // Russian readers get the Cyrillic labels, so the label on an entry is the letter a Russian
    // keyboard types with the key that selects it. Without label sprites the palette bar has
    // already said so at its own creation.
    const bool russian = _lang == Langugaes::ru;
    const std::vector<SpritePtr>& sprites = russian ? _numbersRU : _numbersEN;
    if (_w.setLabels && !sprites.empty()) {
        _w.setLabels(sprites, russian ? NumbersCharRU() : NumbersCharEN());
    }
    if (_w.titleImage && _w.loadTitle) {
        _title = _w.loadTitle(_lang);
        if (!_title && _lang != Langugaes::en) {
            _title = _w.loadTitle(Langugaes::en);
        }
        if (_title) {
            _w.titleImage->SetSprite(_title);
            // Each language's title has its own proportions: it keeps them inside the box the
            // screen gave the title.
            if (RectTransform* box = _w.titleImage->Rect(); box && _title->height > 0) {
                // Shrinks one side of the box to the title's proportions. In a 400 by 100 box
                // (ratio 4) a 200 by 100 title (ratio 2) gives 200 by 100, and an 800 by 100 title
                // (ratio 8) gives 400 by 50. A box with a side of 0 or less is left alone, which
                // also avoids dividing by 0.
                const Vec2 size = box->SizeDelta();
                const float aspect =
                    static_cast<float>(_title->width) / static_cast<float>(_title->height);
                if (size.x > 0 && size.y > 0) {
                    box->SetSizeDelta(size.x / size.y > aspect ? Vec2{size.y * aspect, size.y}
                                                               : Vec2{size.x, size.x / aspect});
                }
            }
        } else {
            Log::Warning(FormatText("No title image for {0}; the title stays as built", {Code()}));
        }
    }
    if (_lang == Langugaes::ar) {
        SetRTL();
    } else {
        SetLTR();
    }
}

void LocalizationController::LoadTexts() {
    const std::string folder =
        _textsFolder.empty() ? GetScene().GetServices().assetsPath + "/texts" : _textsFolder;
    std::string error;
    _tableMissing = false;
    // English is loaded whatever the language, because Text falls back to it. The two missing
    // flags silence the per-key messages there: one failed file is reported once, not again for
    // each key.
    _englishMissing = !_english.Load(folder + "/en.json", error);
    if (_englishMissing) {
        Log::Error("The English texts could not be read (" + error + "); texts stay empty");
    }
    if (_lang == Langugaes::en) {
        return;
    }
    if (!_table.Load(folder + "/" + Code() + ".json", error)) {
        Log::Error(
            FormatText("The texts of {0} could not be read ({1}); using English", {Code(), error}));
        _tableMissing = true;
    }
}

// Looks in the chosen language's table, then in the English one. A key that falls through is
// logged the first time only and remembered in _reported, so texts read repeatedly don't flood the
// log.
const std::string& LocalizationController::Text(std::string_view key) const {
    if (_lang != Langugaes::en) {
        if (const std::string* text = _table.Find(key)) {
            return *text;
        }
    }
    const std::string* english = _english.Find(key);
    if (english && _lang == Langugaes::en) {
        return *english;
    }
    const bool reported = std::find(_reported.begin(), _reported.end(), key) != _reported.end();
    if (!reported) {
        _reported.emplace_back(key);
        if (english == nullptr) {
            if (!_englishMissing) {
                Log::Error(FormatText(
                    "There is no text '{0}' in {1} nor in English; it stays empty", {key, Code()}));
            }
        } else if (!_tableMissing) {
            Log::Warning(
                FormatText("The text '{0}' is missing in {1}; using English", {key, Code()}));
        }
    }
    return english ? *english : Empty();
}

std::string LocalizationController::GetTutorialText(int index) const {
    // The index comes from the caller, so it is checked before it reaches the page array; outside
    // the range the page text is empty.
    if (index < 0 || index >= TutorialPageCount()) {
        Log::Warning("Index out of bounds!");
        return {};
    }
    return Text(Texts::TUTORIAL_PAGES[index]);
}

int LocalizationController::TutorialPageCount() const {
    return Texts::TUTORIAL_PAGE_COUNT;
}

std::string LocalizationController::GetMoreText() const {
    return Text(Texts::MENU_MORE_GAMES);
}

std::string LocalizationController::GetSkipText() const {
    return Text(Texts::TUTORIAL_SKIP);
}

// The text is given the chosen language's code even when its words fell back to English.
void LocalizationController::Write(UiText& text, const std::string& key) const {
    text.SetLanguage(Code());
    text.SetText(Text(key));
}

// Puts the icon at the left end of its pill, or mirrored at the right end. Signs are set from
// absolute values rather than flipped, so repeating a call with the same direction changes
// nothing.
void LocalizationController::PlacePillIcon(RectTransform* icon, bool ltr) {
    if (icon == nullptr) {
        return;
    }
    const float side = ltr ? 0.0f : 1.0f;
    const Vec2 at = icon->AnchoredPosition();
    // The pivot stays at the icon's left edge: mirrored about it, the icon lies inside the
    // pill's right end.
    icon->SetAnchors({side, 0.5f}, {side, 0.5f});
    icon->SetPivot({0, 0.5f});
    icon->SetAnchoredPosition({ltr ? std::fabs(at.x) : -std::fabs(at.x), at.y});
    // With the pivot at its left edge, a scale of -1 makes the icon extend leftwards: 40 wide at x
    // = -10 from the right end, it covers -50 to -10.
    icon->SetLocalScale({ltr ? 1.0f : -1.0f, 1, 1});
    // The label makes room on the icon's side.
    SceneObject* content = icon->Object().Parent();
    // An icon without a parent gives a count of 0, so the loop is skipped. The icon itself is
    // passed over, as it was placed above.
    for (size_t i = 0, n = content ? content->ChildCount() : 0; i < n; ++i) {
        SceneObject* child = content->Child(i);
        RectTransform* r = child != &icon->Object() ? RectTransform::Find(*child) : nullptr;
        if (r != nullptr) {
            const Vec2 p = r->AnchoredPosition();
            r->SetAnchoredPosition({ltr ? std::fabs(p.x) : -std::fabs(p.x), p.y});
        }
    }
}

// Reflects each place across the vertical middle of its parent. A second call undoes the first, so
// callers must check _placesMirrored before calling.
void LocalizationController::MirrorPlaces() {
    for (RectTransform* r : _w.mirroredPlaces) {
        if (r == nullptr) {
            continue;
        }
        const Vec2 min = r->AnchorMin();
        const Vec2 max = r->AnchorMax();
        // The horizontal anchors swap roles as they are reflected, which keeps the minimum below
        // the maximum: 0.1 to 0.3 becomes 0.7 to 0.9.
        r->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
        r->SetPivot({1 - r->Pivot().x, r->Pivot().y});
        r->SetAnchoredPosition({-r->AnchoredPosition().x, r->AnchoredPosition().y});
    }
    _placesMirrored = !_placesMirrored;
}

// Sets every place to its left-to-right state, whichever state it was in; only the mirrored places
// depend on the previous one, hence the flag test.
void LocalizationController::SetLTR() {
    _isLTR = true;
    if (_placesMirrored) {
        MirrorPlaces();
    }
    for (RectTransform* icon : _w.pillIcons) {
        PlacePillIcon(icon, true);
    }
    for (RectTransform* back : {_w.backButtonGame, _w.backButtonSettings}) {
        if (back) {
            back->SetLocalScale({1, 1, 1});
        }
    }
    for (const Ref<UiText>& ref : _optionsTexts) {
        if (UiText* text = ref.Get()) {
            text->SetAlignment(TextAlign::Left, TextVerticalAlign::Top);
            if (RectTransform* rect = text->Rect()) {
                rect->SetAnchoredPosition(OPTIONS_TEXT_LTR);
            }
        }
    }
    for (RectTransform* image : _w.optionsImages) {
        if (image) {
            image->SetAnchoredPosition(OPTIONS_IMAGE_LTR);
        }
    }
}

// The counterpart of SetLTR: a step added to one needs its opposite in the other, or switching
// direction would leave that part behind.
void LocalizationController::SetRTL() {
    _isLTR = false;
    if (!_placesMirrored) {
        MirrorPlaces();
    }
    for (RectTransform* icon : _w.pillIcons) {
        PlacePillIcon(icon, false);
    }
    for (RectTransform* back : {_w.backButtonGame, _w.backButtonSettings}) {
        if (back) {
            // A negative horizontal scale turns the back button's picture to point the other way.
            back->SetLocalScale({-1, 1, 1});
        }
    }
    for (const Ref<UiText>& ref : _optionsTexts) {
        if (UiText* text = ref.Get()) {
            text->SetAlignment(TextAlign::Right, TextVerticalAlign::Top);
            if (RectTransform* rect = text->Rect()) {
                rect->SetAnchoredPosition(OPTIONS_TEXT_RTL);
            }
        }
    }
    for (RectTransform* image : _w.optionsImages) {
        if (image) {
            image->SetAnchoredPosition(OPTIONS_IMAGE_RTL);
        }
    }
}
