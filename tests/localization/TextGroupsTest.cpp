// Texts that stand side by side share one size in every language, on a phone-shaped and a
// desktop-shaped window, with the machine's real fonts: the settings rows, the exit dialog's
// and the review request's answers and the tutorial's skip button. Where the size the longest of them needs would be below
// the readable minimum, they take two lines instead of shrinking further. The review request's
// answers too ("Bukan sekarang" beside "Beri nilai").
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ReviewDialog.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "engine/sdl/SdlTextEngine.h"
#include "engine/services/ReviewService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextGroup.h"
#include "game/DialogLook.h"
#include "game/GameScene.h"
#include "localization/LocalizationController.h"
#include "localization/Texts.h"
#include "screens/CanvasController.h"
#include "screens/HelpPanel.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"

namespace {

struct GroupCase {
    const char* window;
    int width, height;
    Langugaes lang;
};

SdlTextEngine& Engine() {
    static SdlTextEngine engine;
    return engine;
}

// The shown texts of `keys`, each once.
std::vector<UiText*> Shown(const LocalizationController& localization,
                           std::initializer_list<std::string_view> keys) {
    std::vector<UiText*> texts;
    for (const auto& [text, key] : localization.LocalizedTexts()) {
        if (!text->Object().ActiveInHierarchy()) {
            continue;
        }
        for (std::string_view k : keys) {
            if (key == k) {
                texts.push_back(text);
            }
        }
    }
    return texts;
}

// Whether every text of `texts` would fit its box on two lines at `size` canvas units.
bool AllFitWrapped(const std::vector<UiText*>& texts, float size) {
    for (UiText* text : texts) {
        RectTransform* rect = text->Rect();
        const float scale = std::fabs(rect->ScreenTransform().scale.y);
        TextStyle style = text->Style();
        style.wrap = true;
        style.fontSizePx = static_cast<int>(std::lround(size * scale));
        const int boxW = static_cast<int>(std::lround(rect->Rect().width * scale));
        const Vec2 need = Engine().Measure(text->Text(), style, boxW);
        if (need.x > static_cast<float>(boxW) || need.y > rect->Rect().height * scale) {
            return false;
        }
    }
    return true;
}

// One size for all, readable on one line or else on two.
void ExpectOneSize(const std::vector<UiText*>& texts, size_t count, float readable,
                   const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(texts.size(), count);
    const float size = texts.front()->RenderedFontSize();
    bool wrapped = false;
    for (UiText* text : texts) {
        EXPECT_NE(text->Group(), nullptr) << text->Text();
        EXPECT_NEAR(text->RenderedFontSize(), size, 0.75f) << text->Text();
        EXPECT_FALSE(text->Overflowed()) << text->Text();
        wrapped = wrapped || text->LineCount() > 1;
    }
    if (size < readable - 0.75f && !wrapped) {
        EXPECT_FALSE(AllFitWrapped(texts, size + 1.5f))
            << "below the readable size on one line (" << size << ") where two lines read larger";
    }
}

class TextGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(TextGroups, SiblingsShareASize) {
    const GroupCase& c = GetParam();
    LogCapture log;
    TempFolder data;
    LocalReviewService review;
    review.askPlayer = true;
    GameLaunch launch(data.Path(), STITCH_ASSETS_DIR, nullptr, true,
                      [&](Scene& s, HeadlessBackend& b) {
                          s.GetServices().review = &review;
                          s.GetServices().text = &Engine();
                          b.SetScreenSize(c.width, c.height);
                          b.GetPlatform().language = LocalizationController::CodeOf(c.lang);
                      });
    HeadlessBackend& backend = launch.backend;
    GameScene* game = &launch.game;
    backend.RunFor(1.5);
    const LocalizationController& localization = *game->localizationController;
    ExpectOneSize(Shown(localization, {Texts::TUTORIAL_SKIP}), 1, DialogLook::READABLE_BODY,
                  "tutorial");
    HelpPanel* help = game->canvasController->CurrentHelpPanel();
    ASSERT_TRUE(help);
    help->OnClickSkipButton();
    backend.RunFor(2.5);
    EventManager::TriggerEvent(Events::CLICK_SETTINGS);
    backend.RunFor(1);
    ExpectOneSize(Shown(localization, {Texts::SETTINGS_SOUND, Texts::SETTINGS_HIGHLIGHT,
                                       Texts::SETTINGS_SYMBOLS, Texts::SETTINGS_PRIVACY}),
                  4, DialogLook::READABLE_ROW, "settings");
    EventManager::TriggerEvent(Events::CLICK_BACK_SETTINGS);
    backend.RunFor(1);
    backend.KeyDown(Key::Escape);  // the back key on the menu asks whether to leave
    backend.RunFor(1);
    ExpectOneSize(Shown(localization, {Texts::DIALOG_YES, Texts::DIALOG_NO}), 2,
                  DialogLook::READABLE_BODY, "exit");
    backend.KeyDown(Key::Escape);  // stays
    backend.RunFor(1);
    game->reviewDialog->PresentReview([] {});
    EventManager::TriggerEvent(Events::LEVEL_COMPLETED);
    EventManager::TriggerEvent(Events::REACH_MENU);
    backend.RunFor(1);
    ASSERT_TRUE(game->reviewDialog->IsShown());
    ExpectOneSize(Shown(localization, {Texts::REVIEW_RATE, Texts::REVIEW_LATER}), 2,
                  DialogLook::READABLE_BODY, "review");
}

std::vector<GroupCase> Cases() {
    std::vector<GroupCase> cases;
    for (int i = 0; i < LocalizationController::LANGUAGE_COUNT; ++i) {
        cases.push_back({"phone", 540, 960, static_cast<Langugaes>(i)});
        cases.push_back({"desktop", 1280, 800, static_cast<Langugaes>(i)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(text_groups, TextGroups, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GroupCase>& param) {
                             return std::string(param.param.window) + "_" +
                                    LocalizationController::CodeOf(param.param.lang);
                         });

}  // namespace
