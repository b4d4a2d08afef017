// Every localized text fits its rectangle in every language, on a phone-shaped and a
// desktop-shaped window: the whole game scene runs headless with the desktop text engine (the
// machine's real fonts), and every text registered with the localization that is on screen is
// measured where its screen lays it out (the game screen with the clear dialog open; the menu,
// the settings and the exit dialog after a first start's tutorial); the rendered text must not
// have been clipped.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsSdk.h"
#include "ads/FullScreenAd.h"
#include "ads/ReviewDialog.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/ReviewService.h"
#include "engine/sdl/SdlTextEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"

#include <algorithm>
#include <cmath>
#include "game/GameScene.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "screens/CanvasController.h"
#include "screens/GamePanel.h"
#include "screens/HelpPanel.h"
#include "support/FindNamed.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

struct Window {
    const char* name;
    int width, height;
};

struct FitCase {
    Window window;
    Langugaes lang;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.window.name << " " << LocalizationController::CodeOf(c.lang);
}

// The game screen's localized texts: the object that carries the text, and its key.
struct Placed {
    const char* object;
    std::string_view key;
};
constexpr Placed GAME_SCREEN_TEXTS[] = {{"Question", Texts::CLEAR_QUESTION}};

SdlTextEngine& Engine() {
    static SdlTextEngine engine;
    return engine;
}

// Draws `text` as its screen draws it (its rendered size, its group's wrapping) and checks the
// ink inside its box: every script the game ships (Latin, Cyrillic, Arabic, Devanagari, Bengali,
// Han, Kana, Hangul) has a font that draws it, so each line the text takes carries ink.
void ExpectInkInside(const UiText& text, const char* code) {
    RectTransform* rect = text.Rect();
    const UiAffine toScreen = rect->ScreenTransform();
    const float sx = std::fabs(toScreen.scale.x);
    const float sy = std::fabs(toScreen.scale.y);
    TextStyle style = text.Style();
    style.fontSizePx = std::max(1, static_cast<int>(std::lround(text.RenderedFontSize() * sy)));
    if (text.Group()) {
        style.wrap = style.wrap || text.Group()->Resolve(Engine()).wrap;
    }
    const int boxW = static_cast<int>(std::lround(rect->Rect().width * sx));
    const int boxH = static_cast<int>(std::lround(rect->Rect().height * sy));
    const TextImage image = Engine().Render(text.Text(), style, boxW, boxH);
    int ink = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            ink += image.AlphaAt(x, y) >= 128 ? 1 : 0;
        }
    }
    EXPECT_FALSE(image.overflowed) << code << ": " << text.Text();
    // A line of glyphs at this size inks far more than a few pixels per character.
    const int characters = static_cast<int>(
        std::count_if(text.Text().begin(), text.Text().end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != ' '; }));
    EXPECT_GE(ink, 3 * characters) << code << ": " << text.Text() << " is hardly inked";
}

// Measures every registered text that shows against its box; returns how many it measured and
// adds their keys to `keys` when given. A text with best fit may be drawn smaller than its size,
// down to its least size; one without must fit at its size. Texts scrolled off the screen (the
// drawer's further tabs) are measured but not drawn.
int MeasureShownTexts(const LocalizationController& localization, const char* code, Vec2 screen,
                      std::set<std::string>* keys) {
    int measured = 0;
    for (const auto& [text, key] : localization.LocalizedTexts()) {
        if (!text->Object().ActiveInHierarchy() || !text->Enabled()) {
            continue;
        }
        SCOPED_TRACE(key);
        ++measured;
        if (keys) {
            keys->insert(key);
        }
        EXPECT_FALSE(text->Text().empty());
        const Vec2 box = text->Rect()->Size();
        const Vec2 need = text->PreferredSize();
        EXPECT_GT(need.x, 0);
        if (text->BestFitMinSize() > 0) {
            EXPECT_GE(text->RenderedFontSize(), text->BestFitMinSize())
                << code << ": " << text->Text();
        } else {
            EXPECT_LE(need.x, box.x) << code << ": " << text->Text();
            EXPECT_LE(need.y, box.y)
                << code << ": " << text->Text() << " takes " << text->LineCount() << " lines";
        }
        const UiRect onScreen = text->Rect()->ScreenRect();
        if (onScreen.x >= screen.x || onScreen.x + onScreen.width <= 0 || onScreen.y >= screen.y ||
            onScreen.y + onScreen.height <= 0) {
            continue;
        }
        EXPECT_GT(text->Texture(), 0u) << "the text was drawn";
        EXPECT_FALSE(text->Overflowed()) << code << ": " << text->Text();
        ExpectInkInside(*text, code);
    }
    return measured;
}

class LocalizationFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LocalizationFit, GameScreenTextsFitTheirBoxes) {
    const FitCase& c = GetParam();
    const char* code = LocalizationController::CodeOf(c.lang);
    LogCapture log;
    TempFolder data;
    GameLaunch launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      [&](Scene& s, HeadlessBackend& b) {
                          s.GetServices().text = &Engine();
                          b.SetScreenSize(c.window.width, c.window.height);
                          b.GetPlatform().language = code;
                      });
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;
    const Vec2 screen{static_cast<float>(c.window.width), static_cast<float>(c.window.height)};
    game->OpenOnStart(0, 0);
    backend.Steps(40);
    // Show the clear dialog as its button does, fully grown.
    SceneObject& panel = game->gamePanel->Object();
    SceneObject* dialog = FindNamed(panel, "ClearPanel");
    ASSERT_TRUE(dialog);
    dialog->SetActive(true);
    backend.Steps(30);

    // The texts the screen places itself must be among the registered ones.
    for (const Placed& placed : GAME_SCREEN_TEXTS) {
        SceneObject* object = FindNamed(panel, placed.object);
        ASSERT_TRUE(object) << placed.object;
        UiText* text = object->GetComponent<UiText>();
        ASSERT_TRUE(text) << placed.object;
        EXPECT_EQ(text->Text(), game->localizationController->Text(placed.key)) << placed.object;
    }
    // Every localized text on screen now, whichever screen registered it.
    const int measured = MeasureShownTexts(*game->localizationController, code, screen, nullptr);
    EXPECT_GE(measured, static_cast<int>(std::size(GAME_SCREEN_TEXTS)));
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_P(LocalizationFit, MenuAndDialogTextsFitTheirBoxes) {
    const FitCase& c = GetParam();
    const char* code = LocalizationController::CodeOf(c.lang);
    LogCapture log;
    TempFolder data;
    GameLaunch launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      [&](Scene& s, HeadlessBackend& b) {
                          s.GetServices().text = &Engine();
                          b.SetScreenSize(c.window.width, c.window.height);
                          b.GetPlatform().language = code;
                      });
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;
    const Vec2 screen{static_cast<float>(c.window.width), static_cast<float>(c.window.height)};
    backend.RunFor(1.5);
    // A first start: the tutorial, skipped, lands on the menu.
    HelpPanel* help = game->canvasController->CurrentHelpPanel();
    ASSERT_TRUE(help);
    help->OnClickSkipButton();
    backend.RunFor(2.5);
    const LocalizationController& localization = *game->localizationController;
    std::set<std::string> keys;
    MeasureShownTexts(localization, code, screen, &keys);
    EventManager::TriggerEvent(Events::CLICK_SETTINGS);
    backend.RunFor(1);
    MeasureShownTexts(localization, code, screen, &keys);
    EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
    backend.RunFor(1);
    backend.KeyDown(Key::Escape);  // the back key on the menu asks whether to leave
    backend.RunFor(1);
    MeasureShownTexts(localization, code, screen, &keys);
    for (std::string_view key :
         {Texts::SETTINGS_TITLE, Texts::SETTINGS_SOUND, Texts::SETTINGS_PRIVACY,
          Texts::SETTINGS_NOTE, Texts::EXIT_QUESTION, Texts::DIALOG_YES, Texts::DIALOG_NO}) {
        EXPECT_EQ(keys.count(std::string(key)), 1u) << key << " was not on screen";
    }
    EXPECT_EQ(keys.count("COLLECTION_FIRST_STITCHES"), 1u) << "the first collection's tab";
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_P(LocalizationFit, AdvertisementAndReviewTextsFitTheirBoxes) {
    const FitCase& c = GetParam();
    const char* code = LocalizationController::CodeOf(c.lang);
    LogCapture log;
    TempFolder data;
    LocalAdService ads;
    LocalReviewService review;
    review.askPlayer = true;
    GameLaunch launch(data.Path(), STITCH_ASSETS_DIR, nullptr, false,
                      [&](Scene& s, HeadlessBackend& b) {
                          s.GetServices().text = &Engine();
                          s.GetServices().ads = &ads;
                          s.GetServices().review = &review;
                          b.SetScreenSize(c.window.width, c.window.height);
                          b.GetPlatform().language = code;
                      });
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;
    const Vec2 screen{static_cast<float>(c.window.width), static_cast<float>(c.window.height)};
    backend.RunFor(4);
    const LocalizationController& localization = *game->localizationController;
    FullScreenAd& ad = *game->fullScreenAd;
    std::set<std::string> keys;
    // The texts the page writes itself (the collection's name, the seconds left) fit as well.
    auto measurePage = [&]() {
        MeasureShownTexts(localization, code, screen, &keys);
        for (UiText* text : {ad.RewardText(), ad.CountdownText()}) {
            if (text && text->Object().ActiveInHierarchy()) {
                EXPECT_FALSE(text->Overflowed()) << code << ": " << text->Text();
                EXPECT_GE(text->RenderedFontSize(), text->BestFitMinSize()) << text->Text();
            }
        }
    };
    for (bool rewarded : {false, true}) {
        AdsSdk& sdk = *game->adsController->GetAdsSdk();
        ad.Present(rewarded ? sdk.RewardedId() : sdk.InterstitialId(), [](AdShowCompletion) {});
        backend.RunFor(0.5);
        measurePage();
        backend.RunFor(FullScreenAd::REWARDED_DURATION);
        measurePage();
        ad.OnClickClose();
        backend.RunFor(0.5);
    }
    game->reviewDialog->PresentReview([] {});
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EventManager::TriggerEvent(Events::REACH_MENU);
    backend.RunFor(1);
    ASSERT_TRUE(game->reviewDialog->IsShown());
    MeasureShownTexts(localization, code, screen, &keys);
    for (std::string_view key :
         {Texts::AD_LABEL, Texts::AD_CLOSE, Texts::AD_NEW_COLLECTION, Texts::AD_PLAY_NOW,
          Texts::REVIEW_TITLE, Texts::REVIEW_MESSAGE, Texts::REVIEW_RATE, Texts::REVIEW_LATER}) {
        EXPECT_EQ(keys.count(std::string(key)), 1u) << key << " was not on screen";
    }
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> cases;
    for (Window w : {Window{"phone", 540, 960}, Window{"desktop", 1280, 800}}) {
        for (int i = 0; i < LocalizationController::LANGUAGE_COUNT; ++i) {
            cases.push_back({w, static_cast<Langugaes>(i)});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(languages, LocalizationFit, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FitCase>& param) {
                             return std::string(param.param.window.name) + "_" +
                                    LocalizationController::CodeOf(param.param.lang);
                         });

}  // namespace
