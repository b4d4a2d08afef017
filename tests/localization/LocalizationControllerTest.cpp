// The interface language: device codes map to the sixteen languages, texts come by key with an
// English fallback that is reported once per key, the palette gets the label set of the language
// whatever the creation order, the title and the reading direction follow the language, and in
// the game scene the labels match the keys of that language's keyboard.
#include "localization/LocalizationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/GameScene.h"
#include "localization/Texts.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

// Two directions are checked: device codes to languages through a table, then each language to its
// own code and back.
TEST(LocalizationController, DeviceLanguageCodesMapToTheSixteenLanguagesAndEnglishOtherwise) {
    struct Case {
        const char* code;
        Langugaes lang;
    };
    // Both separators occur, as "pt-br" and "zh_TW", and the part before them decides. "rus" must
    // give English, which shows that a longer code is not simply cut to its first two letters, as
    // that would yield "ru". The empty and the one-letter code hold the lookup to English for
    // input too short to be a code.
    for (Case c :
         {Case{"en", Langugaes::en},    Case{"ru", Langugaes::ru},    Case{"ar", Langugaes::ar},
          Case{"pt-br", Langugaes::pt}, Case{"zh_TW", Langugaes::zh}, Case{"it", Langugaes::it},
          Case{"uk", Langugaes::ru},    Case{"be", Langugaes::ru},    Case{"kk", Langugaes::ru},
          Case{"ky", Langugaes::ru},    Case{"uz", Langugaes::ru},    Case{"tg", Langugaes::ru},
          Case{"ab", Langugaes::ru},    Case{"ro", Langugaes::ru},    Case{"mo", Langugaes::ru},
          Case{"hy", Langugaes::ru},    Case{"tr", Langugaes::tr},    Case{"hi", Langugaes::hi},
          Case{"bn", Langugaes::bn},    Case{"ja", Langugaes::ja},    Case{"ko", Langugaes::ko},
          Case{"fr", Langugaes::fr},    Case{"de", Langugaes::de},    Case{"ms", Langugaes::ms},
          Case{"vi", Langugaes::vi},    Case{"es", Langugaes::es},    Case{"nl", Langugaes::en},
          Case{"pl", Langugaes::en},    Case{"fil", Langugaes::en},   Case{"rus", Langugaes::en},
          Case{"", Langugaes::en},      Case{"r", Langugaes::en}}) {
        EXPECT_EQ(LocalizationController::LanguageOf(c.code), c.lang) << c.code;
    }
    // The cast relies on the enumerators running from 0 to LANGUAGE_COUNT - 1 without gaps. A new
    // language whose code LanguageOf does not recognise comes back as English and fails here.
    for (int i = 0; i < LocalizationController::LANGUAGE_COUNT; ++i) {
        const auto lang = static_cast<Langugaes>(i);
        EXPECT_EQ(LocalizationController::LanguageOf(LocalizationController::CodeOf(lang)), lang);
    }
}

// The localization alone over a texts folder of the test's own, with a palette bar created
// before or after it, a title image, two back-arrow icons and one options row.
struct Localized {
    // Members are built in the order of declaration, so the log exists before the scene and the
    // backend and outlives them. The backend's initialiser uses both the folder and the scene, so
    // these two must stay above it.
    LogCapture log;
    TempFolder folder;
    Scene scene;
    HeadlessBackend backend{scene, folder / "data", folder.Path()};
    LocalizationController* localization = nullptr;
    ColorsPanel* palette = nullptr;
    UiImage* title = nullptr;
    RectTransform* backGame = nullptr;
    RectTransform* backSettings = nullptr;
    UiText* optionText = nullptr;
    RectTransform* optionImage = nullptr;
    UiText* question = nullptr;
    // Indexed by the number of the language; a null entry stands for a language that has no title
    // picture of its own.
    std::vector<SpritePtr> titles;

    struct Options {
        const char* device = "en";
        bool paletteFirst = false;
        // In a raw string the \n reaches the file as a JSON escape, which parses to a real line
        // break. ONLY_EN is left out of the Russian table on purpose, to exercise the fallback.
        // Pages 0 and 10 check a one-digit and a two-digit page key.
        const char* en =
            R"({"Q": "Clear?", "ONLY_EN": "English only", "MENU_MORE_GAMES": "More\ngames", "TUTORIAL_SKIP": "Skip", "TUTORIAL_PAGE_0": "Hello", "TUTORIAL_PAGE_10": "Bye"})";
        // The doubled backslash parses to a literal backslash followed by n, so here the break
        // appears only if the localization converts it. A null pointer, in this field or in the
        // English one, means that the file is not written at all.
        const char* ru =
            R"({"Q": "Убрать?", "MENU_MORE_GAMES": "Другие\\nигры", "TUTORIAL_SKIP": "Пропустить", "TUTORIAL_PAGE_0": "Привет", "TUTORIAL_PAGE_10": "Пока"})";
        bool ruTitle = true;
        std::optional<Langugaes> chosen;  // a language set before start-up, over the device's
    };

    // Files and device language come first, then the components, then sprites, language choice and
    // wiring, and last a single frame. Tests read the state after that frame, so whatever has to
    // affect start-up belongs above the Step call.
    explicit Localized(const Options& o) {
        // An output stream does not create missing folders; without this line both tables would
        // silently stay unwritten.
        std::filesystem::create_directories(folder / "texts");
        if (o.en) {
            // The stream is a temporary, closed at the end of the statement, so the file is
            // complete before anything can read it.
            std::ofstream(folder / "texts/en.json") << o.en;
        }
        if (o.ru) {
            std::ofstream(folder / "texts/ru.json") << o.ru;
        }
        backend.GetPlatform().language = o.device;
        Canvas* canvas = Canvas::Create(scene, "Canvas", {1080, 1920}, 0);
        auto box = [&](const char* name) {
            RectTransform* r = RectTransform::Create(&canvas->Object(), name);
            r->SetSizeDelta({200, 100});
            return r;
        };
        SceneObject* model = scene.CreateObject("Model");
        SceneObject* bar = scene.CreateObject("Palette");
        // Only the order in which the components are added differs; the two objects are created in
        // the same order either way. Wiring waits until both components exist, because the palette
        // needs the localization's pointer.
        if (o.paletteFirst) {
            palette = bar->AddComponent<ColorsPanel>();
            localization = model->AddComponent<LocalizationController>();
        } else {
            localization = model->AddComponent<LocalizationController>();
            palette = bar->AddComponent<ColorsPanel>();
        }
        palette->Wire({.animationController = nullptr,
                       .localizationController = localization,
                       .canvas = nullptr,
                       .templateColorPalette = nullptr,
                       .tContent = nullptr,
                       .colorsPanel = nullptr});
        // One blank sprite per label character. Their content is irrelevant: each is a separate
        // object, so comparing pointers later tells the Cyrillic set from the Latin one.
        std::vector<SpritePtr> en(LocalizationController::NumbersCharEN().size());
        std::vector<SpritePtr> ru(LocalizationController::NumbersCharRU().size());
        for (SpritePtr& s : en) {
            s = std::make_shared<Sprite>();
        }
        for (SpritePtr& s : ru) {
            s = std::make_shared<Sprite>();
        }
        localization->SetNumberSprites(en, ru);
        if (o.chosen) {
            localization->SetLanguage(*o.chosen);
        }

        title = box("Title")->Object().AddComponent<UiImage>();
        backGame = box("BackGame");
        backSettings = box("BackSettings");
        optionText = box("OptionText")->Object().AddComponent<UiText>();
        optionImage = box("OptionImage");
        question = box("Question")->Object().AddComponent<UiText>();
        titles.resize(LocalizationController::LANGUAGE_COUNT);
        for (int i = 0; i < LocalizationController::LANGUAGE_COUNT; ++i) {
            if (i == static_cast<int>(Langugaes::ar) ||
                (i == static_cast<int>(Langugaes::ru) && !o.ruTitle)) {
                continue;  // these show English's
            }
            titles[static_cast<size_t>(i)] = std::make_shared<Sprite>();
        }
        LocalizationController::Wiring w;
        // The callbacks hold this fixture's address, so a Localized must be used where it was
        // built and not copied or moved.
        w.setLabels = [this](std::vector<SpritePtr> labels, std::vector<std::string> keys) {
            palette->SetNumbers(std::move(labels), std::move(keys));
        };
        w.titleImage = title;
        // Hands out null for a language without a title, which is the controller's cue to show the
        // English one.
        w.loadTitle = [this](Langugaes lang) { return titles[static_cast<size_t>(lang)]; };
        w.backButtonGame = backGame;
        w.backButtonSettings = backSettings;
        w.optionsTexts = {optionText};
        w.optionsImages = {optionImage};
        localization->Wire(w);
        localization->Localize(question, "Q");
        backend.Step();
    }
    // Counts the warnings containing the given part; the comparison yields a bool that is added as
    // 0 or 1.
    int Warnings(const std::string& part) const {
        int n = 0;
        for (const LogCapture::Line& line : log.Lines()) {
            n += line.level == LogLevel::Warning && line.text.find(part) != std::string::npos;
        }
        return n;
    }
};

TEST(LocalizationController, RussianReadersGetTheCyrillicSetWhateverComesFirstOthersTheLatin) {
    struct Case {
        const char* device;
        bool paletteFirst;
        bool cyrillic;
    };
    // Russian and Arabic run in both creation orders, so a label set that depended on which
    // component came first would fail one of the pair. "uk" and "kk" arrive at Russian through the
    // code mapping, and "nl" at English as an unsupported language.
    for (Case c : {Case{"ru", false, true}, Case{"ru", true, true}, Case{"uk", false, true},
                   Case{"kk", true, true}, Case{"ar", true, false}, Case{"ar", false, false},
                   Case{"en", true, false}, Case{"nl", false, false}}) {
        Localized::Options o;
        o.device = c.device;
        o.paletteFirst = c.paletteFirst;
        Localized f(o);
        const std::string order = c.paletteFirst ? " (palette first)" : " (palette last)";
        // Characters and sprites are compared separately, since a palette could otherwise pair the
        // keys of one set with the pictures of the other.
        EXPECT_EQ(f.palette->NumbersChar(), c.cyrillic ? LocalizationController::NumbersCharRU()
                                                       : LocalizationController::NumbersCharEN())
            << c.device << order;
        EXPECT_EQ(f.palette->Numbers(),
                  c.cyrillic ? f.localization->NumbersRU() : f.localization->NumbersEN())
            << c.device << order;
        EXPECT_EQ(f.localization->Lang() == Langugaes::ru, c.cyrillic) << c.device;
    }
    // A language chosen before start-up wins over the device's.
    Localized::Options o;
    o.device = "en";
    o.chosen = Langugaes::ru;
    Localized f(o);
    EXPECT_EQ(f.palette->NumbersChar(), LocalizationController::NumbersCharRU());
    EXPECT_EQ(f.question->Text(), "Убрать?");
}

TEST(LocalizationController, TextsComeInTheLanguageAndMissingOnesInEnglishReportedOnce) {
    Localized::Options o;
    o.device = "ru";
    Localized f(o);
    EXPECT_EQ(f.question->Text(), "Убрать?");
    EXPECT_EQ(f.question->Style().language, "ru") << "so it draws with the language's font";
    // The Russian table lacks ONLY_EN from the start, yet nothing is logged until the key is asked
    // for. Starting from zero also makes the counts below exact.
    EXPECT_EQ(f.log.Count(LogLevel::Warning), 0);

    EXPECT_EQ(f.localization->Text("ONLY_EN"), "English only");
    EXPECT_EQ(f.localization->Text("ONLY_EN"), "English only");
    EXPECT_EQ(f.Warnings("'ONLY_EN'"), 1);
    EXPECT_EQ(f.Warnings(" ru"), 1) << "the warning names the language";
    // A key found in neither table gives an empty text and an error instead of a warning, again
    // once for two requests.
    EXPECT_EQ(f.localization->Text("NOWHERE"), "");
    EXPECT_EQ(f.localization->Text("NOWHERE"), "");
    EXPECT_EQ(f.log.Count(LogLevel::Error), 1);

    // Line breaks in the captions too, whether written as a JSON break or as backslash-n.
    EXPECT_EQ(f.localization->GetMoreText(), "Другие\nигры");
    EXPECT_EQ(f.localization->GetSkipText(), "Пропустить");
    EXPECT_EQ(f.localization->GetTutorialText(0), "Привет");
    EXPECT_EQ(f.localization->GetTutorialText(10), "Пока");
    // The values just outside each end: -1 and the page count itself. Each gives an empty text and
    // a warning of its own, hence two below.
    for (int outside : {-1, f.localization->TutorialPageCount()}) {
        EXPECT_EQ(f.localization->GetTutorialText(outside), "");
    }
    EXPECT_EQ(f.log.Count(LogLevel::Warning, "Index out of bounds!"), 2);

    // A text registered after the creation (a tutorial copy) is written at once.
    UiText* late = f.question->Object().Parent()->AddComponent<UiText>();
    // No frame runs between this call and the check, so the text must be written by the
    // registration itself.
    f.localization->Localize(late, std::string(Texts::TUTORIAL_SKIP));
    EXPECT_EQ(late->Text(), "Пропустить");
}

TEST(LocalizationController, AMissingOrBrokenTableFallsBackToEnglishWithOneError) {
    struct Case {
        const char* device;
        const char* en;
        const char* ru;
        const char* question;
    };
    const char* en = R"({"Q": "Clear?"})";
    // In turn: no Russian file, a Russian file cut off in the middle, no file at all, and an
    // English file that is valid JSON but an array instead of a table. With no usable table left,
    // the question stays empty.
    for (Case c : {Case{"ru", en, nullptr, "Clear?"}, Case{"ru", en, "{\"Q\": ", "Clear?"},
                   Case{"en", nullptr, nullptr, ""}, Case{"ru", "[]", nullptr, ""}}) {
        Localized::Options o;
        o.device = c.device;
        o.en = c.en;
        o.ru = c.ru;
        Localized f(o);
        EXPECT_EQ(f.question->Text(), c.question) << c.device << " " << (c.ru ? c.ru : "none");
        // At least one, because in some cases both tables are unusable.
        EXPECT_GE(f.log.Count(LogLevel::Error), 1);
        EXPECT_EQ(f.log.Count(LogLevel::Warning), 0) << "no warning per key on top";
        // The language remains the one the device asked for, even when its texts had to come from
        // English.
        EXPECT_EQ(f.localization->Lang(), LocalizationController::LanguageOf(c.device));
    }
}

TEST(LocalizationController, TitleAndReadingDirectionFollowTheLanguage) {
    struct Case {
        const char* device;
        bool ruTitle;
        Langugaes titleOf;
        bool ltr;
    };
    // The title and the direction are independent: Arabic borrows the English title but still
    // reads from right to left, while Russian without a title keeps its own language.
    for (Case c : {Case{"ru", true, Langugaes::ru, true}, Case{"ru", false, Langugaes::en, true},
                   Case{"ar", true, Langugaes::en, false}, Case{"ja", true, Langugaes::ja, true},
                   Case{"nl", true, Langugaes::en, true}}) {
        Localized::Options o;
        o.device = c.device;
        o.ruTitle = c.ruTitle;
        Localized f(o);
        EXPECT_EQ(f.title->GetSprite(), f.titles[static_cast<size_t>(c.titleOf)]) << c.device;
        EXPECT_EQ(f.localization->IsLTR(), c.ltr) << c.device;
        // A negative horizontal scale mirrors the back arrow, so it points the other way for
        // right-to-left readers.
        const float sx = c.ltr ? 1 : -1;
        EXPECT_EQ(f.backGame->LocalScale().x, sx) << c.device;
        EXPECT_EQ(f.backSettings->LocalScale().x, sx) << c.device;
        EXPECT_EQ(f.optionText->Style().align, c.ltr ? TextAlign::Left : TextAlign::Right);
        // The right-to-left positions mirror the left-to-right ones within a width of 478: 478 -
        // 120 = 358 for the text and 478 - 60 = 418 for the image below.
        EXPECT_EQ(f.optionText->Rect()->AnchoredPosition().x, c.ltr ? 120 : 358);
        EXPECT_EQ(f.optionImage->AnchoredPosition().x, c.ltr ? 60 : 418);
    }
}

// No HeadlessBackend is created here, so the scene has no platform to ask for a language.
TEST(LocalizationController, WithoutAPlatformTheDeviceLanguageIsEnglishWithAnError) {
    LogCapture log;
    Scene scene;
    LocalizationController* localization =
        scene.CreateObject("Model")->AddComponent<LocalizationController>();
    EXPECT_EQ(localization->GetLanguage(), "en");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The whole game scene headless in a device language, with the heart (three colours) open.
struct Launch {
    // Declared ahead of the launch so that messages from start-up are captured too; the tests
    // require that there are none. The data folder must also precede the launch, which takes its
    // path, and the backend reference must follow it.
    LogCapture log;
    TempFolder data;
    GameLaunch launch;
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;

    // The language goes in through the callback because the launch is already constructed when
    // this body runs.
    explicit Launch(const char* language)
        : launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                 [language](Scene&, HeadlessBackend& b) { b.GetPlatform().language = language; }) {
        game->OpenOnStart(0, 0);
        backend.Steps(60, 1.0f / 60.0f);  // the screen has faded in and input is on
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (size_t i = 0; i < game->colorsPanel->EntryCount(); ++i) {
            labels.push_back(game->colorsPanel->Entry(i)->Label());
        }
        return labels;
    }
};

TEST(LocalizationController, PaletteLabelsFollowTheLanguageAndMatchTheKeysThatSelectThem) {
    struct Case {
        const char* language;
        std::vector<std::string> labels;
        Key second;  // the key printed with the second label on that language's keyboard
    };
    // On the Russian layout the letter Б sits on the comma key, so the second colour is chosen
    // with Comma there and with B on a Latin one. Arabic has Latin labels and therefore expects B
    // as well.
    for (const Case& c :
         {Case{"ru", {"А", "Б", "В"}, Key::Comma}, Case{"uk", {"А", "Б", "В"}, Key::Comma},
          Case{"en", {"A", "B", "C"}, Key::B}, Case{"ar", {"A", "B", "C"}, Key::B}}) {
        Launch launch(c.language);
        // An assertion that ends the test, since with fewer entries the access to Entry(1) below
        // would have nothing to refer to.
        ASSERT_EQ(launch.Labels(), c.labels) << c.language;
        launch.backend.KeyDown(c.second);
        launch.backend.Steps(2, 1.0f / 60.0f);
        EXPECT_EQ(launch.game->colorsPanel->CurrentColorPalette(),
                  launch.game->colorsPanel->Entry(1))
            << c.language;
        EXPECT_EQ(launch.log.Count(LogLevel::Error), 0) << c.language;
        EXPECT_EQ(launch.log.Count(LogLevel::Warning), 0) << c.language;
    }
}

}  // namespace
