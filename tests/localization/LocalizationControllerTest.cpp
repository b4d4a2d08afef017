#include "localization/LocalizationController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/ColorPalette.h"
#include "board/ColorsPanel.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/LogCapture.h"
#include "game/GameScene.h"
#include "support/TempFolder.h"

namespace {

TEST(LocalizationController, DeviceLanguageCodesMapToTheSixteenLanguagesAndEnglishOtherwise) {
    struct Case {
        const char* code;
        Langugaes lang;
    };
    for (Case c : {Case{"en", Langugaes::en}, Case{"ru", Langugaes::ru}, Case{"ar", Langugaes::ar},
                   Case{"pt-br", Langugaes::pt}, Case{"zh_TW", Langugaes::zh},
                   Case{"it", Langugaes::it}, Case{"uk", Langugaes::ru}, Case{"be", Langugaes::ru},
                   Case{"kk", Langugaes::ru}, Case{"ro", Langugaes::ru}, Case{"mo", Langugaes::ru},
                   Case{"hy", Langugaes::ru}, Case{"nl", Langugaes::en}, Case{"fil", Langugaes::en},
                   Case{"rus", Langugaes::en}, Case{"", Langugaes::en}, Case{"r", Langugaes::en}}) {
        EXPECT_EQ(LocalizationController::LanguageOf(c.code), c.lang) << c.code;
    }
}

// The whole game scene headless in a device language, with the heart (three colours) open.
struct Launch {
    LogCapture log;
    TempFolder data;
    Scene scene;
    HeadlessBackend backend{scene, data.Path(), STITCH_ASSETS_DIR};
    std::optional<GameScene> game;

    explicit Launch(const char* language) {
        backend.GetPlatform().language = language;
        game.emplace(scene);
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
    for (const Case& c :
         {Case{"ru", {"А", "Б", "В"}, Key::Comma}, Case{"uk", {"А", "Б", "В"}, Key::Comma},
          Case{"en", {"A", "B", "C"}, Key::B}, Case{"ar", {"A", "B", "C"}, Key::B}}) {
        Launch launch(c.language);
        ASSERT_EQ(launch.Labels(), c.labels) << c.language;
        launch.backend.KeyDown(c.second);
        launch.backend.Steps(2, 1.0f / 60.0f);
        EXPECT_EQ(launch.game->colorsPanel->CurrentColorPalette(),
                  launch.game->colorsPanel->Entry(1))
            << c.language;
        EXPECT_EQ(launch.log.Count(LogLevel::Error), 0) << c.language;
    }
}

}  // namespace
